#include <gtest/gtest.h>

#include "PinnedTasks.h"
#include "RepairRoomPlayer.h"
#include "rooms/bathroom/BathRoom.h"

using namespace engine;

using Bath = rooms_test::BathPlayer;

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
        EXPECT_EQ(b.itemOf(c.task).getPosition(), c.home) << "task " << c.task + 1;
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
    Sprite* bin = &b.itemOf(BathRoom::GarbageIntoBin);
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
    Sprite* can = &b.itemOf(BathRoom::SprayRoom);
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
    EXPECT_EQ(b.itemOf(BathRoom::RubWithTowel).getPosition(), Vec2(1040, 150));
}

// One task made of two taps, the watch first and then the mirror, with a single tap zone that
// moves from one to the other.
TEST(BathRoom, WatchThenMirrorWhereverTheTapFallsInTheZone) {
    Bath b;
    b.playUntil(BathRoom::SetWatchAndMirror);
    EXPECT_EQ(b.room->tapTarget->getPosition(), b.room->watch->getPosition());
    Rect zone = b.room->tapTarget->getBoundingBox();
    // Two units inside the lower corner; the mirror is later tapped at the opposite corner, so
    // between them the taps show that the zone's whole box answers and not just its middle.
    b.tap({zone.minX() + 2, zone.minY() + 2});
    EXPECT_EQ(b.room->watch->pictureName(), "BathRoom_Watch2.png");
    EXPECT_EQ(b.room->mirror->pictureName(), "BathRoom_Mirror1.png");
    // The zone moves on at once although the room stays locked, so the early tap below does hit
    // the zone and is refused by the lock alone.
    EXPECT_EQ(b.room->tapTarget->getPosition(), b.room->mirror->getPosition());
    // Locked for a second: a quick second tap changes nothing.
    b.h.step(0.5f);
    b.tap(b.room->mirror->getPosition());
    EXPECT_EQ(b.room->mirror->pictureName(), "BathRoom_Mirror1.png");
    ASSERT_TRUE(b.waitArmed());
    // The box was read as a value before the zone moved, so it has to be read again.
    zone = b.room->tapTarget->getBoundingBox();
    b.tap({zone.maxX() - 2, zone.maxY() - 2});
    EXPECT_EQ(b.room->mirror->pictureName(), "BathRoom_Mirror2.png");
    EXPECT_TRUE(b.room->taskDone[BathRoom::SetWatchAndMirror]);
    EXPECT_EQ(b.room->taskCounter, 0);
    // Already waiting where the next task, opening the toilet's close-up, expects its tap.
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
    EXPECT_EQ(b.room->itemOrNull(BathRoom::ToiletCloseUp)->getScale(), 0);
    EXPECT_EQ(b.slot(task, 2)->getOpacity(), 0);
    b.tap({535, 325});
    EXPECT_TRUE(b.room->taskDone[BathRoom::OpenTubCloseUp]);
}

// The slots lie close together: a piece over a neighbour's slot often touches its own too.
TEST(BathRoom, APieceOnAnotherPiecesSlotStaysInTheHand) {
    Bath b;
    for (const int task : {BathRoom::MendToilet, BathRoom::MendTub}) {
        b.playUntil(task);
        const size_t t = static_cast<size_t>(task);
        const std::vector<std::string> snapped = b.wrongDrops(
            b.room->pieces(b.puzzle(task)),
            [&] { return b.room->toolPicked[t] && !b.room->taskDone[t]; }, [&] { b.waitArmed(); });
        EXPECT_EQ(snapped, std::vector<std::string>{}) << "task " << task + 1;
        b.solve(task);
    }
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
    EXPECT_EQ(b.room->nextLevelButton->getPosition(), kParking);
    EXPECT_EQ(b.room->itemOrNull(BathRoom::TubCloseUp)->getScale(), 0);
    b.h.step(0.3f);
    EXPECT_EQ(b.room->nextLevelButton->getPosition(), Vec2(1070, 680));
    EXPECT_EQ(b.room->nextLevelButton->getTag(), 1);
    b.h.step(0.05f);
    EXPECT_LT(b.room->nextLevelButton->getScale(), 1.0f) << "pulses";
    EXPECT_TRUE(b.room->isBusy);
}

