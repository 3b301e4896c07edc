#include <gtest/gtest.h>

#include "PinnedTasks.h"
#include "RepairRoomPlayer.h"
#include "frame/LoadingScreen.h"
#include "frame/Router.h"
#include "menus/LevelScreen.h"
#include "rooms/bathroom/BathRoom.h"
#include "rooms/kitchen/Kitchen.h"

using namespace engine;

namespace {

struct Bath : rooms_test::RepairRoomPlayer<BathRoom> {
    Bath() { shotPrefix = "bath_"; }
    Sprite* piece(int task, int k) const { return room->piece(puzzle(task), k); }
    Sprite* slot(int task, int k) const { return room->slot(puzzle(task), k); }
};

}  // namespace

TEST(BathRoom, FollowingTheHintsFinishesTheLevel) {
    Bath b;
    b.h.step(1.6f);
    b.screenshot("start");
    EXPECT_FLOAT_EQ(b.room->getScaleX(), 0.8f);
    EXPECT_EQ(b.toolOf(BathRoom::SweepLeaves)->getPosition(), Vec2(1040, 150));
    ASSERT_NE(b.hint(), nullptr);
    b.playUntil(BathRoom::MopFloor);
    // Half-way through the floor, the mop on a stain.
    b.pickTool(BathRoom::MopFloor);
    Sprite* stain = b.targets(BathRoom::MopFloor)[1];
    b.h.rub(b.room, b.fingerOver(BathRoom::MopFloor, stain), 60);
    b.screenshot("midway");
    b.up(b.fingerOver(BathRoom::MopFloor, stain));
    b.h.step(0.6f);
    b.playUntil(BathRoom::MendToilet);
    EXPECT_EQ(b.room->watch->pictureName(), "BathRoom_Watch2.png");
    EXPECT_EQ(b.room->mirror->pictureName(), "BathRoom_Mirror2.png");
    EXPECT_FLOAT_EQ(b.room->tool(BathRoom::ToiletCloseUp)->getScale(), 1.0f);
    b.playUntil(BathRoom::MendTub);
    EXPECT_FALSE(b.room->toiletCrack->isVisible());
    EXPECT_EQ(b.room->tool(BathRoom::ToiletCloseUp)->getScale(), 0);
    b.solve(BathRoom::MendTub);
    b.h.step(0.6f);
    b.screenshot("tub_mended");
    b.h.step(2.8f);
    EXPECT_EQ(b.room->currentTask(), BathRoom::kTaskCount);
    EXPECT_FALSE(b.room->tubCrack->isVisible());
    EXPECT_FALSE(b.room->tubCut->isVisible());
    EXPECT_EQ(b.room->nextLevelButton->getPosition(), Vec2(1070, 680));
    EXPECT_EQ(b.celebrations<Node>(), 1);
    b.screenshot("done");
    EXPECT_EQ(b.errors(), "");

    // Done: only the buttons answer now, and the next one leads to the kitchen.
    b.tap(b.room->tapTarget->getPosition());
    b.tap({1040, 150});
    EXPECT_TRUE(b.room->isBusy);
    LSCENENO = 2;
    b.down(b.room->nextLevelButton->getPosition());
    EXPECT_EQ(LEVEL, 8);
    EXPECT_EQ(LSCENENO, 2);
    EXPECT_EQ(b.room->nextLevelButton->getOpacity(), 254);
    b.h.step(3.6f);
    EXPECT_NE(b.h.layer<Kitchen>(), nullptr);
}

TEST(BathRoom, ReleasedToolsGoHomeAndDirtKeepsItsFade) {
    Bath b;
    b.h.step(1.6f);
    struct Case {
        int task;
        Vec2 home;
    };
    // The wall brush comes in higher than the other tools and goes back there.
    for (const Case& c :
         {Case{BathRoom::SweepLeaves, {1040, 150}}, Case{BathRoom::ScrubWall, {1040, 200}}}) {
        b.playUntil(c.task);
        Sprite* dirt = b.targets(c.task)[0];
        b.pickTool(c.task);
        b.h.rub(b.room, b.fingerOver(c.task, dirt), 40);
        ASSERT_TRUE(b.looping(b.row(c.task).sound));
        b.up(b.fingerOver(c.task, dirt));
        b.up(b.fingerOver(c.task, dirt));  // a second end in the same lock sends nothing
        EXPECT_FALSE(b.looping(b.row(c.task).sound));
        EXPECT_EQ(dirt->getOpacity(), 175);
        b.h.step(0.5f);
        EXPECT_EQ(b.toolOf(c.task)->getPosition(), c.home) << "task " << c.task + 1;
        EXPECT_FALSE(b.room->isBusy);
        EXPECT_NE(b.hint(), nullptr);
        b.pickTool(c.task);
        b.h.rub(b.room, b.fingerOver(c.task, dirt), 85);
        EXPECT_FALSE(dirt->isVisible()) << "carried on from 175";
        b.up(b.fingerOver(c.task, dirt));
        b.h.step(0.6f);
    }
}

