#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "FreshGame.h"
#include "Harness.h"
#include "engine/backend/FrameDamage.h"
#include "engine/backend/Rasterizer.h"
#include "engine/backend/Window.h"
#include "engine/backend/sdl/DesktopPlatform.h"
#include "engine/backend/sdl/MixerAudio.h"
#include "engine/backend/sdl/PointerInput.h"
#include "engine/backend/sdl/QuadRenderer.h"
#include "engine/core/EventLog.h"
#include "engine/media/AssetFolder.h"
#include "frame/Router.h"

using namespace engine;
using testing_support::Harness;

namespace {

double meanDifference(const Image& a, const Image& b) {
    // Pictures of different sizes score 255, the largest mean there can be, so a wrong size fails
    // every "less than" check.
    if (a.width != b.width || a.height != b.height) return 255;
    double sum = 0;
    for (size_t i = 0; i < a.rgba.size(); i += 4)
        for (size_t c = 0; c < 3; ++c) sum += std::abs(int(a.rgba[i + c]) - int(b.rgba[i + c]));
    // The size of rgba over 4 is the number of pixels, times 3 for the channels summed; alpha is
    // left out. One pixel that is off by 30 in red alone gives 30 / 3 = 10.
    return sum / (double(a.rgba.size()) / 4 * 3);
}

// A renderer drawing into memory: the window's drawing code without a window.
class SoftwareTarget {
  public:
    SoftwareTarget(int w, int h)
        : surface_(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32)),
          renderer_(SDL_CreateSoftwareRenderer(surface_)) {}
    ~SoftwareTarget() {
        // The renderer draws into the surface, so it has to go first.
        SDL_DestroyRenderer(renderer_);
        SDL_FreeSurface(surface_);
    }
    SDL_Renderer* renderer() const { return renderer_; }

  private:
    // Declared before renderer_ because members are initialised in this order and the renderer is
    // created from the surface.
    SDL_Surface* surface_;
    SDL_Renderer* renderer_;
};

// A folder of pictures made for the test.
class PictureFolder {
  public:
    PictureFolder() {
        char pattern[] = "/tmp/tidyup-desktop-XXXXXX";
        dir_ = mkdtemp(pattern);
        AssetFolder::set(dir_);
    }
    ~PictureFolder() { std::filesystem::remove_all(dir_); }
    // A checkered gradient: every 8 x 8 cell differs from its neighbours, so a flip or a
    // sub-rectangle off by a cell shows. Its top-left corner is see-through.
    const Texture* gradient() const {
        Image img;
        img.width = 64;
        img.height = 32;
        for (int y = 0; y < img.height; ++y)
            for (int x = 0; x < img.width; ++x) {
                const bool hole = x < 12 && y < 10;
                const bool dark = (x / 8 + y / 8) % 2 == 0;
                img.rgba.insert(img.rgba.end(),
                                {uint8_t(x * 4), uint8_t(y * 8), uint8_t(dark ? 40 : 230),
                                 uint8_t(hole ? 0 : 255)});
            }
        writePng(dir_ + "/gradient.png", img);
        return TextureCache::get("gradient.png").get();
    }
    // The gradient in the middle of a larger clear picture: the window keeps only its part
    // that is not clear.
    const Texture* framedGradient() const {
        Image img;
        img.width = 100;
        img.height = 70;
        img.rgba.assign(size_t(100) * 70 * 4, 0);
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 64; ++x) {
                uint8_t* p = &img.rgba[(size_t(y + 20) * 100 + size_t(x + 30)) * 4];
                const bool dark = (x / 8 + y / 8) % 2 == 0;
                p[0] = uint8_t(x * 4);
                p[1] = uint8_t(y * 8);
                p[2] = uint8_t(dark ? 40 : 230);
                p[3] = 255;
            }
        writePng(dir_ + "/framed.png", img);
        return TextureCache::get("framed.png").get();
    }

  private:
    std::string dir_;
};

// Turns an angle in degrees, a uniform scale and an offset into the six numbers of an Affine. For
// 30 degrees and scale 5 they are about 4.33, -2.5, 2.5, 4.33 and then the offset.
Affine rotatedScaled(float deg, float scale, float tx, float ty) {
    const float r = deg * 3.14159265f / 180;
    return {std::cos(r) * scale,
            -std::sin(r) * scale,
            std::sin(r) * scale,
            std::cos(r) * scale,
            tx,
            ty};
}

// The frame's drawing, by SDL's renderer and by the game's rasteriser.
struct Drawer {
    const char* name;
    // A plain function pointer is enough because the lambdas in kDrawers capture nothing. The
    // drawer it makes uses the renderer without owning it, so the SoftwareTarget has to outlive
    // it.
    std::unique_ptr<WindowDrawer> (*make)(SDL_Renderer*);
};
const Drawer kDrawers[] = {
    {"SDL renderer",
     [](SDL_Renderer* r) -> std::unique_ptr<WindowDrawer> {
         return std::make_unique<QuadRenderer>(r);
     }},
    {"rasteriser",
     [](SDL_Renderer* r) -> std::unique_ptr<WindowDrawer> {
         return std::make_unique<RasterRenderer>(r);
     }},
};

}  // namespace

// --- drawing ---

