// What the GPU front ends share to draw a frame in a few calls: pictures packed into pages,
// and quads grouped by texture without changing the picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <set>
#include <vector>

#include "Harness.h"
#include "TempDir.h"
#include "engine/backend/PictureStore.h"
#include "engine/backend/QuadBatches.h"
#include "engine/backend/Rasterizer.h"
#include "engine/backend/TexturePages.h"
#include "engine/core/Random.h"
#include "engine/media/AssetFolder.h"

using namespace engine;

namespace {

Image picture(int w, int h, uint8_t shade = 0) {
    Image img;
    img.width = w;
    img.height = h;
    for (int i = 0; i < w * h; ++i)
        img.rgba.insert(img.rgba.end(), {uint8_t(i), uint8_t(i / 7), shade, 255});
    return img;
}

struct Box {
    int page, x0, y0, x1, y1;
};

// The texels a place takes in its page, border included.
Box taken(const TexturePages::Place& p) {
    const int b = TexturePages::kBorder;
    return {p.page, p.x - b, p.y - b, p.x + p.width + b, p.y + p.height + b};
}

bool overlaps(const Box& a, const Box& b) {
    return a.page == b.page && a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
}

// Textures as numbers; which pages are alive.
class CountingGpu : public PictureStore::Gpu {
  public:
    std::set<PictureStore::Handle> pages;
    // Whose texture of its own is watched: whether it was made from a copy of its pixels,
    // and of which of their rectangle (x, y, width, height).
    const Texture* watched = nullptr;
    bool madeFromACopy = false;
    std::array<int, 4> ownRect{};
    PictureStore::Handle makePage(int, int) override { return remember(pages); }
    PictureStore::Handle makeTexture(const Image& pixels, int x, int y, int w, int h) override {
        if (watched && (!watched->hasPixels() || &watched->pixels() != &pixels))
            madeFromACopy = true;
        ownRect = {x, y, w, h};
        return remember(own_);
    }
    bool write(PictureStore::Handle, int, int, const Image&) override { return true; }
    size_t ownTextures() const { return own_.size(); }
    void destroy(PictureStore::Handle t) override {
        pages.erase(t);
        own_.erase(t);
    }

  private:
    PictureStore::Handle remember(std::set<PictureStore::Handle>& in) {
        in.insert(++last_);
        return last_;
    }
    std::set<PictureStore::Handle> own_;
    PictureStore::Handle last_ = 0;
};

// A drawing of these pictures, each on a quad of its own.
void drawing(PictureStore& store, const std::vector<const Texture*>& shown) {
    DrawList list;
    for (const Texture* t : shown) {
        DrawQuad q;
        q.texture = t;
        q.width = q.height = 100;
        list.quads.push_back(q);
    }
    QuadBatches batches;
    store.startDrawing(list, {}, batches);
}

}  // namespace

TEST(TexturePages, PicturesShareAPageWithoutOverlapAndLargeOnesStandAlone) {
    TexturePages pages(256, 256);
    std::vector<Box> boxes;
    for (uint64_t id = 1; id <= 12; ++id) {
        const TexturePages::Place p = pages.add(id, picture(30 + int(id) * 3, 20 + int(id) * 2));
        ASSERT_GE(p.page, 0);
        const Box b = taken(p);
        EXPECT_GE(b.x0, 0);
        EXPECT_GE(b.y0, 0);
        EXPECT_LE(b.x1, 256);
        EXPECT_LE(b.y1, 256);
        for (const Box& other : boxes) EXPECT_FALSE(overlaps(b, other)) << "picture " << id;
        boxes.push_back(b);
    }
    EXPECT_EQ(pages.pageCount(), 1u);

    // More than a quarter of a page: a texture of its own.
    EXPECT_EQ(pages.add(20, picture(200, 100)).page, -1);
    // A shade of one colour keeps one texel, whatever its size.
    Image shade;
    shade.width = 1280;
    shade.height = 768;
    shade.rgba.assign(size_t(1280) * 768 * 4, 0);
    for (size_t i = 3; i < shade.rgba.size(); i += 4) shade.rgba[i] = 128;
    const TexturePages::Place one = pages.add(21, shade);
    EXPECT_TRUE(one.oneColour);
    EXPECT_GE(one.page, 0);
    EXPECT_EQ(one.width, 1);
}