TEST(BathRoom, GarbageOverlapTakesHigherItemAndMissedDropGoesBack) {
    Bath b;
    b.playUntil(BathRoom::GarbageIntoBin);
    const std::vector<Sprite*>& garbage = b.targets(BathRoom::GarbageIntoBin);
    Sprite* bin = b.toolOf(BathRoom::GarbageIntoBin);
    EXPECT_EQ(bin->getPosition(), Vec2(1040, 150));
    EXPECT_EQ(b.room->tapTarget->getPosition(), Vec2(1035, 195));
    const Vec2 overlap{358, 260};
    ASSERT_TRUE(garbage[6]->getBoundingBox().containsPoint(overlap));
    ASSERT_TRUE(garbage[10]->getBoundingBox().containsPoint(overlap));
    b.down(overlap);
    EXPECT_EQ(garbage[10]->getPosition(), overlap);
    EXPECT_EQ(garbage[6]->getPosition(), Vec2(348, 283));
    EXPECT_EQ(bin->pictureName(), "BathRoom_DustUse2.png");
    EXPECT_EQ(bin->getTag(), 10);
    EXPECT_EQ(garbage[10]->getLocalZOrder(), 2);
    b.move({600, 500});
    b.up({600, 500});
    EXPECT_EQ(bin->pictureName(), "BathRoom_DustUse1.png");
    b.h.step(0.55f);
    EXPECT_EQ(garbage[10]->getPosition(), Vec2(368, 236));
    EXPECT_EQ(garbage[10]->getLocalZOrder(), 0);
    EXPECT_EQ(garbage[10]->getOpacity(), 255);
    EXPECT_EQ(b.room->taskCounter, 0);
}

TEST(BathRoom, SprayRunsItsRoundWhateverTheFingerDoes) {
    Bath b;
    b.playUntil(BathRoom::SprayRoom);
    Sprite* can = b.toolOf(BathRoom::SprayRoom);
    Sprite* trigger = b.targets(BathRoom::SprayRoom)[6];
    EXPECT_EQ(trigger->getPosition(), Vec2(942, 337));
    b.pickTool(BathRoom::SprayRoom);
    b.move(b.fingerOver(BathRoom::SprayRoom, trigger));
    EXPECT_TRUE(b.room->taskDone[BathRoom::SprayRoom]);
    b.up(b.fingerOver(BathRoom::SprayRoom, trigger));
    for (const Vec2 stop : {Vec2{1010, 310}, Vec2{625, 290}, Vec2{50, 165}}) {
        b.h.step(0.5f);
        EXPECT_EQ(can->getPosition(), stop) << "not sent home";
        b.h.step(1.0f);
    }
    b.h.step(0.5f);
    EXPECT_EQ(can->getPosition(), Vec2(1040, 150));
    EXPECT_EQ(b.played("BathRoom_SpraySnd.mp3"), 3u);
    EXPECT_TRUE(trigger->isVisible());
    EXPECT_EQ(trigger->getOpacity(), 255) << "the spray cleans nothing";
    ASSERT_TRUE(b.waitArmed());
    EXPECT_EQ(b.room->currentTask(), BathRoom::RubWithTowel);
    EXPECT_EQ(b.toolOf(BathRoom::RubWithTowel)->getPosition(), Vec2(1040, 150));
}

TEST(BathRoom, WatchThenMirrorWhereverTheTapFallsInTheZone) {
    Bath b;
    b.playUntil(BathRoom::SetWatchAndMirror);
    EXPECT_EQ(b.room->tapTarget->getPosition(), b.room->watch->getPosition());
    Rect zone = b.room->tapTarget->getBoundingBox();
    b.tap({zone.minX() + 2, zone.minY() + 2});
    EXPECT_EQ(b.room->watch->pictureName(), "BathRoom_Watch2.png");
    EXPECT_EQ(b.room->mirror->pictureName(), "BathRoom_Mirror1.png");
    EXPECT_EQ(b.room->tapTarget->getPosition(), b.room->mirror->getPosition());
    // Locked for a second: a quick second tap changes nothing.
    b.h.step(0.5f);
    b.tap(b.room->mirror->getPosition());
    EXPECT_EQ(b.room->mirror->pictureName(), "BathRoom_Mirror1.png");
    ASSERT_TRUE(b.waitArmed());
    zone = b.room->tapTarget->getBoundingBox();
    b.tap({zone.maxX() - 2, zone.maxY() - 2});
    EXPECT_EQ(b.room->mirror->pictureName(), "BathRoom_Mirror2.png");
    EXPECT_TRUE(b.room->taskDone[BathRoom::SetWatchAndMirror]);
    EXPECT_EQ(b.room->taskCounter, 0);
    EXPECT_EQ(b.room->tapTarget->getPosition(), Vec2(-35, 220));
}