TEST(WindowDrawing, QuadsLookAsTheSoftwareRasterizerDrawsThem) {
    Harness h;
    PictureFolder folder;
    const Texture* gradient = folder.gradient();
    const Texture* framed = folder.framedGradient();
    DrawQuad background;
    background.width = 1024;
    background.height = 768;
    background.color = {0.4f, 0.45f, 0.5f, 1};

    struct Case {
        const char* name;
        DrawQuad quad;
    };
    DrawQuad plain{gradient, {6, 0, 0, 6, 200, 150}, 64, 32};
    DrawQuad rotated{gradient, rotatedScaled(30, 5, 400, 200), 64, 32};
    DrawQuad flipped = plain;
    flipped.flipX = true;
    DrawQuad mirrored{gradient, {-6, 0, 0, 6, 700, 150}, 64, 32};
    DrawQuad part{gradient, {10, 0, 0, 10, 300, 300}, 32, 16};
    part.source = {{32, 16}, {32, 16}};
    DrawQuad additive = rotated;
    additive.additive = true;
    additive.color = {1, 0.5f, 0.2f, 0.8f};
    DrawQuad solid{nullptr, rotatedScaled(-20, 1, 300, 200), 400, 250};
    solid.color = {0.2f, 0.8f, 0.3f, 1};
    solid.opacity = 128;
    DrawQuad tinted = plain;
    tinted.color = {1, 1, 0.5f, 0.7f};
    tinted.opacity = 200;
    DrawQuad clearAround{framed, rotatedScaled(10, 4, 300, 150), 100, 70};
    DrawQuad clearAroundFlipped = clearAround;
    clearAroundFlipped.flipX = true;
    // A part reaching into the clear texels around the gradient.
    DrawQuad clearAroundPart{framed, {8, 0, 0, 8, 250, 250}, 40, 30};
    clearAroundPart.source = {{10, 10}, {40, 30}};
    const Case cases[] = {{"plain", plain},
                          {"rotated", rotated},
                          {"flipped", flipped},
                          {"mirrored", mirrored},
                          {"part", part},
                          {"additive", additive},
                          {"solid", solid},
                          {"tinted", tinted},
                          {"clear around", clearAround},
                          {"clear around, flipped", clearAroundFlipped},
                          {"part of clear around", clearAroundPart}};

    // Not the window's shape on purpose: the stretch differs in x and y.
    constexpr int kW = 640, kH = 384;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DrawList list;
        list.quads = {background, c.quad};
        SoftwareTarget target(kW, kH);
        QuadRenderer quads(target.renderer());
        quads.draw(list);
        Image drawn;
        ASSERT_TRUE(quads.readPixels(drawn));
        const Image expected = rasterize(list, kW, kH);
        DrawList bare;
        bare.quads = {background};
        // Small beside what the quad itself changes: edges may sample one texel apart, and
        // colours round differently by one.
        const double quadShows = meanDifference(expected, rasterize(bare, kW, kH));
        EXPECT_LT(meanDifference(drawn, expected), quadShows / 4) << "quad changes " << quadShows;
    }
}

// The window draws only what changed since the last frame, over what it shows: frame
// after frame of the title and a room, that must give the picture of drawing each frame
// whole, with SDL's renderer and with the game's rasteriser.
TEST(WindowDrawing, DrawingOnlyWhatChangedGivesTheWholeFramesPicture) {
    Harness h;
    testing_support::freshGame();
    for (const int level : {0, 6, 10}) {
        for (const Drawer& d : kDrawers) {
            SCOPED_TRACE(std::string(d.name) + ", level " + std::to_string(level));
            Director::instance().reset();
            testing_support::freshGame();
            h.runScene(routeFor(level)());
            h.step(1);
            constexpr int kW = 320, kH = 192;
            SoftwareTarget shown(kW, kH), whole(kW, kH);
            std::unique_ptr<WindowDrawer> damaged = d.make(shown.renderer());
            // No scene leaves meanwhile: neither drawer is told of a picture going.
            std::unique_ptr<WindowDrawer> full = d.make(whole.renderer());
            FrameDamage damage;
            damage.sampleNearest(damaged->samplesNearest());
            DrawList list;
            int drawnParts = 0;
            for (int frame = 0; frame < 120; ++frame) {
                h.frames(1);
                list.clear();
                Director::instance().buildDrawList(list);
                damage.update(list, kW, kH);
                if (damage.none()) continue;
                drawnParts += damage.whole() ? 0 : 1;
                damaged->drawDamaged(list, damage);
                damaged->present();
                if (frame % 10 != 9) continue;
                full->draw(list);
                Image a, b;
                ASSERT_TRUE(damaged->readPixels(a));
                ASSERT_TRUE(full->readPixels(b));
                ASSERT_EQ(a.rgba, b.rgba) << "frame " << frame;
            }
            // Parts were drawn, not every frame whole.
            EXPECT_GT(drawnParts, 30);
        }
    }
}