TEST(TexturePages, OnlyThePartThatIsNotClearIsKept) {
    Image framed = picture(40, 30);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
            if (x < 10 || x >= 25 || y < 5 || y >= 12) framed.rgba[size_t(y * 40 + x) * 4 + 3] = 0;
    TexturePages pages(256, 256);
    const TexturePages::Place p = pages.add(1, framed);
    // The texels with any alpha, and one clear texel around them.
    EXPECT_EQ(p.keptX, 9);
    EXPECT_EQ(p.keptY, 4);
    EXPECT_EQ(p.width, 17);
    EXPECT_EQ(p.height, 9);
    const TexelSpace t = pages.texelsOf(p, framed);
    EXPECT_EQ(t.kept.size.width, 17);
    EXPECT_EQ(t.pictureX + 9, p.x);  // the picture's texels lie where their kept part is
    // A picture with no see-through texel is kept whole.
    EXPECT_EQ(pages.add(2, picture(40, 30)).width, 40);
}

TEST(TexturePages, LeftPicturesFreeTheirTexelsAndEmptyPagesGo) {
    TexturePages pages(128, 128);
    // Two pages' worth of pictures.
    for (uint64_t id = 1; id <= 8; ++id) pages.add(id, picture(60, 60));
    ASSERT_EQ(pages.pageCount(), 2u);
    const int second = pages.find(8)->page;
    for (uint64_t id = 1; id <= 8; ++id)
        if (pages.find(id)->page == second) pages.remove(id);
    EXPECT_TRUE(pages.isEmpty(second));
    // Its room is taken again.
    EXPECT_EQ(pages.add(9, picture(60, 60)).page, second);
    EXPECT_EQ(pages.pageCount(), 2u);
}

TEST(TexturePages, AFewSurvivorsInSparsePagesMoveTogether) {
    TexturePages pages(128, 128);
    for (uint64_t id = 1; id <= 12; ++id) pages.add(id, picture(60, 60));
    ASSERT_EQ(pages.pageCount(), 3u);
    // A scene left: one picture stays in each page.
    for (uint64_t id = 1; id <= 12; ++id)
        if (id % 4 != 0) pages.remove(id);
    const std::vector<uint64_t> moving = pages.closeScattered(0.5);
    EXPECT_EQ(moving.size(), 3u);
    for (uint64_t id : moving) pages.add(id, picture(60, 60));
    int used = 0;
    for (int p = 0; p < int(pages.pageCount()); ++p) used += pages.isEmpty(p) ? 0 : 1;
    EXPECT_EQ(used, 1);
    // Nothing to gather in a page that is full enough.
    EXPECT_TRUE(pages.closeScattered(0.5).empty());
}

TEST(TexturePages, TheBorderRepeatsThePicturesEdge) {
    const Image p = picture(3, 2, 9);
    TexturePages pages(64, 64);
    const TexturePages::Place place = pages.add(1, p);
    const Image b = TexturePages::bordered(p, place);
    ASSERT_EQ(b.width, 5);
    ASSERT_EQ(b.height, 4);
    const auto at = [](const Image& img, int x, int y) {
        return std::vector<uint8_t>(img.rgba.begin() + (y * img.width + x) * 4,
                                    img.rgba.begin() + (y * img.width + x) * 4 + 4);
    };
    EXPECT_EQ(at(b, 0, 0), at(p, 0, 0));  // corner
    EXPECT_EQ(at(b, 4, 3), at(p, 2, 1));
    EXPECT_EQ(at(b, 2, 0), at(p, 1, 0));  // top edge
    EXPECT_EQ(at(b, 2, 2), at(p, 1, 1));  // inside, one texel in
}

namespace {

// Quads of a few textures at random places, many overlapping, some additive.
DrawList randomQuads(const std::vector<Texture*>& textures, int count) {
    DrawList list;
    for (int i = 0; i < count; ++i) {
        DrawQuad q;
        q.texture = textures[static_cast<size_t>(Random::integer(0, int(textures.size()) - 1))];
        q.transform = Affine::translation(Random::real(-50, 1000), Random::real(-50, 740));
        q.width = Random::real(20, 200);
        q.height = Random::real(20, 200);
        q.color = {Random::real(0, 1), Random::real(0, 1), Random::real(0, 1), 0.7f};
        q.additive = Random::integer(0, 5) == 0;
        list.quads.push_back(q);
    }
    return list;
}

}  // namespace

