#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "Harness.h"
#include "TempDir.h"
#include "engine/backend/Rasterizer.h"
#include "engine/core/Random.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/media/AssetFolder.h"
#include "engine/media/AssetPacks.h"
#include "engine/media/Audio.h"
#include "engine/media/Settings.h"
#include "engine/scene/DrawList.h"

using namespace engine;
namespace fs = std::filesystem;

TEST(Settings, SurviveRoundTripAndCorruptFileGivesDefaultsKeepingACopy) {
    testing_support::Harness h;
    TempDir dir;
    // The folder sub does not exist yet, so the settings code has to create it for the round trip
    // to work.
    const std::string file = (dir.path / "sub" / "settings.txt").string();
    {
        FileSettings s(file);
        EXPECT_FALSE(s.getBoolForKey("FIRSTTIME", false));
        s.setBoolForKey("FIRSTTIME", true);
        s.setIntegerForKey("MULTILANGNO", 6);
        s.flush();
    }
    {
        // A second object on the same path shows that the values came from disk and not from the
        // first object's memory.
        FileSettings s(file);
        EXPECT_TRUE(s.getBoolForKey("FIRSTTIME"));
        EXPECT_EQ(s.getIntegerForKey("MULTILANGNO"), 6);
    }
    // The first line is well formed and 6x on the second is not a whole number. One bad line
    // discards the whole file: FIRSTTIME falls back to the caller's default, false, although its
    // own line could be read.
    std::ofstream(file) << "FIRSTTIME bool true\nMULTILANGNO int 6x\n";
    FileSettings bad(file);
    EXPECT_FALSE(bad.getBoolForKey("FIRSTTIME", false));
    EXPECT_EQ(h.logCount("settings file corrupt at line 2"), 1u);
    // After the flush the settings path holds a readable file again, and a file with .bad added to
    // its name lies beside it.
    bad.flush();
    EXPECT_TRUE(fs::exists(file + ".bad"));
    EXPECT_TRUE(FileSettings(file).getBoolForKey("FIRSTTIME", true));  // readable again
}

// The engine names no program: the heading is the one the program gives, and reads back.
TEST(Settings, TextStartsWithTheHeadingTheProgramGives) {
    const UserSettings::Values values{{"FIRSTTIME", {true, 1}}};
    EXPECT_EQ(formatSettingsText(values), "# settings\nFIRSTTIME bool true\n");
    const std::string headed = formatSettingsText(values, "Some Game settings");
    EXPECT_EQ(headed, "# Some Game settings\nFIRSTTIME bool true\n");
    UserSettings::Values again;
    int badLine = -1;
    ASSERT_TRUE(parseSettingsText(headed, again, badLine));
    EXPECT_TRUE(again.at("FIRSTTIME").isBool && again.at("FIRSTTIME").number == 1);

    testing_support::Harness h;
    TempDir dir;
    const std::string file = (dir.path / "settings.txt").string();
    FileSettings s(file, "Some Game settings");
    s.setIntegerForKey("MULTILANGNO", 6);
    s.flush();
    std::ifstream in(file);
    std::string first;
    std::getline(in, first);
    EXPECT_EQ(first, "# Some Game settings");
}

// The same seed must give the same sequence. Both ends of the integer range can come up, while the
// real range leaves out its upper end.
TEST(Random, SeededAndInRange) {
    Random::seed(3);
    std::vector<int> a;
    for (int i = 0; i < 50; ++i) a.push_back(Random::integer(1, 6));
    Random::seed(3);
    for (int i = 0; i < 50; ++i) EXPECT_EQ(Random::integer(1, 6), a[static_cast<size_t>(i)]);
    for (int v : a) EXPECT_TRUE(v >= 1 && v <= 6);
    // The 6 proves that the upper bound is included. A fair die misses it in 50 rolls about once
    // in 9000 runs, and the fixed seed makes the outcome the same on each run.
    EXPECT_NE(std::count(a.begin(), a.end(), 6), 0);
    for (int i = 0; i < 1000; ++i) {
        const float r = Random::real(0.5f, 1.0f);
        EXPECT_TRUE(r >= 0.5f && r < 1.0f);
    }
}