// Where each pixel takes its nearest texel, a quad that moved a little damages only the
// rows and columns whose texels changed: drawing just those, frame after frame, gives the
// whole frame's picture, in far fewer pixels than the boxes where it was and is.
TEST(WindowDrawing, ALittleChangeDamagesOnlyTheLinesWhoseTexelsChange) {
    Harness h;
    PictureFolder folder;
    const Texture* gradient = folder.gradient();
    gradient->pixels();
    struct Row {
        const char* motion;
        std::function<void(int, DrawQuad&)> frame;  // the quad in frame k
        bool fewer;                                 // at most half the pixels of drawing both boxes
    };
    // Scaled about the picture's centre at (500, 400): 4 times in design units is 5 pixels
    // a texel across the window's stretch, no pixel centre on a texel's edge (the
    // rasteriser's rounding there may go either way between frames).
    const auto about = [](DrawQuad& q, float sx, float sy) {
        q.transform = {sx, 0, 0, sy, 500 - sx * q.width / 2, 400 - sy * q.height / 2};
    };
    const Row rows[] = {
        // Up to 5 degrees over the frames, as the title tilts.
        {"tilted back and forth (squashed)",
         [&](int k, DrawQuad& q) { about(q, 4, 5 * std::cos(0.0015f * float(k))); }, true},
        {"breathing",
         [&](int k, DrawQuad& q) { about(q, 4 - 0.004f * float(k), 5 - 0.005f * float(k)); },
         false},
        {"drifting", [&](int k, DrawQuad& q) { q.transform.tx = 300 + 0.05f * float(k); }, true},
        {"mirrored, tilted",
         [&](int k, DrawQuad& q) {
             q.flipX = true;
             about(q, 4, 5 * std::cos(0.0015f * float(k)));
         },
         true},
        {"part of a sheet, tinted, drifting",
         [&](int k, DrawQuad& q) {
             q.source = {{16, 8}, {32, 16}};
             q.color = {1, 0.6f, 0.3f, 0.8f};
             q.transform = {10, 0, 0, 10, 200, 300 + 0.07f * float(k)};
         },
         true},
        {"turned a little",
         [&](int k, DrawQuad& q) { q.transform = rotatedScaled(0.05f * float(k), 6, 400, 300); },
         false},
    };
    constexpr int kW = 1280, kH = 768;
    DrawQuad background{nullptr, {}, 1024, 768};
    background.color = {0.3f, 0.4f, 0.5f, 1};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.motion);
        long drawn[2] = {0, 0};
        for (const bool nearest : {true, false}) {
            FrameDamage damage;
            damage.sampleNearest(nearest);
            DrawList list;
            Image kept;
            for (int k = 0; k < 60; ++k) {
                DrawQuad q{gradient, {6, 0, 0, 6, 300, 200}, 64, 32};
                row.frame(k, q);
                list.quads = {background, q};
                damage.update(list, kW, kH);
                if (k == 0) {
                    kept = rasterize(list, kW, kH);
                    continue;
                }
                for (const FrameDamage::PixelRect& r : damage.rects()) {
                    rasterizeRegion(list, kept, r.x, r.y, r.width, r.height);
                    drawn[nearest] += long(r.width) * r.height;
                }
                ASSERT_EQ(kept.rgba, rasterize(list, kW, kH).rgba) << "frame " << k;
            }
        }
        if (row.fewer) {
            EXPECT_LE(drawn[true] * 2, drawn[false]);
        }
        EXPECT_LE(drawn[true], drawn[false]);
    }
}

// A picture no drawing has shown for a few seconds lets its texels go, and comes back
// when it is drawn again; one loaded ahead stays until its first drawing.
TEST(WindowDrawing, PicturesLongUnshownLetTheirTexelsGoAndComeBack) {
    Harness h;
    PictureFolder folder;
    const Texture* shown = folder.gradient();
    const Texture* ahead = folder.framedGradient();
    SoftwareTarget target(320, 192);
    QuadRenderer drawer(target.renderer());
    DrawQuad background{nullptr, {}, 1024, 768};
    background.color = {0.3f, 0.3f, 0.3f, 1};
    DrawList with, without;
    with.quads = {background, {shown, {6, 0, 0, 6, 200, 150}, 64, 32}};
    without.quads = {background};
    drawer.draw(with);
    drawer.upload(*ahead);
    for (int i = 0; i < 300; ++i) drawer.draw(without);
    EXPECT_FALSE(drawer.isReady(*shown));
    EXPECT_TRUE(drawer.isReady(*ahead));
    drawer.draw(with);
    Image drawn;
    ASSERT_TRUE(drawer.readPixels(drawn));
    EXPECT_LT(meanDifference(drawn, rasterize(with, 320, 192)), 1);
}

// The frame fills 1280 x 768 at offset (0, 0), so x is scaled by 1280 / 1024 = 1.25 and y by 768 /
// 768 = 1, then flipped. The origin (512, 384) lands at 512 * 1.25 = 640 and 768 - 384 = 384; the
// width of 100 becomes 125 pixels.
TEST(WindowDrawing, QuadVerticesMapDesignSpaceExactFitWithYDown) {
    DrawQuad q{nullptr, Affine::translation(512, 384), 100, 50};
    std::vector<SDL_Vertex> v;
    appendQuadVertices(q, 0, 0, 1280, 768, v);
    // Two triangles of three vertices each. The positions are read by index below, so the order of
    // the corners is part of what is checked: 0 is the bottom left and 2 the top right.
    ASSERT_EQ(v.size(), 6u);
    // Bottom left of the quad at the design centre; its top 50 design units higher.
    EXPECT_FLOAT_EQ(v[0].position.x, 640);
    EXPECT_FLOAT_EQ(v[0].position.y, 384);
    EXPECT_FLOAT_EQ(v[2].position.x, 640 + 125);
    EXPECT_FLOAT_EQ(v[2].position.y, 384 - 50);
}

namespace {

// The bounding box of the pixels of one colour, as {left, top, right, bottom} (exclusive).
std::array<int, 4> boxOfColor(const Image& img, uint8_t r, uint8_t g, uint8_t b) {
    // Starts inside out, so the first matching pixel sets all four sides. When no pixel matches,
    // the box stays inverted, its width and height come out negative, and the comparisons in the
    // test fail.
    std::array<int, 4> box{img.width, img.height, 0, 0};
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            const uint8_t* p = &img.rgba[static_cast<size_t>((y * img.width + x) * 4)];
            // The three channel differences are added up, so the tolerance of 6 is for the whole
            // colour: 2 off in each channel still counts, 7 off in one does not. Alpha is ignored.
            if (std::abs(p[0] - r) + std::abs(p[1] - g) + std::abs(p[2] - b) > 6) continue;
            box = {std::min(box[0], x), std::min(box[1], y), std::max(box[2], x + 1),
                   std::max(box[3], y + 1)};
        }
    return box;
}

}  // namespace

