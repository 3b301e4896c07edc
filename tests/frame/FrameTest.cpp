#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "FakeJavaBridge.h"
#include "Harness.h"
#include "engine/director/Director.h"
#include "engine/media/AssetPacks.h"
#include "frame/GameApp.h"
#include "frame/LoadingScreen.h"
#include "frame/Router.h"
#include "game/Routes.h"
#include "state/GameState.h"

using namespace engine;
using testing_support::FakeJavaBridge;

namespace {

// An empty layer with a type of its own, so that finding it on stage proves where routing led.
class Marker : public Layer {};

std::unique_ptr<Scene> markerScene() {
    return makeScene<Marker>();
}

struct Frame {
    testing_support::Harness h;
    FakeJavaBridge* java;
    Frame() {
        resetGameState();
        auto fake = std::make_unique<FakeJavaBridge>();
        // The bridge takes ownership of the fake, so this pointer is good until the destructor
        // installs null.
        java = fake.get();
        JavaBridge::install(std::move(fake));
    }
    ~Frame() {
        JavaBridge::install(nullptr);
        resetGameState();
    }
    bool onMarker() const { return h.layer<Marker>() != nullptr; }
    // Looks at the direct children of the scene's layer and not further down.
    bool hasPicture(const std::string& picture) const {
        Layer* l = h.scene()->getLayer();
        for (size_t i = 0; i < l->getChildrenCount(); ++i)
            if (l->getChildAt(i)->pictureName() == picture) return true;
        return false;
    }
};

}  // namespace

TEST(Launch, FirstRunInitialisesStoreSecondRunOnlyReads) {
    Frame f;
    GameApp app(registerRoutes);
    app.initGLContextAttrs();
    EXPECT_EQ(GLView::getGLContextAttrs().depthBits, 24);
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    auto& store = f.h.settings();
    // Both the values and their order are fixed: a first launch writes these three defaults and
    // then flushes once.
    EXPECT_EQ(store.writes(), (std::vector<std::string>{"REMOVE_AD_FLAG=false", "FIRSTTIME=true",
                                                        "MULTILANGNO=6"}));
    EXPECT_EQ(store.flushes(), 1);
    EXPECT_EQ(MULTILANGNO, 6);
    EXPECT_TRUE(IPhone5);
    EXPECT_EQ(f.h.audio().music(), "BGSound.mp3");
    EXPECT_TRUE(f.h.audio().musicLoops());
    EXPECT_FLOAT_EQ(f.h.audio().getBackgroundMusicVolume(), 0.2f);
    // Unity first, then Facebook's initialise and two loads.
    EXPECT_EQ(f.java->trace(),
              (std::vector<std::string>{
                  std::string("UnityAdsInitialize(") + TIDYUP_UNITY_GAME_ID + ",false)",
                  "FacebookAdsInitialize", "LoadInterstitialAd", "LoadRewardedVideoAd"}));
    EXPECT_NE(f.h.layer<LoadingScreen>(), nullptr);

    // Second launch in a new process: values come from the store, nothing but a flush.
    resetGameState();
    store.setIntegerForKey("MULTILANGNO", 3);
    store.setBoolForKey("REMOVE_AD_FLAG", true);
    // Taken after the two changes above, which count as writes themselves; the second launch must
    // add none.
    const size_t writes = store.writes().size();
    Director::instance().reset();
    ASSERT_TRUE(GameApp(registerRoutes).applicationDidFinishLaunching());
    EXPECT_EQ(store.writes().size(), writes);
    EXPECT_EQ(store.flushes(), 2);
    // The stored 3 wins over the first-run default of 6.
    EXPECT_EQ(MULTILANGNO, 3);
    EXPECT_TRUE(REMOVE_AD_FLAG);
}

TEST(Launch, BackgroundFreezesTheLoadingWait) {
    Frame f;
    setRoute(0, &markerScene);
    GameApp app(registerRoutes);
    app.applicationDidFinishLaunching();
    setRoute(0, &markerScene);  // the launch registered the real scenes
    // The wait is 3 s. Two pass here, the five in the background do not count, and 1.1 more bring
    // it to 3.1.
    f.h.step(2);
    app.applicationDidEnterBackground();
    f.h.step(5);
    EXPECT_NE(f.h.layer<LoadingScreen>(), nullptr);
    app.applicationWillEnterForeground();
    f.h.step(1.1f);
    EXPECT_TRUE(f.onMarker());
}

