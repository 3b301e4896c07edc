#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "Harness.h"
#include "TempDir.h"
#include "engine/backend/Rasterizer.h"
#include "engine/core/Random.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/media/AssetPacks.h"
#include "engine/media/Audio.h"
#include "engine/media/Settings.h"
#include "engine/scene/DrawList.h"

using namespace engine;
namespace fs = std::filesystem;

TEST(Settings, SurviveRoundTripAndCorruptFileGivesDefaultsKeepingACopy) {
    testing_support::Harness h;
    TempDir dir;
    const std::string file = (dir.path / "sub" / "settings.txt").string();
    {
        FileSettings s(file);
        EXPECT_FALSE(s.getBoolForKey("FIRSTTIME", false));
        s.setBoolForKey("FIRSTTIME", true);
        s.setIntegerForKey("MULTILANGNO", 6);
        s.flush();
    }
    {
        FileSettings s(file);
        EXPECT_TRUE(s.getBoolForKey("FIRSTTIME"));
        EXPECT_EQ(s.getIntegerForKey("MULTILANGNO"), 6);
    }
    std::ofstream(file) << "FIRSTTIME bool true\nMULTILANGNO int 6x\n";
    FileSettings bad(file);
    EXPECT_FALSE(bad.getBoolForKey("FIRSTTIME", false));
    EXPECT_EQ(h.logCount("settings file corrupt at line 2"), 1u);
    bad.flush();
    EXPECT_TRUE(fs::exists(file + ".bad"));
    EXPECT_TRUE(FileSettings(file).getBoolForKey("FIRSTTIME", true));  // readable again
}

TEST(Random, SeededAndInRange) {
    Random::seed(3);
    std::vector<int> a;
    for (int i = 0; i < 50; ++i) a.push_back(Random::integer(1, 6));
    Random::seed(3);
    for (int i = 0; i < 50; ++i) EXPECT_EQ(Random::integer(1, 6), a[static_cast<size_t>(i)]);
    for (int v : a) EXPECT_TRUE(v >= 1 && v <= 6);
    EXPECT_NE(std::count(a.begin(), a.end(), 6), 0);
    for (int i = 0; i < 1000; ++i) {
        const float r = Random::real(0.5f, 1.0f);
        EXPECT_TRUE(r >= 0.5f && r < 1.0f);
    }
}

TEST(Particles, LoadsPropertyListAndBurstEnds) {
    testing_support::Harness h;
    TempDir dir;
    TextureCache::setAssetDirectory(dir.path.string());
    dir.write("burst.plist", R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
<key>maxParticles</key><integer>20</integer>
<key>duration</key><real>0.2</real>
<key>particleLifespan</key><real>0.5</real>
<key>speed</key><real>100</real>
<key>textureFileName</key><string>spark.png</string>
<key>blendAdditive</key><true/>
</dict></plist>)");
    auto ps = ParticleSystem::create("burst.plist");
    EXPECT_EQ(ps->config().maxParticles, 20);
    EXPECT_TRUE(ps->config().additive);
    EXPECT_EQ(ps->pictureName(), "spark.png");
    auto scene = Scene::create();
    ParticleSystem* raw = scene->addChild(std::move(ps));
    h.runScene(std::move(scene));
    h.step(0.2f);
    EXPECT_GT(raw->particleCount(), 0u);
    // Moving particles change the picture every frame (the front ends redraw); a finished
    // burst changes nothing.
    uint64_t seen = h.scene()->drawnChanges();
    h.frames(1);
    EXPECT_GT(h.scene()->drawnChanges(), seen);
    h.step(1);
    EXPECT_FALSE(raw->isActive());
    EXPECT_EQ(raw->particleCount(), 0u);
    seen = h.scene()->drawnChanges();
    h.frames(3);
    EXPECT_EQ(h.scene()->drawnChanges(), seen);

    auto missing = ParticleSystem::create("none.plist");
    EXPECT_EQ(missing->config().maxParticles, 0);
    EXPECT_TRUE(h.logContains("missing particle file none.plist"));
}