TEST(WindowDrawing, TheFrameKeepsItsShapeInAWindowOfAnyShapeWithBarsBeside) {
    // A square on the frame: 0.8 as wide as tall in design units, as the squeezed layers
    // draw a square picture.
    DrawList list;
    DrawQuad background{nullptr, {}, 1024, 768};
    background.color = {0.2f, 0.6f, 1.0f, 1};
    // The 1024 x 768 design space is shown 5:3. In a frame 500 x 300 the quad is 160 * 500 / 1024
    // = 78 pixels wide and 200 * 300 / 768 = 78 tall, so it looks square.
    DrawQuad square{nullptr, Affine::translation(512 - 80, 384 - 100), 160, 200};
    square.color = {1, 0.8f, 0, 1};
    list.quads = {background, square};
    // None of these is 5:3, so each one gets bars: at 400 x 300 the frame is 400 x 240 with bars
    // above and below, at 700 x 300 it is 500 x 300 with bars at the sides. The top left pixel is
    // therefore in a bar each time, which the corner check needs.
    const struct { int width, height; } windows[] = {{400, 300}, {700, 300}, {300, 500}};
    for (const Drawer& drawer : kDrawers) {
        for (const auto& w : windows) {
            SCOPED_TRACE(std::string(drawer.name) + " " + std::to_string(w.width) + "x" +
                         std::to_string(w.height));
            SoftwareTarget target(w.width, w.height);
            const std::unique_ptr<WindowDrawer> d = drawer.make(target.renderer());
            d->draw(list);
            Image drawn;
            ASSERT_TRUE(d->readPixels(drawn));
            const FrameFit fit = fitFrame(w.width, w.height);
            // The square's colour {1, 0.8, 0} in bytes: 0.8 * 255 = 204. The background's {0.2,
            // 0.6, 1} becomes 51, 153, 255 in the same way.
            const auto sq = boxOfColor(drawn, 255, 204, 0);
            const int sw = sq[2] - sq[0], sh = sq[3] - sq[1];
            EXPECT_NEAR(sw, sh, 2) << "the square is drawn square";
            EXPECT_NEAR(sq[0] + sw / 2.0, fit.x + fit.width / 2.0, 1.5);
            EXPECT_NEAR(sq[1] + sh / 2.0, fit.y + fit.height / 2.0, 1.5);
            // The frame's edge colour, darker, out to the window's edge; the frame itself
            // exactly where the fit puts it.
            const auto frame = boxOfColor(drawn, 51, 153, 255);
            // The bars have the same hue at 0.7 of the brightness, about 36, 107, 178. That is far
            // outside boxOfColor's tolerance, so the box ends where the frame does.
            EXPECT_EQ(frame,
                      (std::array<int, 4>{fit.x, fit.y, fit.x + fit.width, fit.y + fit.height}));
            const uint8_t* corner = drawn.rgba.data();
            EXPECT_NEAR(corner[0], 51 * 0.7, 2);
            EXPECT_NEAR(corner[1], 153 * 0.7, 2);
            EXPECT_NEAR(corner[2], 255 * 0.7, 2);
        }
    }
}

// --- input ---

namespace {

class TouchLog : public Layer {
  public:
    TouchLog() {
        setTouchEnabled(true);
        setKeyboardEnabled(true);
    }
    // Logs the touch and then, through the comma operator, answers true, so this layer declines no
    // touch and the moves and the end are logged as well.
    bool onTouchBegan(const Touch& t) override { return record("began", t), true; }
    void onTouchMoved(const Touch& t) override { record("moved", t); }
    void onTouchEnded(const Touch& t) override { record("ended", t); }
    void onKeyReleased(int key) override { events.push_back("key " + std::to_string(key)); }
    std::vector<std::string> events;

  private:
    void record(const char* what, const Touch& t) {
        // Rounded to whole design points, so that float error in the conversion cannot change the
        // text the tests compare.
        events.push_back(std::string(what) + " " + std::to_string(std::lround(t.location.x)) + "," +
                         std::to_string(std::lround(t.location.y)));
    }
};

// Builds a motion or a left button event. The two are different members of SDL's event union with
// their own layouts, so the position has to be written into the one that fits the type.
SDL_Event mouse(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x;
        e.motion.y = y;
        e.motion.which = which;
    } else {
        e.button.x = x;
        e.button.y = y;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.which = which;
    }
    return e;
}

// SDL gives finger positions as fractions of the window, 0 to 1 with y down, not as pixels. All
// fingers share one touch device and differ by id.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

SDL_Event key(Uint32 type, SDL_Keycode sym) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = sym;
    return e;
}

class PointerInputTest : public ::testing::Test {
  protected:
    PointerInputTest() {
        auto scene = Scene::create();
        // The scene owns the layer. The pointer stays good after the scene is moved into the
        // harness, as long as that scene lives.
        log = scene->addChild(std::make_unique<TouchLog>());
        h.runScene(std::move(scene));
        h.frames(1);
    }
    // Hands the events to the game as one frame's worth.
    std::vector<std::string> send(std::initializer_list<SDL_Event> events,
                                  Size window = {1280, 768}) {
        for (const SDL_Event& e : events) input.handle(e, window);
        // Motions are held back until this call, which is why several in one batch come out as a
        // single move to the last position. The frame run after it lets the game handle what was
        // passed on, and the exchange empties the log for the next batch.
        input.flushMoves();
        h.frames(1);
        return std::exchange(log->events, {});
    }
    Harness h;
    TouchLog* log = nullptr;
    PointerInput input;
};

}  // namespace

TEST_F(PointerInputTest, MouseDragIsOneTouchInDesignPointsWithOneMovePerFrame) {
    // At 1280 x 768, x is divided by 1.25 and y is counted from the bottom: (640, 384) gives
    // 512,384 and (760, 200) gives 608,568. The motion to (700, 300) is overtaken within the frame
    // and not reported.
    EXPECT_EQ(send({mouse(SDL_MOUSEBUTTONDOWN, 640, 384), mouse(SDL_MOUSEMOTION, 700, 300),
                    mouse(SDL_MOUSEMOTION, 760, 200)}),
              (std::vector<std::string>{"began 512,384", "moved 608,568"}));
    // The release has to push out the waiting move first, otherwise the touch would end before its
    // last move or lose it.
    EXPECT_EQ(send({mouse(SDL_MOUSEMOTION, 800, 100), mouse(SDL_MOUSEBUTTONUP, 1280, 0)}),
              (std::vector<std::string>{"moved 640,668", "ended 1024,768"}));
    // Moving without a button down is no touch.
    EXPECT_TRUE(send({mouse(SDL_MOUSEMOTION, 10, 10)}).empty());
}

