#include <gtest/gtest.h>

#include "FakeJavaBridge.h"
#include "FreshGame.h"
#include "Harness.h"
#include "engine/bridge/JavaBridge.h"
#include "engine/fx/ParticleSystem.h"
#include "frame/LoadingScreen.h"
#include "rooms/bathroom/BathRoom.h"
#include "rooms/bedroom/BedroomView.h"
#include "rooms/garden/Garden.h"
#include "rooms/gym/Gym.h"
#include "rooms/hall/HallView.h"
#include "rooms/kitchen/Kitchen.h"
#include "rooms/laundry/WashingMachineView.h"
#include "rooms/swimming/Swimming.h"
#include "state/GameState.h"
#include "toolkit/Room.h"
#include "toolkit/SpriteHelper.h"

using namespace engine;
using testing_support::FakeJavaBridge;
using testing_support::Harness;

namespace {

// The setups the rooms of levels 2 to 9 give their frame.
constexpr RoomSetup kRoomSetups[] = {
    Gym::kSetup,         Garden::kSetup,   Swimming::kSetup, HallView::kSetup,
    BedroomView::kSetup, BathRoom::kSetup, Kitchen::kSetup,  WashingMachineView::kSetup,
};

// A room's frame alone: its own setup, no layout, no task rules; it counts its re-arms.
class FrameRoom : public Room {
  public:
    explicit FrameRoom(int level) : Room(kRoomSetups[static_cast<size_t>(level - 2)], {}) {}
    int rearms = 0;
    int touches = 0;

  protected:
    void buildLayout() override { SH.GetSprite(this, 1, "Gym_Light.png", {512, 725}); }
    void rearm() override { ++rearms; }
    void touchBegan(Vec2) override { ++touches; }
    void touchMoved(Vec2) override {}
    void touchEnded(Vec2) override {}
    bool isGone(const Sprite*) const override { return false; }
};

struct Frame {
    Harness h;
    FakeJavaBridge* java = nullptr;
    int scenesShown = 0;
    FrameRoom* room = nullptr;

    explicit Frame(int level = 2, bool wide = true) {
        testing_support::freshGame();
        IPhone5 = wide;
        auto fake = std::make_unique<FakeJavaBridge>();
        java = fake.get();
        JavaBridge::install(std::move(fake));
        auto scene = Scene::create();
        auto layer = std::make_unique<FrameRoom>(level);
        EXPECT_TRUE(layer->init());
        room = scene->addChild(std::move(layer));
        h.runScene(std::move(scene));
        Director::instance().setSceneObserver([this](Scene&) { ++scenesShown; });
    }
    ~Frame() {
        JavaBridge::install(nullptr);
        resetGameState();
    }
    size_t played(const std::string& sound) const {
        size_t n = 0;
        for (const std::string& s : h.audio().played()) n += s == sound;
        return n;
    }
    void tapCentre(const Node* n) { h.tap(room, n->getBoundingBox().center()); }
};

}  // namespace