// Grouping by texture must not change a pixel: the same quads drawn in the batches' order
// and in the list's give the same picture, bit for bit.
TEST(QuadBatches, DrawingInBatchesGivesTheListsPicture) {
    Random::seed(3);
    // Solid quads stand for textures here: what matters is the grouping key and the order.
    const int one = 0, two = 0;
    const std::vector<const void*> keys = {nullptr, &one, &two};
    const std::vector<Texture*> none(3, nullptr);
    for (int round = 0; round < 20; ++round) {
        DrawList list = randomQuads(none, 40);
        std::vector<const void*> textureOf;
        for (size_t i = 0; i < list.quads.size(); ++i)
            textureOf.push_back(keys[static_cast<size_t>(Random::integer(0, 2))]);
        const std::vector<bool> opaque(list.quads.size(), false);
        QuadBatches batches;
        batches.build(list, textureOf, opaque);
        DrawList reordered;
        for (uint32_t i : batches.order()) reordered.quads.push_back(list.quads[i]);
        const Image want = rasterize(list, 256, 192), got = rasterize(reordered, 256, 192);
        ASSERT_EQ(want.rgba, got.rgba) << "round " << round;
        // Each batch is of one kind.
        for (const QuadBatches::Batch& b : batches.batches())
            for (uint32_t k = b.first; k < b.first + b.count; ++k) {
                EXPECT_EQ(textureOf[batches.order()[k]], b.texture);
                EXPECT_EQ(list.quads[batches.order()[k]].additive,
                          b.blend == QuadBatches::Blend::Add);
            }
    }
}

TEST(QuadBatches, QuadsApartShareACallAndOverlapsKeepTheirOrder) {
    const int a = 0, b = 0;
    const void* A = &a;
    const void* B = &b;
    const auto quad = [](float x, float y) {
        DrawQuad q;
        q.transform = Affine::translation(x, y);
        q.width = q.height = 100;
        return q;
    };
    struct Case {
        const char* name;
        std::vector<DrawQuad> quads;
        std::vector<const void*> textures;
        size_t batches;
    };
    DrawQuad flat = quad(500, 500);
    flat.transform.d = 0;  // squeezed to nothing
    const Case cases[] = {
        {"A B A apart", {quad(0, 0), quad(300, 0), quad(600, 0)}, {A, B, A}, 2},
        {"A B A, B over both", {quad(0, 0), quad(50, 0), quad(100, 0)}, {A, B, A}, 3},
        {"off the screen and flat",
         {quad(0, 0), quad(2000, 0), flat, quad(600, 0)},
         {A, B, B, A},
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DrawList list;
        list.quads = c.quads;
        QuadBatches batches;
        batches.build(list, c.textures, std::vector<bool>(c.quads.size(), false));
        EXPECT_EQ(batches.batches().size(), c.batches);
    }
}

TEST(PictureStore, PicturesLeftUnshownGiveTheirSparsePagesUp) {
    testing_support::Harness h;
    TempDir dir;
    AssetFolder::set(dir.path.string());
    std::vector<TextureRef> pictures;
    for (int i = 0; i < 12; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "p%d.png", i);
        ASSERT_TRUE(writePng(dir.file(name), picture(60, 60, uint8_t(i))));
        pictures.push_back(TextureCache::get(name));
    }
    CountingGpu gpu;
    PictureStore store(gpu, 128, 128);
    QuadBatches batches;
    const auto drawing = [&](int every) {
        DrawList list;
        for (size_t i = 0; i < pictures.size(); i += static_cast<size_t>(every)) {
            DrawQuad q;
            q.texture = pictures[i].get();
            q.transform = Affine::translation(float(i) * 10, 100);
            q.width = q.height = 60;
            list.quads.push_back(q);
        }
        store.startDrawing(list, {}, batches);
    };
    // A scene's tools and dirt, four to a page, then only one of each page still shown
    // (the others left or were cleaned): the three go into one page, the other two go.
    drawing(1);
    ASSERT_EQ(gpu.pages.size(), 3u);
    for (uint64_t n = 0; n < PictureStore::kUnusedDrawings + 120; ++n) drawing(4);
    EXPECT_EQ(gpu.pages.size(), 1u);
    // What is still shown is drawn from that page.
    for (size_t i = 0; i < pictures.size(); i += 4)
        EXPECT_TRUE(gpu.pages.count(store.sourceOf(*pictures[i]).texture)) << i;
}