TEST_F(PointerInputTest, PointsStretchWithTheWindow) {
    // The window is half as high as the design space: (384 - 96) * 768 / 384 = 576, and 320 * 1024
    // / 640 = 512.
    EXPECT_EQ(
        send({mouse(SDL_MOUSEBUTTONDOWN, 320, 96), mouse(SDL_MOUSEBUTTONUP, 0, 384)}, {640, 384}),
        (std::vector<std::string>{"began 512,576", "ended 0,0"}));
}

TEST_F(PointerInputTest, FingersUseWindowFractionsAndTheFirstPointerWins) {
    // Finger 7 is down first, so finger 8 and the mouse are ignored until it lifts, their releases
    // included. Its start is 0.25 * 1024 = 256 across and (1 - 0.75) * 768 = 192 up.
    EXPECT_EQ(send({finger(SDL_FINGERDOWN, 7, 0.25f, 0.75f), finger(SDL_FINGERDOWN, 8, 0.9f, 0.9f),
                    mouse(SDL_MOUSEBUTTONDOWN, 5, 5), finger(SDL_FINGERMOTION, 8, 0.8f, 0.8f),
                    finger(SDL_FINGERUP, 8, 0.8f, 0.8f), finger(SDL_FINGERMOTION, 7, 0.5f, 0.5f),
                    mouse(SDL_MOUSEBUTTONUP, 5, 5), finger(SDL_FINGERUP, 7, 0.5f, 0.25f)}),
              (std::vector<std::string>{"began 256,192", "moved 512,384", "ended 512,576"}));
    // Once lifted, another pointer may start.
    EXPECT_EQ(send({mouse(SDL_MOUSEBUTTONDOWN, 0, 768)}), (std::vector<std::string>{"began 0,0"}));
}

TEST_F(PointerInputTest, ATouchOnABarReachesNothingAndADragOffTheFrameFollowsItsEdge) {
    // 4:3: the frame is 1024 x 614 at y 77, with bars above and below.
    const Size tablet{1024, 768};
    EXPECT_TRUE(send({mouse(SDL_MOUSEBUTTONDOWN, 512, 40)}, tablet).empty());
    // A press on a bar must not be remembered as a touch, or its release would reach the game as
    // an end without a beginning.
    EXPECT_FALSE(input.isTouching());
    EXPECT_TRUE(send({mouse(SDL_MOUSEBUTTONUP, 512, 40)}, tablet).empty());
    EXPECT_TRUE(send({finger(SDL_FINGERDOWN, 3, 0.5f, 0.95f)}, tablet).empty());
    EXPECT_TRUE(send({finger(SDL_FINGERUP, 3, 0.5f, 0.95f)}, tablet).empty());
    // The press is inside the frame, so the drag stays a touch when it leaves it. Window y 10 is
    // above the frame's top at 77 and is held to the design space's top, 768; the release at 760
    // is below the bottom edge and gives 0.
    EXPECT_EQ(send({mouse(SDL_MOUSEBUTTONDOWN, 512, 384), mouse(SDL_MOUSEMOTION, 256, 10)}, tablet),
              (std::vector<std::string>{"began 512,384", "moved 256,768"}));
    EXPECT_EQ(send({mouse(SDL_MOUSEBUTTONUP, 1000, 760)}, tablet),
              (std::vector<std::string>{"ended 1000,0"}));
    EXPECT_EQ(send({finger(SDL_FINGERDOWN, 4, 0.25f, 0.5f), finger(SDL_FINGERUP, 4, 0.25f, 0.5f)},
                   tablet),
              (std::vector<std::string>{"began 256,384", "ended 256,384"}));
}

TEST_F(PointerInputTest, TouchScreenEchoesAsMouseAreIgnored) {
    // SDL also sends mouse events for touches, marked with this id. If they were taken, one finger
    // would arrive both as a finger and as a mouse.
    EXPECT_TRUE(send({mouse(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_TOUCH_MOUSEID),
                      mouse(SDL_MOUSEBUTTONUP, 5, 5, SDL_TOUCH_MOUSEID)})
                    .empty());
}

TEST_F(PointerInputTest, CancelEndsTheTouchWhereItLastWas) {
    send({mouse(SDL_MOUSEBUTTONDOWN, 640, 384), mouse(SDL_MOUSEMOTION, 0, 0)});
    // There is no event to take a position from, so the end uses the last one, window (0, 0),
    // which is design 0,768. The button release that follows finds no touch and must not add a
    // second end.
    input.cancel();
    EXPECT_FALSE(input.isTouching());
    EXPECT_EQ(send({mouse(SDL_MOUSEBUTTONUP, 5, 5)}), (std::vector<std::string>{"ended 0,768"}));
}

TEST_F(PointerInputTest, BackKeysOnReleaseOnly) {
    const struct {
        SDL_Keycode sym;
        bool back;
    } keys[] = {{SDLK_ESCAPE, true},
                {SDLK_BACKSPACE, true},
                {SDLK_AC_BACK, true},
                {SDLK_a, false},
                {SDLK_RETURN, false}};
    for (const auto& k : keys) {
        SCOPED_TRACE(SDL_GetKeyName(k.sym));
        EXPECT_TRUE(send({key(SDL_KEYDOWN, k.sym)}).empty());
        // All three back keys reach the game as the same key code, and other keys give nothing.
        EXPECT_EQ(send({key(SDL_KEYUP, k.sym)}),
                  k.back ? std::vector<std::string>{"key 6"} : std::vector<std::string>{});
    }
}

// --- sound ---

