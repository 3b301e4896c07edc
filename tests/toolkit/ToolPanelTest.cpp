#include <gtest/gtest.h>

#include <cmath>

#include "Harness.h"
#include "TestRoom.h"
#include "state/GameState.h"
#include "toolkit/SpriteHelper.h"

using namespace engine;
using namespace toolkit_test;
using testing_support::Harness;

namespace {

// A dirt table must give every group once, whatever the order it makes them in.
constexpr GroupPlacements kJunkFirst[] = {{Junk, kJunk}, {Spots, kSpots}};
constexpr GroupPlacements kSpotsTwice[] = {{Spots, kSpots}, {Spots, kJunk}};
constexpr GroupPlacements kPastTheEnd[] = {{Spots, kSpots}, {Junk + 1, kJunk}};
// Checked at compile time. The same table passes for two groups and fails for three, since group 2
// is never given.
static_assert(eachGroupOnce(kJunkFirst, 2) && !eachGroupOnce(kJunkFirst, 3) &&
              !eachGroupOnce(kSpotsTwice, 2) && !eachGroupOnce(kPastTheEnd, 2));

// A close-up's repair in a room with no puzzles: a task it cannot work.
constexpr TaskRow kRepairWithoutPuzzle[] = {kTasks[0], {.kind = TaskKind::Repair}};
class RoomWithoutPuzzles : public ToolPanelRoom {
  public:
    RoomWithoutPuzzles()
        : ToolPanelRoom({.level = 2, .background = "Gym_BG.png"}, kRepairWithoutPuzzle) {}
    static std::unique_ptr<Scene> createScene() { return makeScene<RoomWithoutPuzzles>(); }

  protected:
    void buildLayout() override {
        addGroup(Spots, kSpots);
        addItem(Brush, {"BathRoom_Broom.png", kParking, 1, 5});
    }
};

// The finger point that puts the brush's probe on a spot.
Vec2 over(const Sprite* s) {
    // Subtracting the offset adds 150 to y: a spot at (300, 300) needs the finger at (300, 450).
    return s->getPosition() - kProbeBelow;
}

// A moving hint somewhere on its way from `from` to `to`.
bool onTheWay(const Node* hand, Vec2 from, Vec2 to) {
    const Vec2 at = hand->getPosition();
    // The two partial distances add up to the whole only on the line between the ends. From (200,
    // 200) to (400, 200), a hand at (300, 200) gives 0, while (300, 250) gives about 24 and fails.
    return std::abs(at.distance(from) + at.distance(to) - from.distance(to)) < 1;
}

struct Panel {
    Harness h;
    TestRoom* room = nullptr;

    Panel() {
        // The reset must come before the wide flag is set, and the flag before the scene is
        // created, because the room takes its edge positions from it.
        resetGameState();
        IPhone5 = true;
        h.runScene(TestRoom::createScene());
        room = h.layer<TestRoom>();
    }
    ~Panel() { resetGameState(); }

    Sprite* brush() const { return room->itemOrNull(Brush); }
    Sprite* bin() const { return room->itemOrNull(Bin); }
    Sprite* spot(int i) const { return room->group(Spots)[static_cast<size_t>(i)]; }
    Sprite* junk(int i) const { return room->group(Junk)[static_cast<size_t>(i)]; }
    Node* hint() const { return room->getChildByTag(SpriteHelper::kHandTag); }
    void pickBrush() { h.down(room, brush()->getPosition()); }
    bool looping() const { return h.audio().isLooping("BathRoom_BroomSnd.mp3"); }
    // Brushes every spot away and lets the hand-over run to the next hint.
    void finishSweep() {
        pickBrush();
        h.rub(room, over(spot(0)), 125);
        h.rub(room, over(spot(2)), 125);
        h.up(room, over(spot(2)));
        h.step(2.1f);
    }
};

}  // namespace