TEST(RoomFrame, EachRoomsButtonsBannerAndCreationOrder) {
    struct Case {
        int level;
        int shift;  // of the top buttons
        bool hidesBanner;
        int nextLevel;
        int pageAfterNext;  // LSCENENO after the next-level button (it starts at 2)
        bool hitBoxesFirst;
        float tapTargetScale;
    };
    const Case cases[] = {
        {2, 120, true, 10, 1, true, 3},  {3, 120, false, 10, 1, true, 3},
        {4, 120, false, 10, 1, true, 3}, {5, 100, true, 6, 2, false, 2},
        {6, 100, true, 7, 2, false, 2},  {7, 120, true, 8, 2, true, 3},
        {8, 120, true, 9, 2, true, 3},   {9, 120, true, 10, 1, false, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        Frame f(c.level);
        EXPECT_FLOAT_EQ(f.room->getScaleX(), 0.8f);
        EXPECT_FLOAT_EQ(f.room->getScaleY(), 1.0f);
        EXPECT_EQ(f.room->levelButton->getPosition(), Vec2(70.0f - c.shift, 680));
        // Only the tool-panel frame sets the globals.
        EXPECT_EQ(BtnPosI5, c.hitBoxesFirst ? 120 : 0);
        const size_t probeIndex = c.hitBoxesFirst ? 0 : 2;
        EXPECT_EQ(f.room->getChildAt(probeIndex), f.room->collisionProbe);
        // Behind the background, or (timer-armed rooms) invisible.
        for (const Sprite* box : {f.room->collisionProbe, f.room->tapTarget}) {
            EXPECT_EQ(box->getLocalZOrder(), c.hitBoxesFirst ? -100 : 0);
            EXPECT_EQ(box->isVisible(), c.hitBoxesFirst);
        }
        EXPECT_FLOAT_EQ(f.room->tapTarget->getScale(), c.tapTargetScale);
        EXPECT_EQ(f.room->setup().level, c.level);
        EXPECT_EQ(f.room->getChildAt(c.hitBoxesFirst ? 2 : 0), f.room->background);
        EXPECT_EQ(f.room->background->getPosition(), Vec2(512, 384));

        f.h.step(0.45f);
        EXPECT_EQ(f.java->count("HideBanner"), 0u);
        f.h.step(0.1f);
        EXPECT_EQ(f.java->count("HideBanner"), c.hidesBanner ? 1u : 0u);

        f.room->runLevelComplete();
        f.h.step(0.5f);
        EXPECT_EQ(f.room->nextLevelButton->getPosition(), Vec2(950.0f + c.shift, 680));
        LSCENENO = 2;
        f.tapCentre(f.room->nextLevelButton);
        EXPECT_EQ(LEVEL, c.nextLevel);
        EXPECT_EQ(LSCENENO, c.pageAfterNext);
        f.h.step();
        EXPECT_NE(f.h.layer<LoadingScreen>(), nullptr);
    }
}

TEST(RoomFrame, NarrowScreenKeepsScaleAndShiftsNothing) {
    for (int level : {2, 5}) {
        Frame f(level, false);
        EXPECT_FLOAT_EQ(f.room->getScaleX(), 1.0f) << level;
        EXPECT_EQ(f.room->levelButton->getPosition(), Vec2(70, 680)) << level;
        EXPECT_EQ(BtnPosI5 + ToolPosI5 + f.room->btnShift, 0) << level;
    }
}

TEST(RoomFrame, DoubleTapOnLevelButtonChangesSceneOnce) {
    Frame f(7);
    LSCENENO = 2;
    Sprite* button = f.room->levelButton;
    // Worked out once and tapped with a null node, so both taps hit the same screen point whatever
    // happens to the button in between.
    const Vec2 onScreen = f.room->convertToWorldSpace(button->getPosition());
    f.h.tap(nullptr, onScreen);
    f.h.tap(nullptr, onScreen);
    EXPECT_EQ(button->getOpacity(), 254);
    EXPECT_EQ(f.played("ButtonTapSFX.mp3"), 1u);
    EXPECT_EQ(f.room->touches, 0) << "a button tap goes no further";
    EXPECT_EQ(LEVEL, 10);
    EXPECT_EQ(LSCENENO, 1);
    f.h.step(0.2f);
    f.h.tap(nullptr, onScreen);  // ignored: the fade is running
    f.h.step(4);
    EXPECT_EQ(f.scenesShown, 2) << "the loading screen, then the level selection's route";
}

TEST(RoomFrame, NextLevelButtonIsOutOfReachBeforeCompletion) {
    Frame f(2);
    f.h.step(2);
    // 1070 is 950 plus the wide shift of 120. As the button is not there yet, the tap falls
    // through to the room, which counts one touch.
    f.h.tap(f.room, {1070, 680});  // where it will stand
    EXPECT_EQ(LEVEL, 0);
    EXPECT_EQ(f.played("ButtonTapSFX.mp3"), 0u);
    EXPECT_EQ(f.room->touches, 1);
    f.h.step(1);
    EXPECT_EQ(f.scenesShown, 0);
}

TEST(RoomFrame, BackKeyStopsSoundsAndReturnsToFirstPage) {
    Frame f(6);
    LSCENENO = 2;
    // A key other than back must change nothing, so LEVEL stays 0 and no sound is stopped.
    Director::instance().queueKeyReleased(5);
    f.h.step();
    EXPECT_EQ(LEVEL, 0);
    EXPECT_EQ(f.h.logCount("stopall"), 0u);
    const unsigned id = f.h.audio().playEffect("BathRoom_MopSnd.mp3", true, 1, 0, 1);
    f.h.back();
    EXPECT_EQ(LEVEL, 10);
    EXPECT_EQ(LSCENENO, 1);
    // Effect ids start at 1, hence the id - 1 to index the list.
    EXPECT_FALSE(f.h.audio().effects()[id - 1].playing);
    f.h.step();
    EXPECT_NE(f.h.layer<LoadingScreen>(), nullptr);
}

TEST(RoomFrame, RearmTimerRestartsInsteadOfDoubling) {
    Frame f(2);
    f.h.step(1.5f);
    ASSERT_EQ(f.room->rearms, 1) << "the first re-arm 1.5 s after creation";
    // The first request would fire after 1.0 s. It is replaced at 0.5 s, so nothing has happened
    // at 1.1 s, and the single re-arm comes at 1.5 s, before the check at 1.6 s. The last 3 s show
    // that the replaced request does not fire late and that the timer does not repeat.
    f.room->scheduleRearm(1.0f);
    f.h.step(0.5f);
    f.room->scheduleRearm(1.0f);  // pending: restarts with the new delay
    f.h.step(0.6f);
    EXPECT_EQ(f.room->rearms, 1);
    f.h.step(0.5f);
    EXPECT_EQ(f.room->rearms, 2);
    f.h.step(3);
    EXPECT_EQ(f.room->rearms, 2);
}

TEST(RoomFrame, LevelCompleteRevealsTheButtonOnceAndCelebrates) {
    Frame f(2);
    f.room->runLevelComplete();
    f.room->runLevelComplete();
    size_t celebrations = 0;
    for (size_t i = 0; i < f.room->getChildrenCount(); ++i)
        if (auto* ps = dynamic_cast<ParticleSystem*>(f.room->getChildAt(i))) {
            ++celebrations;
            EXPECT_EQ(ps->getLocalZOrder(), 500);
            EXPECT_EQ(ps->getPosition(), Vec2(512, 384));
        }
    EXPECT_EQ(celebrations, 1u);
    EXPECT_EQ(f.room->nextLevelButton->getTag(), 1);
    f.h.step(0.45f);
    EXPECT_EQ(f.room->nextLevelButton->getPosition(), kParking);
    f.h.step(0.1f);
    EXPECT_EQ(f.room->nextLevelButton->getPosition(), Vec2(1070, 680));
    f.h.step(0.05f);
    EXPECT_LT(f.room->nextLevelButton->getScale(), 1.0f) << "pulsing";
    EXPECT_EQ(f.h.logCount("\terror\t"), 0u);
}
