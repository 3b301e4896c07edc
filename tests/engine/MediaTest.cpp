#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "Harness.h"
#include "TempDir.h"
#include "engine/backend/Rasterizer.h"
#include "engine/core/Random.h"
#include "engine/fx/ParticleSystem.h"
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
    h.step(1);
    EXPECT_FALSE(raw->isActive());
    EXPECT_EQ(raw->particleCount(), 0u);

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