// The bathroom's cleaning values, typed in here rather than read from the room, played through the
// hints.
TEST(BathRoom, PlaysAsItsTablesSay) {
    using namespace rooms_test;
    const std::vector<Spot> towelStains = numbered(
        "BathRoom_TowelDust", 1,
        {{812, 258}, {812, 437}, {530, 352}, {196, 434}, {-23, 355}, {546, 326}, {942, 337}});
    // The bath's dust has a name outside the numbered series, so it is put in front by hand and
    // the six numbered ones follow, seven in all.
    std::vector<Spot> dust = {{"BathRoom_BathDust.png", {667, 633}}};
    for (const Spot& s :
         numbered("BathRoom_Dust", 1,
                  {{774, 156}, {283, 695}, {934, 403}, {434, 504}, {948, 653}, {40, 606}}))
        dust.push_back(s);
    // The tub's brush is the bathroom's own.
    TaskPin tubBrush = panel::rubbing({"BathRoom_Brush.png", panel::kRest}, {0, -50}, {0, -100},
                                      same("BathRoom_BathTubDust.png", {{497, 355}, {-45, 285}}),
                                      "BathRoom_WritingSnd.mp3");
    // The order of this list is the order of play. The spray takes only the seventh towel stain as
    // its target, and the towel right after it takes all seven.
    std::vector<TaskPin> tasks = {
        panel::broom(same("BathRoom_Leaf.png", {{199, 141}, {989, 236}, {532, 100}})),
        panel::wallBrush({{"BathRoom_WallDust.png", {984, 624}},
                          {"BathRoom_WDust1.png", {-10, 576}},
                          {"BathRoom_WDust2.png", {482, 359}}}),
        panel::uprightBrush(dust),
        panel::dustpan(panel::kRest, numbered("BathRoom_Garbage", 0,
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
                                               {368, 236}})),
        panel::netRemover(same(
            "BathRoom_SpiderNet.png",
            {{951, 698}, {588, 554}, {446, 650}, {216, 553}, {17, 504}, {942, 496}, {658, 208}})),
        panel::sprayCan(towelStains[6]),
        panel::towel(towelStains),
        tubBrush,
        panel::wiper(numbered("BathRoom_WiperDust", 1,
                              {{1004, 211},
                               {515, 106},
                               {1035, 60},
                               {814, 181},
                               {698, 86},
                               {356, 200},
                               {663, 197},
                               {534, 198}})),
    };
    // The repairs: the watch, the mirror, then a close-up of four pieces for the toilet and
    // one for the tub; the fourth piece closes the close-up 1 s after it lands.
    const std::vector<std::vector<TaskPin>> repairs = {
        {tapOn({460, 665}, 1.0f), tapOn({940, 585}, 1.0f), tapOn({-35, 220}, 1.5f)},
        puzzle("BathRoom_ToiletPzl", {{-14, 201}, {19, 193}, {14, 242}, {71, 207}}, 3.0f),
        {tapOn({535, 325}, 1.5f)},
        puzzle("BathRoom_TubPzl", {{483, 372}, {453, 403}, {510, 376}, {515, 441}}, kNoHint),
    };
    // Repairs differ in length, from one tap to four pieces, and are flattened here because play
    // takes a single list.
    for (const std::vector<TaskPin>& step : repairs)
        tasks.insert(tasks.end(), step.begin(), step.end());
    PinnedTasks<BathRoom> g;
    // The first hint is caught before any touch and handed on to play, which starts from it.
    const HintSeen first = g.watchHint();
    g.expectWait(first.after, 1.5f, "the first hint");
    g.play(tasks, first);
    EXPECT_NE(g.on({"UI_NextLevel.png", {1070, 680}}), nullptr) << "the level is not over";
}