TEST(PictureStore, ALargePictureIsUploadedFromItsDecodedPixelsNotACopy) {
    // A copy aside would hold a background's or a popup's texels twice while it is uploaded.
    testing_support::Harness h;
    TempDir dir;
    AssetFolder::set(dir.path.string());
    Image framed = picture(200, 150);
    for (int y = 0; y < 150; ++y)
        for (int x = 0; x < 200; ++x)
            if (x < 20 || y >= 140) framed.rgba[size_t(y * 200 + x) * 4 + 3] = 0;
    const struct {
        const char* name;
        Image pixels;
        std::array<int, 4> kept;
    } cases[] = {{"whole.png", picture(200, 150), {0, 0, 200, 150}},
                 {"framed.png", framed, {19, 0, 181, 141}}};
    for (const auto& c : cases) {
        ASSERT_TRUE(writePng(dir.file(c.name), c.pixels));
        const TextureRef large = TextureCache::get(c.name);
        CountingGpu gpu;
        gpu.watched = large.get();
        PictureStore store(gpu, 128, 128);
        ASSERT_NE(store.sourceOf(*large).texture, 0u) << c.name;
        EXPECT_FALSE(gpu.madeFromACopy) << c.name;
        EXPECT_EQ(gpu.ownRect, c.kept) << c.name;
        EXPECT_FALSE(large->hasPixels()) << c.name;  // let go once uploaded
    }
}

TEST(PictureStore, ASceneLeavingLetsWhatItNoLongerShowedGo) {
    // A popup closed a moment ago, a picture still shown in the fade, one loaded ahead for
    // the scene coming.
    testing_support::Harness h;
    TempDir dir;
    AssetFolder::set(dir.path.string());
    std::vector<TextureRef> pictures;
    for (const char* name : {"popup.png", "room.png", "coming.png"}) {
        ASSERT_TRUE(writePng(dir.file(name), picture(40, 30)));
        pictures.push_back(TextureCache::get(name));
    }
    const Texture &popup = *pictures[0], &room = *pictures[1], &coming = *pictures[2];
    CountingGpu gpu;
    PictureStore store(gpu, 128, 128);
    drawing(store, {&room, &popup});
    for (int n = 0; n < 3; ++n) drawing(store, {&room});
    store.loadAhead(coming);
    ASSERT_TRUE(store.has(popup));
    store.letUnshownGo();
    EXPECT_FALSE(store.has(popup));
    EXPECT_TRUE(store.has(room));
    EXPECT_TRUE(store.has(coming));
    EXPECT_EQ(gpu.pages.size(), 1u);
}

TEST(PictureStore, APopupsLargePicturesGoWhenAnothersAreUploaded) {
    // Large pictures (textures of their own) hold megabytes each: a room keeps the popup
    // it shows, not the one closed a moment before; small ones wait their time.
    testing_support::Harness h;
    TempDir dir;
    AssetFolder::set(dir.path.string());
    std::vector<TextureRef> pictures;
    for (const auto& [name, side] :
         {std::pair{"room.png", 200}, {"closed.png", 200}, {"opened.png", 200}, {"tool.png", 20}}) {
        ASSERT_TRUE(writePng(dir.file(name), picture(side, side)));
        pictures.push_back(TextureCache::get(name));
    }
    const Texture &room = *pictures[0], &closed = *pictures[1], &opened = *pictures[2],
                  &tool = *pictures[3];
    CountingGpu gpu;
    PictureStore store(gpu, 128, 128);
    drawing(store, {&room, &closed, &tool});
    drawing(store, {&room, &closed});
    // Shown by the drawing before: it may still be on its way out.
    drawing(store, {&room, &opened});
    EXPECT_TRUE(store.has(closed));
    store.release(opened.id());
    drawing(store, {&room});
    drawing(store, {&room, &opened});
    EXPECT_FALSE(store.has(closed));
    EXPECT_TRUE(store.has(room));
    EXPECT_TRUE(store.has(opened));
    EXPECT_TRUE(store.has(tool));
    EXPECT_EQ(gpu.ownTextures(), 2u);
}