TEST(LoadingScreen, FirstRoutingOpensTitleWithoutAdvertisement) {
    Frame f;
    setRoute(0, &markerScene);
    f.h.runScene(LoadingScreen::createScene());
    EXPECT_TRUE(f.hasPicture("Loading_LoadTxt.png"));
    // Neither a tap nor the back key may shorten the wait, which is checked just before and
    // exactly at 3 s.
    f.h.tap(nullptr, {512, 384});
    f.h.back();
    f.h.step(2.9f);
    EXPECT_EQ(LEVEL, 0);
    f.h.step(0.1f);
    // The first routing uses route 0 and moves LEVEL on to 1.
    EXPECT_EQ(LEVEL, 1);
    EXPECT_TRUE(f.onMarker());  // on stage from the start of the fade
    EXPECT_TRUE(Director::instance().isInTransition());
    f.h.step(0.5f);
    EXPECT_FALSE(Director::instance().isInTransition());
    EXPECT_TRUE(f.java->calls.empty());
}

TEST(LoadingScreen, CaptionAndInterstitialByLevelAndAdFlag) {
    struct Case {
        int level;
        bool removeAds;
        bool fbReady, unityReady;
        const char* caption;
        std::vector<std::string> trace;
    };
    // Facebook is asked first, and Unity just when Facebook has nothing ready. Unity's readiness
    // shows up twice before a show because UnityAdsShow asks again itself. The second row has
    // advertisements removed: that changes the caption, yet the interstitial is still requested.
    // In the last row nothing is ready, and the game moves on all the same.
    const std::vector<Case> cases = {
        {10,
         false,
         true,
         true,
         "Loading_AdLoadTxt.png",
         {"IsInterstitalLoaded", "ShowInterstitialAd"}},
        {10,
         true,
         false,
         true,
         "Loading_LoadTxt.png",
         {"IsInterstitalLoaded", "UnityAdsIsReady(FullScreenAd)", "UnityAdsIsReady(FullScreenAd)",
          "UnityAdsShow(FullScreenAd)"}},
        {2,
         false,
         false,
         false,
         "Loading_AdLoadTxt.png",
         {"IsInterstitalLoaded", "UnityAdsIsReady(FullScreenAd)"}},
    };
    for (const Case& c : cases) {
        Frame f;
        setRoute(c.level, &markerScene);
        LEVEL = c.level;
        REMOVE_AD_FLAG = c.removeAds;
        f.java->answers["IsInterstitalLoaded"] = c.fbReady;
        f.java->answers["UnityAdsIsReady"] = c.unityReady;
        f.h.runScene(LoadingScreen::createScene());
        EXPECT_TRUE(f.hasPicture(c.caption)) << c.level;
        f.h.step(3.1f);
        EXPECT_EQ(f.java->trace(), c.trace) << c.level << c.removeAds;
        EXPECT_TRUE(f.onMarker());
        // Takes the marker out of the route table again, so that a later use of this level does
        // not find it.
        setRoute(c.level, nullptr);
    }
}