TEST(Rasterizer, DrawsQuadsWithOpacityExactFit) {
    DrawList list;
    DrawQuad q;
    q.width = 512;  // left half of the design area
    q.height = 768;
    q.color = {1, 0, 0, 1};
    q.opacity = 255;
    list.quads.push_back(q);
    q.color = {0, 0, 1, 1};
    q.opacity = 128;
    q.transform = Affine::translation(0, 384);  // top half, half transparent
    list.quads.push_back(q);
    const Image img = rasterize(list, 1280, 768);
    auto px = [&](int x, int y) { return &img.rgba[static_cast<size_t>((y * img.width + x) * 4)]; };
    EXPECT_EQ(px(100, 700)[0], 255);  // bottom left: red
    EXPECT_EQ(px(100, 700)[2], 0);
    EXPECT_NEAR(px(100, 100)[0], 127, 2);  // top left: red under half blue
    EXPECT_NEAR(px(100, 100)[2], 128, 2);
    EXPECT_EQ(px(700, 700)[0], 0);  // right half (design x > 512 -> pixel x > 640): black
    EXPECT_EQ(px(639, 700)[0], 255);
}

namespace {

// Stands in for a GPU front end: what it was given, and what it was told to let go.
struct RecordingUploader : TextureUploader {
    std::vector<std::string> uploaded;
    std::vector<uint64_t> released;
    RecordingUploader() { TextureCache::setUploader(this); }
    ~RecordingUploader() override { TextureCache::setUploader(nullptr); }
    void upload(const Texture& t) override {
        t.pixels();
        uploaded.push_back(t.name());
        t.releasePixels();
    }
    void release(uint64_t id) override { released.push_back(id); }
};

struct PictureFolder {
    TempDir dir;
    explicit PictureFolder(const std::vector<std::string>& names) {
        Image img;
        img.width = img.height = 4;
        img.rgba.assign(4 * 4 * 4, 200);
        for (const std::string& n : names) writePng((dir.path / n).string(), img);
        TextureCache::setAssetDirectory(dir.path.string());
    }
};

std::unique_ptr<Scene> sceneShowing(const std::vector<std::string>& pictures) {
    auto scene = Scene::create();
    for (const std::string& p : pictures) scene->addChild(Sprite::create(p));
    return scene;
}

}  // namespace

TEST(PictureLifetime, ASceneThatLeavesTakesOnlyItsOwnPicturesAlong) {
    testing_support::Harness h;
    PictureFolder folder({"a.png", "shared.png", "b.png"});
    RecordingUploader gpu;
    h.runScene(sceneShowing({"a.png", "shared.png"}));
    const uint64_t a = TextureCache::get("a.png")->id();
    const uint64_t shared = TextureCache::get("shared.png")->id();
    Director::instance().replaceScene(sceneShowing({"shared.png", "b.png", "gone.png"}), 0.5f);
    h.step(0.1f);
    EXPECT_EQ(TextureCache::size(), 4u);  // the old scene still fades out
    h.step(0.5f);
    EXPECT_EQ(gpu.released, std::vector<uint64_t>{a});
    EXPECT_EQ(TextureCache::get("shared.png")->id(), shared);
    EXPECT_EQ(TextureCache::size(), 3u);

    // A missing picture is reported once, however often it is released and asked for.
    Director::instance().replaceScene(sceneShowing({"gone.png"}));
    h.step();
    Director::instance().replaceScene(sceneShowing({}));
    h.step();
    EXPECT_EQ(TextureCache::size(), 0u);
    TextureCache::get("gone.png");
    int reports = 0;
    for (const std::string& line : h.log())
        if (line.find("missing picture gone.png") != std::string::npos) ++reports;
    EXPECT_EQ(reports, 1);
}