namespace {

// SDL's silent driver: a real mixer without a sound card.
class MixerTest : public ::testing::Test {
  protected:
    // Set before a test body creates its MixerAudio, since SDL reads the variable when it opens
    // the audio driver.
    MixerTest() { setenv("SDL_AUDIODRIVER", "dummy", 1); }
    ~MixerTest() override { unsetenv("SDL_AUDIODRIVER"); }
    Harness h;
};

// Waits (bounded) for a one-shot effect to finish on the silent driver's clock.
bool waitUntilSilent(const MixerAudio& audio, unsigned id) {
    // At most 500 waits of 10 ms, about five seconds, so a sound that never ends makes the test
    // fail instead of hang.
    for (int i = 0; i < 500 && audio.isPlaying(id); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return !audio.isPlaying(id);
}

// Runs one fixed series of calls on either audio class and returns the log lines it caused. It is
// a template so that both get exactly the same calls.
template <class Audio>
std::vector<std::string> logOf(Audio& audio) {
    std::vector<std::string> lines;
    // The sink writes into a local vector by reference, so it has to be removed again before the
    // function returns.
    EventLog::setSink([&](const std::string& l) { lines.push_back(l); });
    audio.playBackgroundMusic("BGSound.mp3", true);
    audio.setBackgroundMusicVolume(0.2f);
    const unsigned tap = audio.playEffect("ButtonTapSFX.mp3", false, 1, 0, 1);
    // Asked for twice, once as a loop, because a missing sound is to be reported just the first
    // time.
    audio.playEffect("NoSuchSound.mp3", false, 1, 0, 1);
    audio.playEffect("NoSuchSound.mp3", true, 1, 0, 1);
    audio.playEffect("BathRoom_BroomSnd.mp3", true, 1, 0.5f, 0.5f);
    audio.stopEffect(tap);
    audio.setEffectsVolume(0.5f);
    audio.stopAllEffects();
    EventLog::setSink(nullptr);
    return lines;
}

}  // namespace

TEST_F(MixerTest, LogsTheSameLinesAsTheRecorder) {
    RecordingAudio recorder;
    MixerAudio mixer;
    // Without this check, equal logs could come from a mixer that plays nothing. Play lines
    // contain the id, so the logs match only if both classes also hand out the same ids.
    ASSERT_TRUE(mixer.hasDevice());
    const std::vector<std::string> recorded = logOf(recorder);
    EXPECT_EQ(logOf(mixer), recorded);
    EXPECT_EQ(
        std::count(recorded.begin(), recorded.end(), "0.000\terror\tmissing sound NoSuchSound.mp3"),
        1);
}

TEST_F(MixerTest, ASceneLeavingLetsTheSoundsNoLongerPlayingGo) {
    MixerAudio audio;
    const unsigned tap = audio.playEffect("ButtonTapSFX.mp3", false, 1, 0, 1);
    const unsigned broom = audio.playEffect("BathRoom_BroomSnd.mp3", true, 1, 0, 1);
    ASSERT_TRUE(waitUntilSilent(audio, tap));
    EXPECT_EQ(audio.loadedSounds(), 2u);
    audio.releaseUnused();
    // The loop plays on; the tap is loaded again when played again.
    EXPECT_EQ(audio.loadedSounds(), 1u);
    EXPECT_TRUE(audio.isPlaying(broom));
    EXPECT_TRUE(audio.isPlaying(audio.playEffect("ButtonTapSFX.mp3", false, 1, 0, 1)));
    audio.stopAllEffects();
    audio.releaseUnused();
    EXPECT_EQ(audio.loadedSounds(), 0u);
}

TEST_F(MixerTest, LoopingEffectPlaysUntilStoppedByItsId) {
    MixerAudio audio;
    // Loops do not end by themselves, so a sound that is no longer playing here was stopped by the
    // call before.
    const unsigned broom = audio.playEffect("BathRoom_BroomSnd.mp3", true, 1, 0, 1);
    const unsigned spray = audio.playEffect("BathRoom_SpraySnd.mp3", true, 1, 0, 1);
    EXPECT_NE(broom, 0u);
    EXPECT_NE(broom, spray);
    EXPECT_TRUE(audio.isPlaying(broom));
    audio.stopEffect(broom);
    EXPECT_FALSE(audio.isPlaying(broom));
    EXPECT_TRUE(audio.isPlaying(spray));
    audio.stopAllEffects();
    EXPECT_FALSE(audio.isPlaying(spray));
}

TEST_F(MixerTest, StaleIdLeavesTheNextSoundOnItsChannelAlone) {
    MixerAudio audio;
    const unsigned tap = audio.playEffect("ButtonTapSFX.mp3", false, 1, 0, 1);
    ASSERT_TRUE(audio.isPlaying(tap));
    ASSERT_TRUE(waitUntilSilent(audio, tap));
    // Every channel busy, so one of them is the tap's old one.
    std::vector<unsigned> loops;
    for (int i = 0; i < MixerAudio::kChannels; ++i)
        loops.push_back(audio.playEffect("BathRoom_BroomSnd.mp3", true, 1, 0, 1));
    // The tap is over and its channel now plays one of the loops. Stopping by channel alone would
    // silence that loop, so an id has to be checked against what the channel is playing.
    audio.stopEffect(tap);
    for (unsigned id : loops) EXPECT_TRUE(audio.isPlaying(id)) << id;
    // One more than there are channels: dropped, but still a fresh id.
    const unsigned extra = audio.playEffect("BathRoom_BroomSnd.mp3", true, 1, 0, 1);
    EXPECT_GT(extra, loops.back());
    EXPECT_FALSE(audio.isPlaying(extra));
}

TEST_F(MixerTest, WithoutAudioDeviceTheGameIsSilentWithOneLogLine) {
    // Replaces the fixture's value; the fixture's destructor unsets it either way.
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    const size_t before = h.logCount("\terror\t");
    MixerAudio audio;
    EXPECT_FALSE(audio.hasDevice());
    EXPECT_EQ(h.logCount("\terror\t"), before + 1);
    // Sounds still get an id other than 0 and a log line, so the log reads the same with and
    // without a device. Only isPlaying tells the difference.
    const unsigned id = audio.playEffect("ButtonTapSFX.mp3", true, 1, 0, 1);
    EXPECT_NE(id, 0u);
    EXPECT_FALSE(audio.isPlaying(id));
    EXPECT_TRUE(h.logContains("play ButtonTapSFX.mp3 id=" + std::to_string(id) + " loop"));
    audio.stopEffect(id);
}

// --- messages and quitting ---

TEST(MessageCardTest, ShowsEachMessageForAFewSecondsWhileTheGameGoesOn) {
    Harness h;
    SoftwareTarget target(1280, 768);
    MessageCard card(target.renderer());
    DesktopPlatform platform(card);
    platform.messageBox("Congratulations", "You Have Unlocked New Level!");
    platform.messageBox("Second", "text");
    EXPECT_TRUE(h.logContains("\tplatform\tmessage Congratulations\tYou Have Unlocked New Level!"));
    EXPECT_EQ(card.title(), "Congratulations");
    // The second message waits for the first. At 0.1 seconds before the end the first still shows,
    // and the next 0.2 seconds carry it past the end.
    card.update(MessageCard::kShowSeconds - 0.1f);
    EXPECT_EQ(card.title(), "Congratulations");
    card.update(0.2f);
    EXPECT_EQ(card.title(), "Second");
    card.update(MessageCard::kShowSeconds);
    EXPECT_FALSE(card.isShowing());
}

TEST(MessageCardTest, IsDrawnOverTheGameAndATapOnItClosesIt) {
    SoftwareTarget target(1280, 768);
    MessageCard card(target.renderer());
    card.show("Congratulations", "You Have Unlocked New Level!");
    card.update(1);
    // Cleared to black, so the brightness read at the centre can come from the card alone.
    SDL_SetRenderDrawColor(target.renderer(), 0, 0, 0, 255);
    SDL_RenderClear(target.renderer());
    card.draw();
    Uint8 centre[4] = {};
    SDL_Rect at{640, 384, 1, 1};
    SDL_RenderReadPixels(target.renderer(), &at, SDL_PIXELFORMAT_RGBA32, centre, 4);
    EXPECT_GT(centre[0] + centre[1] + centre[2], 300) << "the card's light face";
    // A tap beside the card is not taken and leaves it open; the caller can tell from the result
    // whether the game should get the tap.
    EXPECT_FALSE(card.tapAt(10, 10));
    EXPECT_TRUE(card.isShowing());
    EXPECT_TRUE(card.tapAt(640, 384));
    EXPECT_FALSE(card.isShowing());
}

TEST(DesktopPlatformTest, EndingTheApplicationEndsTheFrameLoop) {
    Harness h;
    SoftwareTarget target(64, 64);
    MessageCard card(target.renderer());
    DesktopPlatform platform(card);
    platform.endApplication();
    EXPECT_TRUE(Director::instance().hasEnded());
    EXPECT_TRUE(h.logContains("\tplatform\tquit"));
}

// --- the frame loop, in SDL's off-screen window ---

namespace {

class FakeApp : public Application {
  public:
    bool applicationDidFinishLaunching() override {
        calls.push_back("launch");
        auto scene = Scene::create();
        log = scene->addChild(std::make_unique<TouchLog>());
        picture = log->addChild(Sprite::create("gradient.png"));
        picture->setPosition(512, 384);
        picture->setScale(8);
        Director::instance().runWithScene(std::move(scene));
        return true;
    }
    void applicationDidEnterBackground() override {
        calls.push_back("background at " + std::to_string(Director::instance().frameNumber()));
        Director::instance().pause();
    }
    void applicationWillEnterForeground() override {
        calls.push_back("foreground at " + std::to_string(Director::instance().frameNumber()));
        Director::instance().resume();
    }
    std::vector<std::string> calls;
    TouchLog* log = nullptr;
    Sprite* picture = nullptr;
};

void push(SDL_Event e) {
    // SDL copies the event into its queue, so the address of a parameter is enough. The call may
    // also come from another thread, as the focus test does.
    SDL_PushEvent(&e);
}

SDL_Event windowEvent(SDL_WindowEventID id) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = id;
    return e;
}

class FrameLoopTest : public ::testing::Test {
  protected:
    FrameLoopTest() {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        // SDL's own drawing in memory: Mesa's GL would keep memory the leak checker reports.
        setenv("SDL_RENDER_DRIVER", "software", 1);
        setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 1);
        folder.gradient();
        options.width = 320;
        options.height = 192;
        // Faster than real time, but the loop still sees events within a few frames.
        options.speed = 2;
    }
    ~FrameLoopTest() override {
        for (const char* name : {"SDL_VIDEODRIVER", "SDL_AUDIODRIVER", "SDL_RENDER_DRIVER",
                                 "SDL_FRAMEBUFFER_ACCELERATION"})
            unsetenv(name);
    }
    // Runs the window with a hook that is called with the frame number before each frame.
    int run(const std::function<bool(uint64_t)>& hook = nullptr) {
        // Without a hook the loop goes on until the end time; a hook stops it by returning false.
        // Calls are counted in both cases, one before each frame.
        return runWindow(app, options, [&](double) {
            ++hookCalls;
            return !hook || hook(Director::instance().frameNumber());
        });
    }
    Harness h;
    PictureFolder folder;
    FakeApp app;
    WindowOptions options;
    int hookCalls = 0;
};

}  // namespace