// The loading screen's layout, dots and pulse, with their values typed in here.
TEST(LoadingScreen, ShowsItsLayoutDotsAndPulse) {
    struct Sprite {
        const char* picture;
        Vec2 at;
        float scale;
    };
    struct Variant {
        int level;
        Sprite caption;
        Vec2 dots[3];
    };
    const Sprite kFixed[] = {
        {"Loading_BG.png", {512, 384}, 1},
        {"Loading_Logo.png", {512, 500}, 1},
        {"Loading_Name.png", {512, 225}, 1},
    };
    // The three dots stand 30 apart and start further right after the wider advertisement caption,
    // at 645 instead of 575.
    const Variant kVariants[] = {
        {0, {"Loading_LoadTxt.png", {475, 100}, 1.3f}, {{575, 85}, {605, 85}, {635, 85}}},
        {10, {"Loading_AdLoadTxt.png", {500, 100}, 1.3f}, {{645, 85}, {675, 85}, {705, 85}}},
    };
    // Seconds into the screen's life: which dots show, and the logo's and the name's scale
    // (each pulse reaches its first scale at 0.5 s of its second and its second at 1 s).
    struct Moment {
        float at;
        bool dots[3];
        float logo, name;
    };
    // A logo scale of 0 means that the pulse is not checked at that moment, just the dots.
    const Moment kMoments[] = {
        {0.5f, {true, true, true}, 1.3f, 0.9f},   {0.80f, {true, false, false}, 0, 0},
        {0.95f, {true, true, false}, 0, 0},       {1.0f, {true, true, false}, 1.2f, 0.8f},
        {1.10f, {true, true, true}, 0, 0},        {1.40f, {false, false, false}, 0, 0},
        {1.5f, {true, false, false}, 1.3f, 0.9f}, {2.0f, {true, true, true}, 1.2f, 0.8f},
    };
    for (const Variant& v : kVariants) {
        SCOPED_TRACE(v.caption.picture);
        Frame f;
        LEVEL = v.level;
        f.h.runScene(LoadingScreen::createScene());
        const Layer* screen = f.h.scene()->getLayer();
        // Expects exactly one node with the picture and returns null if there is none. The caller
        // then stops with its own ASSERT, which cannot be used inside a lambda that returns a
        // value.
        auto only = [screen](const char* picture) {
            const auto found = testing_support::Harness::withPicture(screen, picture);
            EXPECT_EQ(found.size(), 1u) << picture;
            return found.empty() ? nullptr : found.front();
        };
        for (const Sprite& s : kFixed) {
            const Node* n = only(s.picture);
            ASSERT_NE(n, nullptr);
            EXPECT_EQ(n->getPosition(), s.at) << s.picture;
        }
        const Node* caption = only(v.caption.picture);
        ASSERT_NE(caption, nullptr);
        EXPECT_EQ(caption->getPosition(), v.caption.at);
        EXPECT_FLOAT_EQ(caption->getScale(), v.caption.scale);
        const auto dots = testing_support::Harness::withPicture(screen, "Loading_LoadingDot.png");
        ASSERT_EQ(dots.size(), 3u);
        for (size_t k = 0; k < 3; ++k) EXPECT_EQ(dots[k]->getPosition(), v.dots[k]) << k;

        const Node* logo = only("Loading_Logo.png");
        const Node* name = only("Loading_Name.png");
        float now = 0;
        for (const Moment& m : kMoments) {
            // Moves on by whole frames at 60 per second, from the last moment to this one.
            // Rounding matters: 0.95 - 0.80 in floats times 60 comes out just below 9, and cutting
            // it off would lose a frame.
            f.h.frames(static_cast<int>(std::lround((m.at - now) * 60)));
            now = m.at;
            for (size_t k = 0; k < 3; ++k)
                EXPECT_EQ(dots[k]->isVisible(), m.dots[k]) << "dot " << k + 1 << " at " << m.at;
            if (m.logo == 0) continue;
            EXPECT_NEAR(logo->getScale(), m.logo, 0.001f) << "logo at " << m.at;
            EXPECT_NEAR(name->getScale(), m.name, 0.001f) << "name at " << m.at;
        }
    }
}

// With no scene to open, the loading screen stays up well past its 3 s wait, and LEVEL is left as
// it was.
TEST(LoadingScreen, LevelWithoutSceneStaysShowing) {
    for (int level : {1, 11}) {
        Frame f;
        LEVEL = level;
        f.h.runScene(LoadingScreen::createScene());
        f.h.step(5);
        EXPECT_NE(f.h.layer<LoadingScreen>(), nullptr) << level;
        EXPECT_EQ(LEVEL, level);
    }
}

namespace {
// Stands in for a GPU front end: the pictures it was given to upload.
struct Uploads : engine::TextureUploader {
    std::vector<std::string> names;
    Uploads() { TextureCache::setUploader(this); }
    ~Uploads() override { TextureCache::setUploader(nullptr); }
    void upload(const engine::Texture& t) override { names.push_back(t.name()); }
    void release(uint64_t) override {}
};
}  // namespace