TEST(PictureLifetime, PreloadUploadsAheadAndTheSceneHoldsWhatItWasGiven) {
    testing_support::Harness h;
    PictureFolder folder({"room_1.png", "room_2.png", "title.png"});
    folder.dir.write(AssetPacks::kSceneList,
                     "room\troom_1.png\nroom\troom_2.png\nroom\tsong.mp3\n"
                     "title\ttitle.png\n");
    RecordingUploader gpu;
    bool packHere = false;
    AssetPacks::setReadiness([&](const std::string& pack) { return pack != "rooms" || packHere; });

    PicturePreload ahead("room", "rooms");
    EXPECT_TRUE(ahead.step());  // waits for its pack
    EXPECT_TRUE(gpu.uploaded.empty());
    packHere = true;
    EXPECT_TRUE(ahead.step());
    EXPECT_EQ(gpu.uploaded, std::vector<std::string>{"room_1.png"});
    ahead.finish();
    EXPECT_EQ(gpu.uploaded, (std::vector<std::string>{"room_1.png", "room_2.png"}));
    EXPECT_FALSE(ahead.step());
    EXPECT_FALSE(TextureCache::get("room_1.png")->hasPixels());

    // Pictures it does not show yet stay with the scene, and go with it.
    auto room = sceneShowing({"room_1.png"});
    room->holdPictures(ahead.take());
    h.runScene(std::move(room));
    h.step();
    Director::instance().replaceScene(sceneShowing({"title.png"}));
    h.step();
    EXPECT_EQ(TextureCache::size(), 1u);
    EXPECT_EQ(gpu.released.size(), 2u);
    AssetPacks::setReadiness(nullptr);
}

TEST(PictureLifetime, APreviewOutlivesThePixelsAGpuFrontEndLetGo) {
    testing_support::Harness h;
    TempDir dir;
    Image img;
    img.width = 256;
    img.height = 128;
    img.rgba.assign(static_cast<size_t>(256 * 128 * 4), 0);
    for (size_t i = 0; i < img.rgba.size(); i += 4) {
        img.rgba[i] = 255;  // red with alpha: the preview keeps both
        img.rgba[i + 3] = 255;
    }
    writePng((dir.path / "wall.png").string(), img);
    TextureCache::setAssetDirectory(dir.path.string());
    RecordingUploader gpu;
    const TextureRef wall = TextureCache::preload("wall.png");
    EXPECT_FALSE(wall->hasPixels());

    // The window's bars draw the frame's edges from it every frame, without decoding.
    const Image& small = wall->preview();
    EXPECT_FALSE(wall->hasPixels());
    EXPECT_EQ(small.width, kPreviewSide);
    EXPECT_EQ(small.height, kPreviewSide / 2);
    EXPECT_EQ(small.rgba[0], 255);
    EXPECT_EQ(small.rgba[3], 255);
    TextureCache::clear();
}

// Sounds and particle files are read ahead in the first frames; what was wrong with one is
// still reported when the game first uses it, and a good one is not read again then.
TEST(ReadAhead, FilesAreCheckedAheadAndReportedAtFirstUse) {
    testing_support::Harness h;
    TempDir dir;
    TextureCache::setAssetDirectory(dir.path.string());
    std::ifstream tap(TIDYUP_TEST_ASSET_DIR "/ButtonTapSFX.mp3", std::ios::binary);
    const std::string mp3((std::istreambuf_iterator<char>(tap)), {});
    ASSERT_GT(mp3.size(), 100u) << "the built asset folder is needed";
    dir.write("ahead-good.mp3", mp3);
    dir.write("ahead-bad.mp3", std::string(300, 'x'));
    dir.write("ahead-good.plist", R"(<plist version="1.0"><dict>
<key>maxParticles</key><integer>7</integer></dict></plist>)");
    dir.write("ahead-bad.plist", "<plist><dict>");
    dir.write("packs.txt",
              "start\tahead-good.mp3\nstart\tahead-bad.mp3\nroom\tahead-good.plist\n"
              "room\tahead-bad.plist\nroom\tpicture.png\n");
    h.runScene(Scene::create());
    h.frames(6);
    EXPECT_EQ(h.logCount("\terror\t"), 0u) << "nothing reported before its first use";

    fs::remove(dir.path / "ahead-good.mp3");
    fs::remove(dir.path / "ahead-good.plist");
    AudioEngine::instance().playEffect("ahead-good.mp3");
    EXPECT_EQ(ParticleSystem::create("ahead-good.plist")->config().maxParticles, 7);
    EXPECT_EQ(h.logCount("\terror\t"), 0u) << "read ahead, not again";

    AudioEngine::instance().playEffect("ahead-bad.mp3");
    AudioEngine::instance().playEffect("ahead-bad.mp3");
    EXPECT_EQ(h.logCount("bad sound ahead-bad.mp3: no MPEG audio frames"), 1u);
    ParticleSystem::create("ahead-bad.plist");
    EXPECT_EQ(h.logCount("particle file is not XML"), 1u);
}