TEST(BathRoom, PiecesSnapOnlyToTheirOwnSlotAndCountOnce) {
    Bath b;
    b.playUntil(BathRoom::MendToilet);
    const int task = BathRoom::MendToilet;
    Sprite* first = b.piece(task, 1);
    ASSERT_FLOAT_EQ(first->getScale(), 1.0f);
    // Piece 1 over slot 4: no snap, and released it slides back.
    b.down(first->getPosition());
    b.move(b.slot(task, 4)->getPosition());
    EXPECT_FALSE(b.room->taskDone[task]);
    b.up(b.slot(task, 4)->getPosition());
    b.h.step(0.55f);
    EXPECT_EQ(first->getPosition(), Vec2(315, 75));
    EXPECT_TRUE(first->isVisible());
    ASSERT_TRUE(b.waitArmed());
    const size_t putDowns = b.played("BathRoom_PutDown.mp3");
    b.placePiece(b.puzzle(task), 1);
    EXPECT_TRUE(b.room->taskDone[task]) << "locked while it settles";
    EXPECT_EQ(b.played("BathRoom_PutDown.mp3"), putDowns + 1);
    b.h.step(0.55f);
    EXPECT_FALSE(first->isVisible());
    EXPECT_TRUE(b.slot(task, 1)->isVisible());
    ASSERT_TRUE(b.waitArmed());
    EXPECT_FALSE(b.room->taskDone[task]);
    // Where a placed piece was, nothing is left to pick.
    b.down(Vec2{315, 75});
    EXPECT_FALSE(b.room->toolPicked[task]);
    b.up(Vec2{315, 75});
    for (int k = 2; k <= 4; ++k) {
        ASSERT_TRUE(b.waitArmed());
        b.placePiece(b.puzzle(task), k);
    }
    EXPECT_EQ(b.room->taskCounter, 3) << "the fourth is still settling";
    b.h.step(1.55f);
    EXPECT_FALSE(b.room->toiletCrack->isVisible());
    EXPECT_EQ(b.room->tapTarget->getPosition(), Vec2(535, 325));
    EXPECT_EQ(b.room->taskCounter, 0);
    ASSERT_TRUE(b.waitArmed());
    EXPECT_EQ(b.room->tool(BathRoom::ToiletCloseUp)->getScale(), 0);
    EXPECT_EQ(b.slot(task, 2)->getOpacity(), 0);
    b.tap({535, 325});
    EXPECT_TRUE(b.room->taskDone[BathRoom::OpenTubCloseUp]);
}

TEST(BathRoom, NextLevelButtonComesAfterTheTubCloseUpShrinks) {
    Bath b;
    b.playUntil(BathRoom::MendTub);
    for (int k = 1; k <= 3; ++k) {
        ASSERT_TRUE(b.waitArmed());
        b.placePiece(b.puzzle(BathRoom::MendTub), k);
    }
    ASSERT_TRUE(b.waitArmed());
    b.placePiece(b.puzzle(BathRoom::MendTub), 4);
    b.h.step(0.5f);  // the piece reaches its slot
    b.h.step(2.6f);
    EXPECT_EQ(b.room->nextLevelButton->getPosition(), Room::kParking);
    EXPECT_EQ(b.room->tool(BathRoom::TubCloseUp)->getScale(), 0);
    b.h.step(0.3f);
    EXPECT_EQ(b.room->nextLevelButton->getPosition(), Vec2(1070, 680));
    EXPECT_EQ(b.room->nextLevelButton->getTag(), 1);
    b.h.step(0.05f);
    EXPECT_LT(b.room->nextLevelButton->getScale(), 1.0f) << "pulses";
    EXPECT_TRUE(b.room->isBusy);
}