TEST(ToolPanel, TouchBeforeFirstSetAllTouchDoesNothing) {
    Panel p;
    p.h.step(1.2f);
    // Comes before the room unlocks, so the whole gesture is lost: the tool is not picked and the
    // spot does not fade. The finger is lifted before the unlock, and a fresh press is what picks
    // the brush.
    p.h.down(p.room, kBrushRest);
    p.h.move(p.room, over(p.spot(2)));
    EXPECT_FALSE(p.room->toolPicked[Sweep]);
    p.h.up(p.room, over(p.spot(2)));
    EXPECT_TRUE(p.room->endHandled);
    EXPECT_TRUE(p.room->isBusy);
    EXPECT_EQ(p.spot(2)->getOpacity(), 255);
    p.h.step(0.3f);
    EXPECT_FALSE(p.room->isBusy);
    EXPECT_FALSE(p.room->endHandled);
    ASSERT_NE(p.hint(), nullptr);
    EXPECT_TRUE(onTheWay(p.hint(), p.brush()->getPosition(), p.spot(0)->getPosition()));
    p.pickBrush();
    EXPECT_TRUE(p.room->toolPicked[Sweep]);
    EXPECT_EQ(p.hint(), nullptr);
}

TEST(ToolPanel, TargetHidesOnItsHundredTwentyFifthMove) {
    Panel p;
    p.h.step(1.5f);
    p.pickBrush();
    EXPECT_FALSE(p.looping()) << "the sound starts on contact with dirt, not on the pick";
    // Each move takes 2 off the opacity: 255 - 2 * 124 = 7. The next move hides the spot and
    // counts it.
    p.h.rub(p.room, over(p.spot(2)), 124);
    EXPECT_TRUE(p.looping());
    EXPECT_EQ(p.spot(2)->getOpacity(), 7);
    EXPECT_TRUE(p.spot(2)->isVisible());
    EXPECT_EQ(p.brush()->getPosition(), over(p.spot(2)) + Vec2(0, -75));
    p.h.rub(p.room, over(p.spot(2)), 1);
    EXPECT_FALSE(p.spot(2)->isVisible());
    EXPECT_EQ(p.room->taskCounter, 1);
    EXPECT_FALSE(p.room->taskDone[Sweep]);
    EXPECT_EQ(Harness::withPicture(p.room, "Particle_Star.png").size(), 1u) << "one burst";
    // The last two sounds are one of a pair picked at random, then one whose name starts with
    // ExpVacNo; rfind with position 0 is a prefix test.
    const std::vector<std::string> played = p.h.audio().played();
    EXPECT_TRUE(played[played.size() - 2] == "PSnd1.mp3" ||
                played[played.size() - 2] == "PSnd2.mp3");
    EXPECT_EQ(played.back().rfind("ExpVacNo", 0), 0u);
    p.h.rub(p.room, over(p.spot(2)), 10);
    EXPECT_EQ(p.room->taskCounter, 1) << "a hidden target is skipped";
}

TEST(ToolPanel, OverlappedTargetsFadeTogetherAndLastOneHandsOver) {
    Panel p;
    p.h.step(1.5f);
    p.pickBrush();
    // Between the two overlapping spots: the probe covers both.
    const Vec2 between = (over(p.spot(0)) + over(p.spot(1))) * 0.5f;
    p.h.rub(p.room, between, 50);
    EXPECT_EQ(p.spot(0)->getOpacity(), 155);
    EXPECT_EQ(p.spot(1)->getOpacity(), 155);
    EXPECT_EQ(p.spot(2)->getOpacity(), 255);
    // 50 moves left both at 155; 75 more make 125, so both vanish together and count as two.
    p.h.rub(p.room, between, 75);
    EXPECT_EQ(p.room->taskCounter, 2);
    p.h.rub(p.room, over(p.spot(2)), 125);
    EXPECT_TRUE(p.room->taskDone[Sweep]);
    // The third spot ends the task, and the counter goes back to 0 for the next one.
    EXPECT_EQ(p.room->taskCounter, 0);
    EXPECT_FALSE(p.looping());
    p.h.up(p.room, over(p.spot(2)));
    EXPECT_TRUE(p.room->isBusy) << "a finished task is not sent home";
    // The hand-over has two stages: within 0.5 s the brush reaches its finish point and the tap
    // target moves to the drop zone, then the brush leaves while the bin slides in.
    p.h.step(0.5f);
    EXPECT_EQ(p.brush()->getPosition(), kBrushFinish);
    EXPECT_EQ(p.room->tapTarget->getPosition(), kDropZone);
    EXPECT_EQ(p.bin()->getPosition().x, 1620) << "the bin waits at the right edge";
    p.h.step(1.5f);
    EXPECT_EQ(p.brush()->getPosition(), Vec2(1620, 200)) << "gone to the right";
    EXPECT_EQ(p.bin()->getPosition(), kBinRest);
    EXPECT_NE(p.hint(), nullptr);
    EXPECT_FALSE(p.room->isBusy);
    p.h.step();
    EXPECT_TRUE(onTheWay(p.hint(), p.junk(0)->getPosition(), p.bin()->getPosition()));
}

