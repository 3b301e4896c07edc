#include <gtest/gtest.h>

#include "ArmedRoom.h"
#include "FreshGame.h"
#include "Harness.h"
#include "state/GameState.h"
#include "toolkit/SpriteHelper.h"
#include "toolkit/ToolPanelRoom.h"

using namespace engine;
using namespace toolkit_test;
using testing_support::Harness;

namespace {

// Each family refuses a table whose rows do not find one another or leave out what their
// kind works, and a row of a kind it does not work.
constexpr TaskRow kTwiceFour[] = {{.step = 4, .item = Sponge, .targets = Smudges},
                                  {.step = 4, .kind = TaskKind::Tap, .item = Lamp}};
constexpr TaskRow kToNowhere[] = {{.step = 4, .item = Sponge, .targets = Smudges, .next = 5}};
constexpr TaskRow kPlaceOntoNothing[] = {{.step = 1, .kind = TaskKind::Place, .item = Vase}};
constexpr TaskRow kArmedCarry[] = {{.step = 1, .kind = TaskKind::Carry, .item = Vase}};
constexpr TaskRow kPanelPlace[] = {{.kind = TaskKind::Place, .item = Vase, .onto = Shelf}};
constexpr TaskRow kPanelCleanWithoutDirt[] = {{.item = Sponge}};
static_assert(!TimerArmedRoom::rowsAreWhole(kTwiceFour) &&
              !TimerArmedRoom::rowsAreWhole(kToNowhere) &&
              !TimerArmedRoom::rowsAreWhole(kPlaceOntoNothing) &&
              !TimerArmedRoom::rowsAreWhole(kArmedCarry));
static_assert(!ToolPanelRoom::rowsAreWhole(kPanelPlace) &&
              !ToolPanelRoom::rowsAreWhole(kPanelCleanWithoutDirt));

template <class R = ArmedRoom>
struct Armed {
    Harness h;
    R* room = nullptr;

    Armed() {
        testing_support::freshGame();
        IPhone5 = true;
        h.runScene(R::createScene());
        room = h.layer<R>();
    }
    ~Armed() { resetGameState(); }

    Sprite& item(int i) const { return room->item(i); }
    Sprite* smudge(size_t k) const { return room->group(Smudges)[k]; }
    const RepairPopup& wall() const { return room->popup(WallRepair); }
    Node* hint() const { return room->getChildByTag(SpriteHelper::kHandTag); }
    // Where the finger puts the probe between the two smudges.
    Vec2 overSmudges() const {
        return (smudge(0)->getPosition() + smudge(1)->getPosition()) * 0.5f - kProbeAbove;
    }
    void wipe() {
        h.down(room, item(Sponge).getPosition());
        h.rub(room, overSmudges(), 123);
        h.up(room, overSmudges());
        h.step(1.55f);
    }
    void putVase() {
        h.down(room, kVaseHome);
        h.move(room, item(Shelf).getPosition());
        h.up(room, item(Shelf).getPosition());
        h.step(0.75f);
    }
};

}  // namespace

TEST(TimerArmed, StepsFollowTheirNumbersToTheLevelsEnd) {
    Armed a;
    a.h.step(1.05f);
    EXPECT_EQ(a.room->taskStep, Wipe);
    a.wipe();
    EXPECT_EQ(a.room->taskStep, PutVase);
    EXPECT_EQ(a.item(Vase).getOpacity(), kArmed);
    a.putVase();
    EXPECT_EQ(a.item(Vase).getPosition(), kOnTheShelf) << "it stays where it lands";
    EXPECT_EQ(a.room->taskStep, TapLamp);
    a.h.tap(a.room, a.item(Lamp).getPosition());
    EXPECT_EQ(a.room->taskStep, OpenWall);
    a.h.step(0.55f);
    EXPECT_EQ(a.room->tapTarget->getPosition(), kOverTheCrack) << "moved as the step arms";
    a.h.tap(a.room, kOverTheCrack);
    a.h.step(1.05f);
    EXPECT_FLOAT_EQ(a.room->popup(WallRepair).layer->getScale(), 1.0f);
    for (size_t k = 0; k < a.wall().pieces.size(); ++k) {
        a.h.drag(a.room, a.wall().pieces[k]->getPosition(), a.wall().slots[k]->getPosition(), 20);
        a.h.step(1.1f);
    }
    EXPECT_FALSE(a.item(Crack).isVisible());
    a.h.step(2.1f);
    EXPECT_EQ(a.room->nextLevelButton->getPosition(), Vec2(1050, 680));
    EXPECT_EQ(a.h.logCount("\terror\t"), 0u);
}