// The bathroom's cleaning values as its description gives them, played through the hints.
TEST(BathRoom, PlaysAsItsTablesSay) {
    using rooms_test::numbered;
    using rooms_test::PinKind;
    using rooms_test::same;
    const char* const kBroom = "BathRoom_BroomSnd.mp3";
    const std::vector<rooms_test::Spot> towelStains = numbered(
        "BathRoom_TowelDust", 1,
        {{812, 258}, {812, 437}, {530, 352}, {196, 434}, {-23, 355}, {546, 326}, {942, 337}});
    std::vector<rooms_test::Spot> dust = {{"BathRoom_BathDust.png", {667, 633}}};
    for (const rooms_test::Spot& s :
         numbered("BathRoom_Dust", 1,
                  {{774, 156}, {283, 695}, {934, 403}, {434, 504}, {948, 653}, {40, 606}}))
        dust.push_back(s);
    const std::vector<rooms_test::TaskPin> tasks = {
        {.tool = {"BathRoom_Broom.png", {1040, 150}},
         .toolOffset = {0, -75},
         .probeOffset = {0, -150},
         .targets = same("BathRoom_Leaf.png", {{199, 141}, {989, 236}, {532, 100}}),
         .loop = kBroom,
         .releaseRearm = 0.5f,
         .nextHint = 2.0f},
        {.tool = {"BathRoom_WallBrush.png", {1040, 200}},
         .toolOffset = {25, -50},
         .probeOffset = {20, -125},
         .targets = {{"BathRoom_WallDust.png", {984, 624}},
                     {"BathRoom_WDust1.png", {-10, 576}},
                     {"BathRoom_WDust2.png", {482, 359}}},
         .loop = kBroom,
         .releaseRearm = 0.5f,
         .nextHint = 2.0f},
        {.tool = {"BathRoom_BrushU.png", {1040, 150}},
         .toolOffset = {0, 25},
         .probeOffset = {0, 50},
         .targets = dust,
         .loop = kBroom,
         .releaseRearm = 0.5f,
         .nextHint = 2.0f},
        {.kind = PinKind::Carry,
         .tool = {"BathRoom_DustUse1.png", {1040, 150}},
         .targets = numbered("BathRoom_Garbage", 0,
                             {{859, 132},
                              {822, 62},
                              {647, 99},
                              {774, 293},
                              {486, 226},
                              {207, 269},
                              {348, 283},
                              {384, 99},
                              {192, 77},
                              {139, 301},
                              {368, 236}}),
         .nextHint = 2.0f,
         .dropZone = {1035, 195},
         .landing = {1035, 190},
         .dropSound = "BathRoom_PutDown.mp3",
         .nextItem = 1.25f},
        {.tool = {"BathRoom_NetRemover.png", {1040, 150}},
         .toolOffset = {-30, 60},
         .probeOffset = {-45, 85},
         .targets = same(
             "BathRoom_SpiderNet.png",
             {{951, 698}, {588, 554}, {446, 650}, {216, 553}, {17, 504}, {942, 496}, {658, 208}}),
         .loop = kBroom,
         .releaseRearm = 0.5f,
         .nextHint = 2.0f},
        // Three sprays of 0.5 s and 1 s each, home, then the hand-over.
        {.kind = PinKind::Spray,
         .tool = {"BathRoom_SpayUse.png", {1040, 150}},
         .probeOffset = {-25, 50},
         .targets = {towelStains[6]},
         .nextHint = 6.5f},
        {.tool = {"BathRoom_Towel.png", {1040, 150}},
         .targets = towelStains,
         .loop = "BathRoom_TowelRubSnd.mp3",
         .releaseRearm = 0.5f,
         .nextHint = 2.0f},
        {.tool = {"BathRoom_Brush.png", {1040, 150}},
         .toolOffset = {0, -50},
         .probeOffset = {0, -100},
         .targets = same("BathRoom_BathTubDust.png", {{497, 355}, {-45, 285}}),
         .loop = "BathRoom_WritingSnd.mp3",
         .releaseRearm = 0.5f,
         .nextHint = 2.0f},
        {.tool = {"BathRoom_Wiper.png", {1040, 150}},
         .toolOffset = {-50, -100},
         .probeOffset = {-50, -200},
         .targets = numbered("BathRoom_WiperDust", 1,
                             {{1004, 211},
                              {515, 106},
                              {1035, 60},
                              {814, 181},
                              {698, 86},
                              {356, 200},
                              {663, 197},
                              {534, 198}}),
         .loop = "BathRoom_MopSnd.mp3",
         .releaseRearm = 0.5f,
         .nextHint = 2.0f},
    };
    rooms_test::PinnedTasks<BathRoom> g;
    const rooms_test::HintSeen first = g.watchHint();
    g.expectWait(first.after, 1.5f, "the first hint");
    const rooms_test::HintSeen watch = g.play(tasks, first);
    EXPECT_FALSE(watch.moving) << "a pulse on the watch";
    g.expectNear(watch.from, {460, 665}, "the watch's hint", rooms_test::kHintSlack);
}