TEST(LoadingScreen, ARoomWaitsForItsPackWithThePicturesLoadedAhead) {
    Frame f;
    Uploads gpu;
    setRoute(2, &markerScene);
    LEVEL = 2;
    bool gymHere = false;
    // Answers through a reference to gymHere, so the test can let the pack arrive later. The
    // callback is removed at the end, before that variable dies.
    AssetPacks::setReadiness([&](const std::string& pack) { return pack != "gym" || gymHere; });
    f.h.runScene(LoadingScreen::createScene());
    f.h.step(6);
    EXPECT_NE(f.h.layer<LoadingScreen>(), nullptr);
    EXPECT_TRUE(f.java->calls.empty());   // no advertisement before the room can open
    // Background, logo, name, caption and dot: the three dots share one entry. None of the room's
    // pictures is loaded while its pack is absent.
    EXPECT_EQ(TextureCache::size(), 5u);  // only the loading screen's own pictures

    gymHere = true;
    // The 3 s wait has long passed, so the room opens soon after the pack arrives instead of
    // waiting again.
    f.h.step(0.3f);
    EXPECT_TRUE(f.onMarker());
    EXPECT_FALSE(f.java->calls.empty());
    // The room's pictures are uploaded before its first frame and stay with it.
    f.h.step(1);
    // The marker scene draws none of these, so the scene's share in each count comes from the
    // pictures handed over to it.
    for (const char* picture : {"Gym_BG.png", "BathRoom_Broom.png", "handPointer.png"}) {
        EXPECT_NE(std::find(gpu.names.begin(), gpu.names.end(), picture), gpu.names.end())
            << picture;
        EXPECT_EQ(TextureCache::get(picture).use_count(), 3) << picture;  // cache, scene, here
    }
    AssetPacks::setReadiness(nullptr);
    setRoute(2, nullptr);
}

namespace {
class LevelsMarker : public Layer {};
std::unique_ptr<Scene> levelsScene() {
    return makeScene<LevelsMarker>();
}
}  // namespace

// A room chosen on the level selection before its pack is in: the loading screen's dots, no
// advertisement and no missing picture, then the room once the pack has come, or the level
// selection again after Back.
TEST(LoadingScreen, ARouteToARoomWhosePackIsLoadingWaitsOnTheDots) {
    for (const bool back : {false, true}) {
        SCOPED_TRACE(back ? "Back while waiting" : "the pack arrives");
        Frame f;
        setRoute(3, &markerScene);
        setRoute(10, &levelsScene);
        LEVEL = 3;
        bool gardenHere = false;
        std::vector<std::string> wanted;
        AssetPacks::setReadiness(
            [&](const std::string& pack) { return pack != "garden" || gardenHere; },
            [&](const std::string& pack) { wanted.push_back(pack); });
        f.h.runScene(Scene::create());
        LoadingScreen::openWhenReady(3, 0.5f);
        f.h.step(6);
        EXPECT_NE(std::find(wanted.begin(), wanted.end(), "garden"), wanted.end())
            << "the loader hears which pack to fetch next";
        ASSERT_NE(f.h.layer<LoadingScreen>(), nullptr);
        EXPECT_TRUE(f.hasPicture("Loading_LoadTxt.png")) << "no advertisement is announced";
        EXPECT_TRUE(f.hasPicture("Loading_LoadingDot.png"));
        EXPECT_TRUE(AssetPacks::awaiting()) << "the autoplay player's stuck clock waits too";
        if (back) {
            f.h.back();
            f.h.step(0.6f);
            EXPECT_NE(f.h.layer<LevelsMarker>(), nullptr);
            gardenHere = true;
            f.h.step(1);
            EXPECT_NE(f.h.layer<LevelsMarker>(), nullptr) << "the room does not follow";
        } else {
            gardenHere = true;
            f.h.step(0.3f);
            EXPECT_TRUE(f.onMarker());
        }
        EXPECT_FALSE(AssetPacks::awaiting());
        EXPECT_TRUE(f.java->calls.empty());
        EXPECT_EQ(LEVEL, 3);
        EXPECT_EQ(f.h.logCount("\terror\t"), 0u);
        AssetPacks::setReadiness(nullptr);
        setRoute(3, nullptr);
        setRoute(10, nullptr);
    }
}