TEST(Particles, LoadsPropertyListAndBurstEnds) {
    testing_support::Harness h;
    TempDir dir;
    AssetFolder::set(dir.path.string());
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

// Two overlapping quads are drawn from the 1024-wide design area into 1280 pixels, a horizontal
// scale of 1.25. Design y grows upwards while image rows count from the top, so row 700 is near
// the bottom.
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
    // The quad keeps its height of 768, so it reaches from 384 to 1152 and the part above the
    // design area is cut off.
    q.transform = Affine::translation(0, 384);  // top half, half transparent
    list.quads.push_back(q);
    const Image img = rasterize(list, 1280, 768);
    // Four bytes per pixel, rows from the top: (100, 700) starts at byte (700 * 1280 + 100) * 4 =
    // 3584400.
    auto px = [&](int x, int y) { return &img.rgba[static_cast<size_t>((y * img.width + x) * 4)]; };
    EXPECT_EQ(px(100, 700)[0], 255);  // bottom left: red
    EXPECT_EQ(px(100, 700)[2], 0);
    // Opacity 128 of 255 leaves 255 - 128 = 127 of the red and adds 128 of blue. The tolerance of
    // 2 allows for rounding.
    EXPECT_NEAR(px(100, 100)[0], 127, 2);  // top left: red under half blue
    EXPECT_NEAR(px(100, 100)[2], 128, 2);
    EXPECT_EQ(px(700, 700)[0], 0);  // right half (design x > 512 -> pixel x > 640): black
    // Column 639 covers design x 511.2 to 512, the last one inside the quad. Neither a gap nor a
    // spill over the edge is accepted.
    EXPECT_EQ(px(639, 700)[0], 255);
}