TEST(TimerArmed, OnlyTheArmedItemAnswersAndAPickTakesOneOff) {
    Armed a;
    a.h.step(0.5f);
    a.h.down(a.room, a.item(Sponge).getPosition());
    EXPECT_FALSE(a.room->toolPicked[0]) << "locked until the first AllTouchSet";
    a.h.up(a.room, a.item(Sponge).getPosition());
    a.h.step(0.55f);
    EXPECT_EQ(a.item(Sponge).getOpacity(), kArmed);
    EXPECT_EQ(a.item(Vase).getOpacity(), kOpaque);
    a.h.tap(a.room, kVaseHome);
    EXPECT_FALSE(a.room->toolPicked[1]) << "not its step";
    a.h.down(a.room, kSpongeRest);
    EXPECT_EQ(a.item(Sponge).getOpacity(), kArmed - 1);
    EXPECT_TRUE(a.room->isBusy);
    EXPECT_EQ(a.hint(), nullptr);
    a.h.rub(a.room, a.overSmudges(), 10);
    EXPECT_TRUE(a.h.audio().isLooping("HV_TowelSnd.mp3"));
    a.h.up(a.room, a.overSmudges());
    EXPECT_FALSE(a.h.audio().isLooping("HV_TowelSnd.mp3"));
    a.h.step(0.65f);
    EXPECT_EQ(a.item(Sponge).getPosition(), kSpongeRest) << "home again";
    EXPECT_EQ(a.item(Sponge).getOpacity(), kArmed - 1);
    a.h.step(0.1f);
    EXPECT_EQ(a.item(Sponge).getOpacity(), kArmed) << "armed again 0.7 s after the release";
    EXPECT_EQ(a.room->taskStep, Wipe);
    EXPECT_EQ(a.smudge(0)->getOpacity(), 235) << "the smudge keeps its fade";
}

TEST(TimerArmed, OverlappedSmudgesFadeTogetherAndAreClearedNotHidden) {
    Armed a;
    a.h.step(1.05f);
    a.h.down(a.room, kSpongeRest);
    a.h.rub(a.room, a.overSmudges(), 122);
    EXPECT_EQ(a.smudge(0)->getOpacity(), 11);
    EXPECT_EQ(a.smudge(1)->getOpacity(), 11);
    a.h.rub(a.room, a.overSmudges(), 1);
    for (size_t k = 0; k < 2; ++k) {
        EXPECT_EQ(a.smudge(k)->getOpacity(), 0);
        EXPECT_TRUE(a.smudge(k)->isVisible());
    }
    EXPECT_EQ(Harness::withPicture(a.room, "Particle_Star.png").size(), 2u) << "a burst each";
    EXPECT_FALSE(a.h.audio().isLooping("HV_TowelSnd.mp3"));
    EXPECT_EQ(a.room->taskCounter, 0);
    EXPECT_EQ(a.room->taskStep, PutVase);
    a.h.up(a.room, a.overSmudges());
    a.h.step(1.1f);
    EXPECT_EQ(a.item(Sponge).getPosition(), kSpongeRest - Vec2(500, 0)) << "slid out left";
}

TEST(TimerArmed, OwnMembersReplaceOnlyTheirPartsOfAStep) {
    Armed a;
    a.h.step(1.05f);
    a.wipe();
    a.putVase();
    ASSERT_EQ(a.room->taskStep, TapLamp);
    EXPECT_EQ(a.item(Lamp).getOpacity(), kArmed) << "armed by the room's member";
    ASSERT_NE(a.hint(), nullptr);
    EXPECT_EQ(a.hint()->getPosition(), a.item(Lamp).getPosition()) << "the row's own pulse";
    a.h.tap(a.room, {100, 600});
    EXPECT_EQ(a.room->lampTaps, 0);
    a.h.tap(a.room, a.item(Lamp).getPosition());
    EXPECT_EQ(a.room->lampTaps, 1);
    EXPECT_EQ(a.item(Lamp).pictureName(), "Lamp_Use.png");
}

TEST(TimerArmed, StepsNamingWhatTheRoomNeverMadeRunNone) {
    Armed<RoomWithoutLamp> a;
    EXPECT_EQ(a.h.logCount("step 9 names a thing the room never made"), 1u);
    a.h.step(1.5f);
    EXPECT_EQ(a.room->taskStep, 0);
    EXPECT_EQ(a.hint(), nullptr);
    a.h.tap(a.room, kSpongeRest);
    a.h.step(1);
    EXPECT_EQ(a.item(Sponge).getOpacity(), kOpaque);
}