TEST(ToolPanel, ReleaseMidTaskSendsToolHomeAndHintReturns) {
    Panel p;
    p.h.step(1.5f);
    p.pickBrush();
    p.h.rub(p.room, over(p.spot(2)), 10);
    ASSERT_TRUE(p.looping());
    p.h.up(p.room, over(p.spot(2)));
    EXPECT_FALSE(p.looping()) << "stopped at once";
    EXPECT_FALSE(p.room->toolPicked[Sweep]);
    EXPECT_EQ(p.spot(2)->getOpacity(), 235) << "the spot keeps its fade";
    // The way home takes half a second: still under way at 0.45 s, and at rest with the hint back
    // and the room unlocked at 0.5 s.
    p.h.step(0.45f);
    EXPECT_EQ(p.hint(), nullptr);
    EXPECT_NE(p.brush()->getPosition(), kBrushRest);
    p.h.step(0.05f);
    EXPECT_EQ(p.brush()->getPosition(), kBrushRest);
    EXPECT_NE(p.hint(), nullptr);
    EXPECT_FALSE(p.room->isBusy);
    // The next drag carries on from where the spot was left.
    p.pickBrush();
    // 115 moves are enough because the 10 before the release still count: 125 in all.
    p.h.rub(p.room, over(p.spot(2)), 115);
    EXPECT_FALSE(p.spot(2)->isVisible());
}

TEST(ToolPanel, CarryPicksHigherItemAndFlightIsNotSentBack) {
    Panel p;
    p.h.step(1.5f);
    p.finishSweep();
    ASSERT_EQ(p.room->currentTask(), Carry);
    const Vec2 lower = p.junk(0)->getPosition(), upper = p.junk(1)->getPosition();
    const Vec2 overlap = (lower + upper) * 0.5f;
    // Both items lie under this point, and the one created later wins and jumps to the finger.
    p.h.down(p.room, overlap);
    EXPECT_EQ(p.junk(1)->getPosition(), overlap);
    EXPECT_EQ(p.junk(0)->getPosition(), lower);
    EXPECT_EQ(p.bin()->pictureName(), "BathRoom_DustUse2.png");
    EXPECT_EQ(p.junk(1)->getLocalZOrder(), 2);
    // Entering the drop zone is enough; the drop does not wait for the finger to lift.
    p.h.move(p.room, kDropZone);
    EXPECT_TRUE(p.room->taskDone[Carry]);
    EXPECT_EQ(p.junk(1)->getOpacity(), 254);
    EXPECT_EQ(p.h.audio().played().back(), "BathRoom_PutDown.mp3");
    // The finger goes on moving and lifts while the item flies: it is not pulled back.
    p.h.move(p.room, {300, 300});
    EXPECT_NE(p.junk(1)->getPosition(), Vec2(300, 300));
    p.h.up(p.room, {300, 300});
    p.h.down(p.room, lower);
    EXPECT_EQ(p.junk(0)->getPosition(), lower) << "no second pick during the flight";
    p.h.up(p.room, lower);
    // The flight is over. The done flag, set during the flight, is cleared again because one item
    // is still left.
    p.h.step(0.5f);
    EXPECT_FALSE(p.junk(1)->isVisible());
    EXPECT_EQ(p.bin()->pictureName(), "BathRoom_DustUse1.png");
    EXPECT_FALSE(p.room->taskDone[Carry]);
    EXPECT_FALSE(p.room->toolPicked[Carry]);
    p.h.step(0.75f);
    ASSERT_FALSE(p.room->isBusy);
    // The dropped item is out of play: the overlap now picks the other one.
    p.h.down(p.room, overlap);
    EXPECT_EQ(p.junk(0)->getPosition(), overlap);
    p.h.move(p.room, kDropZone);
    p.h.up(p.room, kDropZone);
    // With no item left the flag stays set and the counter is back at 0, ready for the tap task.
    p.h.step(0.5f);
    EXPECT_TRUE(p.room->taskDone[Carry]) << "the last drop leaves the task done";
    EXPECT_EQ(p.room->taskCounter, 0);
    p.h.step(1.5f);
    EXPECT_EQ(p.bin()->getPositionX(), 1620);
    EXPECT_EQ(p.hint()->getPosition(), p.room->tapTarget->getPosition()) << "the tap's pulse";
}