TEST_F(FrameLoopTest, RunsFixedFramesToTheEndTimeAndReadsTheLastFrameBack) {
    options.until = 1;
    options.screenshot = testing::TempDir() + "/frame-loop.png";
    ASSERT_EQ(run(), 0);
    // One second of game time is 60 fixed steps, however fast the clock runs; speed 2 only makes
    // the test shorter.
    EXPECT_EQ(Director::instance().frameNumber(), 60u);
    EXPECT_EQ(hookCalls, 60);
    EXPECT_NEAR(Director::instance().gameTime(), 1.0, 1e-4);
    bool ok = false;
    const Image shot = decodeImageFile(options.screenshot, &ok);
    ASSERT_TRUE(ok);
    DrawList list;
    Director::instance().buildDrawList(list);
    // The scene is still there after the loop, so its last frame can be drawn again by the
    // rasteriser. The window is 320 x 192, exactly 5:3, so no bars spoil the comparison.
    EXPECT_LT(meanDifference(shot, rasterize(list, 320, 192)), 2);
}

TEST_F(FrameLoopTest, LosingFocusPausesTheGameUntilItComesBack) {
    options.until = 1;
    std::thread comeBack;
    run([&](uint64_t frame) {
        if (frame == 10) {
            // Gaining focus while the game is already in front must call nothing, which the count
            // of three calls checks.
            push(windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
            push(windowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
            // The hook is not called while the game is paused, so the event that wakes it has to
            // come from another thread. If the clock ran on, 300 ms at speed 2 would cost about 36
            // frames.
            comeBack = std::thread([] {
                std::this_thread::sleep_for(std::chrono::milliseconds(300));
                push(windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
            });
        }
        return true;
    });
    // Needed even though the loop has ended: destroying a thread that is still joinable terminates
    // the program.
    comeBack.join();
    ASSERT_EQ(app.calls.size(), 3u);
    EXPECT_EQ(app.calls[0], "launch");
    // No frame ran in the background, and none was lost: the game picks up where it stopped.
    EXPECT_EQ(app.calls[1].substr(0, 11), "background ");
    // The first 11 characters are "background "; what is left, "at" and the frame number, must be
    // the same on return.
    EXPECT_EQ(app.calls[2], "foreground " + app.calls[1].substr(11));
    EXPECT_EQ(hookCalls, 60);
}

TEST_F(FrameLoopTest, PointerAndBackKeyReachTheGameButATapOnTheMessageCardDoesNot) {
    options.until = 1;
    run([&](uint64_t frame) {
        if (frame == 1) {
            // Half of 320 x 192 is the design centre 512,384, and the top right corner (320, 0) is
            // 1024,768.
            push(mouse(SDL_MOUSEBUTTONDOWN, 160, 96));
            push(mouse(SDL_MOUSEBUTTONUP, 320, 0));
            push(key(SDL_KEYUP, SDLK_ESCAPE));
        }
        if (frame == 10) Platform::instance().messageBox("Congratulations", "Unlocked!");
        // One frame after the message, so the card is up when its middle is tapped. Neither the
        // press nor the release may show in the log.
        if (frame == 11) {
            push(mouse(SDL_MOUSEBUTTONDOWN, 160, 100));
            push(mouse(SDL_MOUSEBUTTONUP, 160, 100));
        }
        // Shows that the game still gets touches after the card took one.
        if (frame == 20) push(mouse(SDL_MOUSEBUTTONDOWN, 0, 192));
        return true;
    });
    EXPECT_EQ(app.log->events,
              (std::vector<std::string>{"began 512,384", "ended 1024,768", "key 6", "began 0,0"}));
}

TEST_F(FrameLoopTest, StopsWhenTheWindowClosesTheGameQuitsOrTheHookSaysSo) {
    const struct {
        const char* name;
        std::function<void()> stop;
        bool hookSaysNo;
    } ways[] = {{"window closed", [] { push(windowEvent(SDL_WINDOWEVENT_CLOSE)); }, false},
                {"quit requested", [] { push(SDL_Event{SDL_QUIT}); }, false},
                {"game ends", [] { Platform::instance().endApplication(); }, false},
                {"hook", [] {}, true}};
    // Only a safety net: each way stops the loop long before.
    options.until = 10;
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        // The Director is shared and keeps its state from the way before, such as having ended, so
        // it has to start afresh at frame 0. The counter starts again with it.
        Director::instance().reset();
        hookCalls = 0;
        ASSERT_EQ(run([&](uint64_t frame) {
                      if (frame == 5) way.stop();
                      return !(way.hookSaysNo && frame == 5);
                  }),
                  0);
        // A few frames may run between the request and the loop seeing it, not the rest.
        EXPECT_GE(hookCalls, 6);
        // Frames 0 to 5 make six calls. Running to the end time would take 10 * 60 = 600, so fewer
        // than 60 means the request stopped the loop.
        EXPECT_LT(hookCalls, 60);
    }
}

// The window shows a frame only when something on it changed. Whatever changes after a
// while at rest must reach the screen: what it shows at the end is the frame's picture.
TEST_F(FrameLoopTest, AChangeAfterARestIsShown) {
    const struct {
        const char* change;
        std::function<void(FakeApp&)> make;
    } rows[] = {
        {"moved", [](FakeApp& a) { a.picture->setPosition(200, 200); }},
        {"hidden", [](FakeApp& a) { a.picture->setVisible(false); }},
        {"faded", [](FakeApp& a) { a.picture->setOpacity(90); }},
        {"flipped", [](FakeApp& a) { a.picture->setFlippedX(true); }},
        {"a card over the game",
         [](FakeApp&) {
             Node* card = Director::instance().overlay().addChild(Sprite::create("gradient.png"));
             card->setPosition(100, 600);
         }},
        {"a message shown and gone",
         [](FakeApp&) { Platform::instance().messageBox("Congratulations", "Unlocked!"); }},
    };
    options.screenshot = testing::TempDir() + "/after-rest.png";
    for (const auto& row : rows) {
        SCOPED_TRACE(row.change);
        Director::instance().reset();
        // The message card stays 4 s: that run goes on until it has gone.
        options.until = std::string(row.change).find("message") != std::string::npos ? 5 : 0.8;
        ASSERT_EQ(run([&](uint64_t frame) {
                      if (frame == 30) row.make(app);
                      return true;
                  }),
                  0);
        bool ok = false;
        const Image shot = decodeImageFile(options.screenshot, &ok);
        ASSERT_TRUE(ok);
        DrawList list;
        Director::instance().buildDrawList(list);
        EXPECT_LT(meanDifference(shot, rasterize(list, 320, 192)), 0.5);
    }
}