namespace {

// Stands in for a GPU front end: what it was given, and what it was told to let go.
struct RecordingUploader : TextureUploader {
    std::vector<std::string> uploaded;
    std::vector<uint64_t> released;
    // Installing in the constructor and removing in the destructor keeps the cache from holding a
    // pointer to a dead recorder.
    RecordingUploader() { TextureCache::setUploader(this); }
    ~RecordingUploader() override { TextureCache::setUploader(nullptr); }
    void upload(const Texture& t) override {
        // The pixels are fetched before they are let go, as in a real upload. Afterwards
        // hasPixels() is false, which the tests below rely on.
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
        AssetFolder::set(dir.path.string());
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
    // The ids are read while the first scene is on stage, to tell a kept texture from one loaded
    // again later.
    const uint64_t a = TextureCache::get("a.png")->id();
    const uint64_t shared = TextureCache::get("shared.png")->id();
    Director::instance().replaceScene(sceneShowing({"shared.png", "b.png", "gone.png"}), 0.5f);
    h.step(0.1f);
    // The four are a, shared, b and gone: a missing picture takes up an entry too.
    EXPECT_EQ(TextureCache::size(), 4u);  // the old scene still fades out
    h.step(0.5f);
    // By 0.6 s the 0.5 s fade is over. Just a.png is released, since the new scene uses shared.png
    // as well, and its unchanged id shows that it was not reloaded.
    EXPECT_EQ(gpu.released, std::vector<uint64_t>{a});
    EXPECT_EQ(TextureCache::get("shared.png")->id(), shared);
    EXPECT_EQ(TextureCache::size(), 3u);

    // A missing picture is reported once, however often it is released and asked for.
    Director::instance().replaceScene(sceneShowing({"gone.png"}));
    h.step();
    Director::instance().replaceScene(sceneShowing({}));
    h.step();
    EXPECT_EQ(TextureCache::size(), 0u);
    // The cache is empty by now, so this request starts afresh, yet no second report may follow.
    // What was reported is remembered apart from the cached entries.
    TextureCache::get("gone.png");
    int reports = 0;
    for (const std::string& line : h.log())
        if (line.find("missing picture gone.png") != std::string::npos) ++reports;
    EXPECT_EQ(reports, 1);
}

TEST(PictureLifetime, PreloadUploadsAheadAndTheSceneHoldsWhatItWasGiven) {
    testing_support::Harness h;
    PictureFolder folder({"room_1.png", "room_2.png", "title.png"});
    // Each line holds a scene name, a tab and a file. The song is listed to show that a picture
    // preload passes over other kinds of file.
    folder.dir.write(AssetPacks::kSceneList,
                     "room\troom_1.png\nroom\troom_2.png\nroom\tsong.mp3\n"
                     "title\ttitle.png\n");
    RecordingUploader gpu;
    bool packHere = false;
    // The lambda reads packHere by reference, so changing the variable changes the answer. It must
    // be removed before the variable goes out of scope, hence the reset at the end.
    AssetPacks::setReadiness([&](const std::string& pack) { return pack != "rooms" || packHere; });

    PicturePreload ahead("room", "rooms");
    EXPECT_TRUE(ahead.step());  // waits for its pack
    EXPECT_TRUE(gpu.uploaded.empty());
    packHere = true;
    // A step uploads one picture and returns true while work is left. finish() then does the rest
    // in one go, after which step() returns false.
    EXPECT_TRUE(ahead.step());
    EXPECT_EQ(gpu.uploaded, std::vector<std::string>{"room_1.png"});
    ahead.finish();
    EXPECT_EQ(gpu.uploaded, (std::vector<std::string>{"room_1.png", "room_2.png"}));
    EXPECT_FALSE(ahead.step());
    EXPECT_FALSE(TextureCache::get("room_1.png")->hasPixels());

    // Pictures it does not show yet stay with the scene, and go with it.
    auto room = sceneShowing({"room_1.png"});
    // The scene draws room_1.png alone. Without this hand-over nothing in it would hold
    // room_2.png, and the upload made ahead would be wasted.
    room->holdPictures(ahead.take());
    h.runScene(std::move(room));
    h.step();
    Director::instance().replaceScene(sceneShowing({"title.png"}));
    h.step();
    EXPECT_EQ(TextureCache::size(), 1u);
    EXPECT_EQ(gpu.released.size(), 2u);
    AssetPacks::setReadiness(nullptr);
}

// A browser's packs arrive while the game runs: "missing" is not remembered for a file whose
// pack is still on its way, and is remembered (and reported once) for any other.
TEST(PictureLifetime, APictureAskedForBeforeItsPackIsFoundOnceThePackArrives) {
    testing_support::Harness h;
    PictureFolder folder({"title.png"});
    folder.dir.write(AssetPacks::kPackList, "start\ttitle.png\nroom\tlate.png\nstart\tgone.png\n");
    bool packHere = false;
    AssetPacks::setReadiness([&](const std::string& pack) { return pack != "room" || packHere; });

    const TextureRef early = TextureCache::get("late.png");
    EXPECT_FALSE(early->found());
    EXPECT_EQ(early->size().width, kPlaceholderSize.width);
    EXPECT_EQ(TextureCache::get("late.png"), early) << "not looked for again while it loads";
    Image img;
    img.width = 32;
    img.height = 16;
    img.rgba.assign(32 * 16 * 4, 90);
    writePng((folder.dir.path / "late.png").string(), img);
    EXPECT_EQ(TextureCache::get("late.png"), early) << "the pack is not in yet";
    packHere = true;
    const TextureRef late = TextureCache::get("late.png");
    EXPECT_TRUE(late->found());
    EXPECT_EQ(late->size().width, 32);
    EXPECT_EQ(late->size().height, 16);
    EXPECT_EQ(TextureCache::get("late.png"), late);

    // A picture of a pack that is in stays missing, even if its file comes later.
    EXPECT_FALSE(TextureCache::get("gone.png")->found());
    writePng((folder.dir.path / "gone.png").string(), img);
    EXPECT_FALSE(TextureCache::get("gone.png")->found());
    EXPECT_EQ(h.logCount("picture asked for before its asset pack arrived: late.png"), 1u);
    EXPECT_EQ(h.logCount("missing picture late.png"), 0u);
    EXPECT_EQ(h.logCount("missing picture gone.png"), 1u);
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
    AssetFolder::set(dir.path.string());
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

// A list that is missing, damaged or no regular file is reported once and read as empty:
// the game plays on without reading ahead from it.
TEST(AssetLists, DamagedOrMissingListsAreReportedAndReadAsEmpty) {
    testing_support::Harness h;
    struct Case {
        const char* name;
        std::function<void(const TempDir&)> make;
        const char* log;
    };
    const Case cases[] = {
        {"missing", [](const TempDir&) {}, "scenes.txt not read (No such file or directory)"},
        {"garbage", [](const TempDir& d) { d.write("scenes.txt", "*\ta.png\ngarbage\n"); },
         "scenes.txt damaged at line 2"},
        {"control byte", [](const TempDir& d) { d.write("scenes.txt", "*\ta.png\r\n"); },
         "scenes.txt damaged at line 1"},
        {"endless device",
         [](const TempDir& d) { fs::create_symlink("/dev/zero", d.path / "scenes.txt"); },
         "scenes.txt not read (not a regular file)"},
        {"fifo", [](const TempDir& d) { ::mkfifo(d.file("scenes.txt").c_str(), 0600); },
         "scenes.txt not read (not a regular file)"},
        {"sparse and huge",
         [](const TempDir& d) { fs::resize_file(d.write("scenes.txt", ""), 2ull << 30); },
         "scenes.txt not read (larger than 1048576 bytes)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const size_t reported = h.logCount(c.log);
        TempDir dir;
        c.make(dir);
        AssetFolder::set(dir.path.string());
        EXPECT_TRUE(AssetPacks::files(AssetPacks::kSceneList, "*").empty());
        EXPECT_TRUE(AssetPacks::files(AssetPacks::kSceneList, "Room").empty());
        EXPECT_EQ(h.logCount(c.log), reported + 1) << "reported once";
    }
    // The list walked a line at a time is checked whole too.
    TempDir dir;
    dir.write("packs.txt", "start\ta.mp3\nno row\n");
    AssetFolder::set(dir.path.string());
    std::string file;
    EXPECT_FALSE(ListWalk(AssetPacks::kPackList).next(file));
    EXPECT_EQ(h.logCount("asset list packs.txt damaged at line 2"), 1u);
}

// Sounds and particle files are read ahead in the first frames; what was wrong with one is
// still reported when the game first uses it, and a good one is not read again then.
TEST(ReadAhead, FilesAreCheckedAheadAndReportedAtFirstUse) {
    testing_support::Harness h;
    TempDir dir;
    AssetFolder::set(dir.path.string());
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
              "room\tahead-bad.plist\nroom\tahead-numbers.plist\nroom\tpicture.png\n");
    dir.write("ahead-numbers.plist", R"(<plist version="1.0"><dict>
<key>maxParticles</key><integer>1.1e17</integer></dict></plist>)");
    dir.write("scenes.txt", "");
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
    // Read with a bad number: kept with its default, reported at its first use only.
    EXPECT_EQ(ParticleSystem::create("ahead-numbers.plist")->config().maxParticles, 0);
    ParticleSystem::create("ahead-numbers.plist");
    EXPECT_EQ(h.logCount("bad number in particle file ahead-numbers.plist: maxParticles"), 1u);
}

// The rasteriser skips what lies outside each texel row's shown span: a figure drawn so
// must look exactly as drawn texel by texel, however it is scaled, flipped or cut.
TEST(Rasterizer, SkippingClearTexelsChangesNoPixel) {
    // 8 x 6: clear rows top and bottom, a clear border, a hole and a half-clear texel.
    Image figure;
    figure.width = 8;
    figure.height = 6;
    figure.rgba.assign(8 * 6 * 4, 0);
    for (int y = 1; y < 5; ++y)
        for (int x = 2 - (y == 2); x < 6 + (y == 3); ++x) {
            uint8_t* p = &figure.rgba[static_cast<size_t>((y * 8 + x) * 4)];
            p[0] = static_cast<uint8_t>(40 * x);
            p[1] = static_cast<uint8_t>(50 * y);
            p[2] = 90;
            p[3] = (x == 4 && y == 2) ? 0 : (x == 2 ? 128 : 255);
        }
    TempDir dir;
    writePng((dir.path / "figure.png").string(), figure);
    AssetFolder::set(dir.path.string());
    const TextureRef texture = TextureCache::get("figure.png");
    const Image& pixels = texture->pixels();
    ASSERT_EQ(pixels.shown.size(), 6u);
    EXPECT_GE(pixels.shown[0].begin, pixels.shown[0].end);  // a clear row
    EXPECT_EQ(pixels.shown[2].begin, 1);
    EXPECT_EQ(pixels.shown[2].end, 6);
    EXPECT_EQ(pixels.shown[3].end, 7);

    DrawQuad background;
    background.width = 1024;
    background.height = 768;
    background.color = {0.3f, 0.6f, 0.2f, 1};
    struct Case {
        const char* name;
        Affine transform;
        bool flipX, additive;
        Rect source;
        Color4 color;
    };
    const Color4 white{1, 1, 1, 1};
    const Case cases[] = {
        {"grown", {37, 0, 0, 41, 100, 50}, false, false, {}, white},
        {"shrunk", {0.7f, 0, 0, 0.6f, 300, 300}, false, false, {}, white},
        {"flipped", {29, 0, 0, 23, 400, 100}, true, false, {}, white},
        {"mirrored", {-31, 0, 0, 27, 900, 200}, false, false, {}, white},
        {"part", {50, 0, 0, 50, 200, 200}, false, false, {{1, 1}, {5, 4}}, white},
        {"tinted", {33, 0, 0, 33, 150, 120}, false, false, {}, {1, 0.5f, 0.4f, 0.7f}},
        {"light", {33, 0, 0, 33, 150, 120}, false, true, {}, {1, 0.8f, 0.4f, 0.9f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DrawQuad q{texture.get(), c.transform, 8, 6};
        q.flipX = c.flipX;
        q.additive = c.additive;
        q.source = c.source;
        q.color = c.color;
        if (!c.source.isEmpty()) q.width = c.source.size.width, q.height = c.source.size.height;
        DrawList list;
        list.quads = {background, q};
        const Image skipping = rasterize(list, 1280, 768);
        // The same picture with no spans known: every texel looked at.
        std::vector<Image::Span> spans = pixels.shown;
        const_cast<Image&>(pixels).shown.clear();
        const Image everyTexel = rasterize(list, 1280, 768);
        const_cast<Image&>(pixels).shown = spans;
        EXPECT_EQ(skipping.rgba, everyTexel.rgba);
        DrawList bare;
        bare.quads = {background};
        EXPECT_NE(skipping.rgba, rasterize(bare, 1280, 768).rgba);
    }
}