TEST(ToolPanel, ItemDroppedOutsideGlidesBack) {
    Panel p;
    p.h.step(1.5f);
    p.finishSweep();
    const Vec2 origin = p.junk(0)->getPosition();
    // Grabbed 30 left of its centre, so the check on dragOrigin shows that the item's own place is
    // kept, not the finger's.
    p.h.down(p.room, origin - Vec2(30, 0));
    p.h.move(p.room, {700, 600});
    p.h.up(p.room, {700, 600});
    EXPECT_EQ(p.bin()->pictureName(), "BathRoom_DustUse1.png");
    EXPECT_EQ(p.room->dragOrigin, origin);
    p.h.step(0.5f);
    EXPECT_EQ(p.junk(0)->getPosition(), origin);
    EXPECT_EQ(p.junk(0)->getLocalZOrder(), 0);
    EXPECT_EQ(p.junk(0)->getOpacity(), 255);
    EXPECT_FALSE(p.room->isBusy);
}

TEST(ToolPanel, LastTaskCompletesLevelAndRoomStaysLocked) {
    Panel p;
    p.h.step(1.5f);
    p.finishSweep();
    // Item 1 goes first because it wins where the two overlap; a press on item 0 could pick it
    // instead.
    for (int i : {1, 0}) {
        p.h.down(p.room, p.junk(i)->getPosition());
        p.h.move(p.room, kDropZone);
        p.h.up(p.room, kDropZone);
        p.h.step(2.1f);
    }
    ASSERT_EQ(p.room->currentTask(), Tap);
    // A tap away from the target must not reach onTap.
    p.h.tap(p.room, {300, 300});
    EXPECT_EQ(p.room->taps, 0);
    p.h.tap(p.room, p.room->tapTarget->getPosition());
    EXPECT_EQ(p.room->taps, 1);
    EXPECT_EQ(p.hint(), nullptr);
    p.h.step(0.6f);
    EXPECT_EQ(p.room->nextLevelButton->getPosition(), Vec2(1070, 680));
    // The level is over, so a second tap on the target must do nothing, and even 3 s later the
    // room has not unlocked or shown a hint.
    p.h.tap(p.room, p.room->tapTarget->getPosition());
    p.h.step(3);
    EXPECT_TRUE(p.room->isBusy);
    EXPECT_EQ(p.room->taps, 1);
    EXPECT_EQ(p.hint(), nullptr);
}

TEST(ToolPanel, TasksNamingWhatTheRoomCannotWorkRunNone) {
    Harness h;
    resetGameState();
    IPhone5 = true;
    h.runScene(RoomWithoutPuzzles::createScene());
    auto* room = h.layer<RoomWithoutPuzzles>();
    EXPECT_EQ(h.logCount("task 1 names a thing the room never made"), 1u);
    h.step(2.5f);
    EXPECT_EQ(room->itemOrNull(Brush)->getPosition(), kParking) << "no tool comes in";
    EXPECT_EQ(room->getChildByTag(SpriteHelper::kHandTag), nullptr);
    EXPECT_FALSE(room->isBusy);
    h.down(room, kBrushRest);
    EXPECT_FALSE(room->toolPicked[Sweep]);
    resetGameState();
}
