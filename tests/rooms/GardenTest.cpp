#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "GardenPlayer.h"
#include "PinnedTasks.h"

using namespace engine;
using rooms_test::GardenPlayer;

namespace {

// A moving hint somewhere on its way from `from` to `to`.
bool onTheWay(const Node* hand, Vec2 from, Vec2 to) {
    // A hint that is not on screen counts as a failed check instead of a null dereference.
    if (!hand) return false;
    const Vec2 at = hand->getPosition();
    // The two partial distances add up to the full one only on the straight line between the ends,
    // so this accepts a thin band around it. For a way of 100, a hand 5 off the middle gives about
    // 100.5 and passes, while 10 off gives about 102 and fails. The band also keeps out points
    // beyond either end by more than half a unit.
    return std::abs(at.distance(from) + at.distance(to) - from.distance(to)) < 1;
}

}  // namespace

TEST(Garden, CleaningToolsComeOneByOneAndLeaveTheTapZoneOnThePot) {
    GardenPlayer g;
    g.h.step(1.6f);
    g.screenshot("start");
    EXPECT_FLOAT_EQ(g.garden->getScaleX(), 0.8f);
    Sprite* broom = &g.itemOf(Garden::SweepLeaves);
    EXPECT_EQ(broom->getPosition(), Vec2(1040, 150));
    g.h.step(0.3f);
    EXPECT_TRUE(
        onTheWay(g.hint(), broom->getPosition(), g.targets(Garden::SweepLeaves)[0]->getPosition()));

    g.play(Garden::SweepLeaves);
    EXPECT_EQ(g.garden->tapTarget->getPosition(), Vec2(1035, 195));
    EXPECT_EQ(g.itemOf(Garden::GarbageIntoDustpan).getPosition(), Vec2(1040, 200))
        << "the dustpan rests higher than the other tools";
    EXPECT_EQ(broom->getPositionX(), 1620);

    g.play(Garden::GarbageIntoDustpan);
    for (const Sprite* item : g.targets(Garden::GarbageIntoDustpan)) {
        EXPECT_FALSE(item->isVisible());
        EXPECT_EQ(item->getOpacity(), 254);
    }
    EXPECT_EQ(g.itemOf(Garden::GarbageIntoDustpan).getPositionX(), 1620);
    EXPECT_EQ(g.itemOf(Garden::RemoveNets).getPosition(), Vec2(1040, 150));

    g.play(Garden::RemoveNets);
    EXPECT_EQ(g.itemOf(Garden::MopDirt).getPosition(), Vec2(1040, 150));
    g.play(Garden::MopDirt);
    EXPECT_EQ(g.garden->currentTask(), Garden::TapPotAndBowl);
    EXPECT_EQ(g.garden->tapTarget->getPosition(), Vec2(726, 377)) << "on the fallen pot";
    EXPECT_EQ(g.itemOf(Garden::MopDirt).getPositionX(), 1620);
    EXPECT_EQ(g.errors(), "");
}

TEST(Garden, BroomHintSkipsSweptLeaves) {
    GardenPlayer g;
    g.waitUntilArmed();
    const std::vector<Sprite*>& leaves = g.targets(Garden::SweepLeaves);
    g.pickTool(Garden::SweepLeaves);
    g.h.rub(g.garden, g.fingerOver(Garden::SweepLeaves, leaves[0]), 125);
    EXPECT_FALSE(leaves[0]->isVisible());
    EXPECT_TRUE(g.looping("BathRoom_BroomSnd.mp3"));
    g.up({500, 400});
    EXPECT_FALSE(g.looping("BathRoom_BroomSnd.mp3"));
    g.h.step(0.6f);
    Sprite* broom = &g.itemOf(Garden::SweepLeaves);
    EXPECT_EQ(broom->getPosition(), Vec2(1040, 150));
    g.h.step(0.2f);
    EXPECT_TRUE(onTheWay(g.hint(), broom->getPosition(), leaves[1]->getPosition()));
}

TEST(Garden, GarbageOutsideTheDustpanGlidesBackAndDroppedItemsStayOut) {
    GardenPlayer g;
    g.playUntil(Garden::GarbageIntoDustpan);
    Sprite* ball = g.targets(Garden::GarbageIntoDustpan)[0];
    Sprite* dustpan = &g.itemOf(Garden::GarbageIntoDustpan);
    g.down(ball->getPosition());
    EXPECT_EQ(dustpan->pictureName(), "BathRoom_DustUse2.png");
    EXPECT_EQ(ball->getLocalZOrder(), 2);
    g.move({600, 500});
    g.up({600, 500});
    EXPECT_EQ(dustpan->pictureName(), "BathRoom_DustUse1.png");
    g.h.step(0.55f);
    EXPECT_EQ(ball->getPosition(), Vec2(238, 178));
    EXPECT_EQ(ball->getLocalZOrder(), 0);
    ASSERT_TRUE(g.armed());

    g.carry(ball);
    EXPECT_EQ(g.played("BathRoom_PutDown.mp3"), 1u);
    g.waitUntilArmed();
    EXPECT_FALSE(ball->isVisible());
    // Where the dropped ball vanished nothing is left to pick, and it drops no second time.
    g.down({238, 178});
    g.move(g.garden->tapTarget->getPosition());
    g.up(g.garden->tapTarget->getPosition());
    EXPECT_TRUE(g.armed());
    EXPECT_EQ(g.garden->taskCounter, 1);
    EXPECT_EQ(g.played("BathRoom_PutDown.mp3"), 1u);
}

TEST(Garden, FirstTapSetsThePotUprightAndTheSecondOnTheBowlOpensTheCloseUp) {
    GardenPlayer g;
    g.playUntil(Garden::TapPotAndBowl);
    g.expectHint(Garden::TapPotAndBowl);
    g.tap({726, 377});
    EXPECT_EQ(g.garden->fallenPot->pictureName(), "Garden_PotU.png");
    // One task covers two taps. The first only moves the tap zone on to the bowl, and the task
    // must stay open or the second tap would have nothing to finish.
    EXPECT_FALSE(g.garden->taskDone[Garden::TapPotAndBowl]);
    EXPECT_EQ(g.garden->tapTarget->getPosition(), Vec2(327, 207)) << "over the broken bowl";
    g.h.step(1.1f);
    EXPECT_EQ(g.garden->popup->getScale(), 0);
    ASSERT_TRUE(g.armed());
    g.tap({327, 207});
    EXPECT_TRUE(g.garden->taskDone[Garden::TapPotAndBowl]);
    EXPECT_TRUE(g.garden->closeUpBowl->isVisible());
    EXPECT_EQ(g.garden->tapTarget->getPosition(), Vec2(523, 379));
    // The close-up opens in two stages: the popup reaches full size and the backdrop full opacity
    // in about 1 s, then the tray and the pieces come in during the next. The two steps add up to
    // 2.05 s, just past the 2 s that gardenRepairs gives for this tap.
    g.h.step(1.05f);
    EXPECT_FLOAT_EQ(g.garden->popup->getScale(), 1);
    EXPECT_EQ(g.garden->backdrop->getOpacity(), 255);
    EXPECT_EQ(g.played("ZoomSFX.mp3"), 1u);
    g.h.step(1);
    EXPECT_EQ(g.garden->toolTray->getPosition(), Vec2(1070, 384));
    for (const Sprite* piece : g.garden->pieces) EXPECT_EQ(piece->getScale(), 1);
    EXPECT_TRUE(g.armed());
}

TEST(Garden, BowlPiecesGoInAnyOrderAndEachFillsItsOwnPlace) {
    GardenPlayer g;
    g.playUntil(Garden::PlaceBowlPieces);
    const auto& pieces = g.garden->pieces;
    // Piece 1 moved over piece 2: the higher number is taken, the other stays.
    pieces[0]->setPosition({1071, 520});
    const Vec2 overlap{1071, 490};
    ASSERT_TRUE(pieces[0]->getBoundingBox().containsPoint(overlap));
    ASSERT_TRUE(pieces[1]->getBoundingBox().containsPoint(overlap));
    g.down(overlap);
    EXPECT_EQ(g.garden->closeUpBowl->getTag(), 2);
    EXPECT_EQ(pieces[1]->getLocalZOrder(), 5);
    EXPECT_EQ(pieces[0]->getPosition(), Vec2(1071, 520));
    // Let go away from the bowl: it glides back into the column.
    g.move({800, 600});
    g.up({800, 600});
    g.h.step(0.55f);
    EXPECT_EQ(pieces[1]->getPosition(), Vec2(1071, 470));
    EXPECT_EQ(pieces[1]->getLocalZOrder(), 3);
    pieces[0]->setPosition({1061, 587});
    g.waitUntilArmed();

    const int order[] = {3, 1, 4, 2};
    for (int k : order) {
        Sprite* piece = pieces[static_cast<size_t>(k - 1)];
        const Vec2 home = piece->getPosition();
        g.placePiece(piece);
        if (k == 1) g.screenshot("bowl_half");
        EXPECT_FALSE(piece->isVisible());
        EXPECT_EQ(piece->getOpacity(), 254);
        EXPECT_EQ(g.garden->filledPlaces[static_cast<size_t>(k - 1)]->getScale(), 1)
            << "place " << k;
        if (k == 2) break;
        // A placed piece is not there to be taken again.
        g.tap(home);
        EXPECT_TRUE(g.armed());
    }
    for (const Sprite* place : g.garden->filledPlaces) EXPECT_EQ(place->getScale(), 1);
    EXPECT_FALSE(g.garden->bowlParts[0]->isVisible());
    EXPECT_EQ(g.garden->bowlParts[3]->pictureName(), "Garden_FlowerHub.png");
    EXPECT_EQ(g.garden->popup->getScale(), 0);
    EXPECT_EQ(g.garden->backdrop->getOpacity(), 0);
    EXPECT_EQ(g.garden->currentTask(), Garden::OpenBoard);
}

TEST(Garden, HammerLetGoBeforeANailGoesHomeAndAStrikeRunsToItsEnd) {
    GardenPlayer g;
    g.playUntil(Garden::HammerBoard);
    Sprite* hammer = &g.itemOf(Garden::HammerBoard);
    g.pickTool(Garden::HammerBoard);
    EXPECT_EQ(hammer->pictureName(), "Garden_HammerU.png");
    g.move({700, 600});
    g.up({700, 600});
    g.h.step(0.55f);
    EXPECT_EQ(hammer->getPosition(), Vec2(1065, 292));
    EXPECT_EQ(hammer->pictureName(), "Garden_HammerP.png");
    g.waitUntilArmed();

    g.pickTool(Garden::HammerBoard);
    const size_t knocksBefore = g.played("ToolTapSFX.mp3");
    const Vec2 at = g.fingerOver(Garden::HammerBoard, g.garden->boardNails[0]);
    g.move(at);
    g.up(at);
    g.h.step(0.55f);
    EXPECT_EQ(hammer->getPosition(), Vec2(603, 356)) << "the strike is not sent home";
    g.h.step(3.5f);
    EXPECT_EQ(g.played("ToolTapSFX.mp3") - knocksBefore, 3u);
    EXPECT_EQ(g.garden->boardNails[0]->pictureName(), "Garden_Nail1An4.png");
    EXPECT_EQ(hammer->getPosition(), Vec2(1065, 292));
    EXPECT_EQ(g.garden->taskCounter, 2);
    EXPECT_FALSE(g.garden->taskDone[Garden::HammerBoard]);
}

TEST(Garden, PaintingTheBoardFadesThePlateWithItsNailsAndLeavesTheMendedBoard) {
    GardenPlayer g;
    g.playUntil(Garden::PaintBoard);
    Sprite* plate = &g.itemOf(Garden::LayPlate);
    // A finger on the plate's upper half, where the hand points, puts the bristles on the
    // zone over the old nails.
    EXPECT_EQ(g.garden->tapTarget->getPosition(), Vec2(564, 426));
    const Vec2 onPlate = plate->getPosition() + Vec2{17, 20};
    ASSERT_TRUE(plate->getBoundingBox().containsPoint(onPlate));
    g.pickTool(Garden::PaintBoard);
    g.h.rub(g.garden, onPlate, 40);
    EXPECT_EQ(plate->getOpacity(), 175);
    for (const Sprite* nail : g.garden->boardNails) EXPECT_EQ(nail->getOpacity(), 173);
    EXPECT_TRUE(g.looping("BathRoom_MopSnd.mp3"));
    g.up({700, 600});
    EXPECT_FALSE(g.looping("BathRoom_MopSnd.mp3"));
    g.waitUntilArmed();
    EXPECT_EQ(plate->getOpacity(), 175) << "the paint keeps what was done";

    g.paint(Garden::PaintBoard, g.garden->tapTarget, plate);
    EXPECT_FALSE(plate->isVisible());
    EXPECT_EQ(g.burstsAt({564, 426}), 1) << "the praise comes over the old nails";
    for (const Sprite* nail : g.garden->boardNails) EXPECT_FALSE(nail->isVisible());
    g.waitUntilArmed();
    EXPECT_EQ(g.garden->closeUpBoard->pictureName(), "Garden_RepairBord.png");
    EXPECT_EQ(g.garden->brokenBoard->pictureName(), "Garden_RepairBord.png");
    EXPECT_EQ(g.garden->popup->getScale(), 0);
    for (Garden::Item t : {Garden::Plucker, Garden::Hammer, Garden::PaintBrush})
        EXPECT_EQ(g.garden->itemOrNull(t)->getScale(), 0);
    EXPECT_EQ(g.garden->currentTask(), Garden::OpenBench);
}

// Only a rub over its target paints: just beside the old nails the plate keeps its colour,
// and just beside a broken end of the bench no end, slat or nail takes any paint.
TEST(Garden, PaintRubbedBesideItsTargetPaintsNothing) {
    GardenPlayer g;
    g.playUntil(Garden::PaintBoard);
    const Sprite* plate = &g.itemOf(Garden::LayPlate);
    g.pickTool(Garden::PaintBoard);
    const Vec2 besideNails = g.fingerBeside(Garden::PaintBoard, g.garden->tapTarget);
    g.h.rub(g.garden, besideNails, 130);
    EXPECT_EQ(plate->getOpacity(), 255);
    for (const Sprite* nail : g.garden->boardNails) EXPECT_EQ(nail->getOpacity(), 255);
    EXPECT_FALSE(g.looping("BathRoom_MopSnd.mp3"));
    g.up(besideNails);
    g.waitUntilArmed();

    for (int t = Garden::PaintBoard; t < Garden::PaintBench; ++t) g.play(t);
    const std::vector<Sprite*>& cuts = g.targets(Garden::PaintBench);
    g.pickTool(Garden::PaintBench);
    g.h.rub(g.garden, g.fingerBeside(Garden::PaintBench, cuts[2]), 130);
    for (size_t i = 0; i < cuts.size(); ++i) {
        EXPECT_EQ(cuts[i]->getOpacity(), 255) << "end " << i + 1;
        EXPECT_EQ(g.garden->slatSlots[i]->getOpacity(), 255) << "slat " << i + 1;
    }
    EXPECT_FALSE(g.looping("BathRoom_MopSnd.mp3"));
}

TEST(Garden, BenchNailsGoSlatBySlatAndSlatTwoHasItsOwnNails) {
    GardenPlayer g;
    g.playUntil(Garden::PutBenchNails);
    for (int b = 1; b <= Garden::kSlats; ++b) {
        for (int n = 1; n <= 2; ++n) {
            ASSERT_EQ(g.garden->benchSlat(), b);
            ASSERT_EQ(g.garden->taskCounter, n);
            const Sprite* nail =
                g.garden->benchNails[static_cast<size_t>(b - 1)][static_cast<size_t>(n - 1)];
            g.touchOnce(Garden::PutBenchNails);
            EXPECT_TRUE(nail->isVisible()) << "nail (" << b << ", " << n << ")";
        }
    }
    EXPECT_EQ(g.garden->currentTask(), Garden::HammerBench);
    EXPECT_EQ(g.itemOf(Garden::PutBenchNails).getPositionX(), 1000000) << "the box is empty";
    EXPECT_EQ(g.garden->benchSlat(), 1);
    EXPECT_EQ(g.garden->taskCounter, 1);

    g.play(Garden::HammerBench);
    EXPECT_EQ(g.garden->currentTask(), Garden::PaintBench);
    for (int b = 1; b <= Garden::kSlats; ++b)
        for (const Sprite* nail : g.garden->benchNails[static_cast<size_t>(b - 1)])
            EXPECT_EQ(nail->pictureName(), b == 2 ? "Garden_Nail2An4.png" : "Garden_Nail1An4.png");
}

TEST(Garden, BenchEndsPaintInAnyOrderAndTheCloseUpClosesAfterTheThird) {
    GardenPlayer g;
    g.playUntil(Garden::PaintBench);
    const std::vector<Sprite*>& cuts = g.targets(Garden::PaintBench);
    g.pickTool(Garden::PaintBench);
    // Twenty moves at 2 each take the end from 255 to 215, and its slat and nails go down with it
    // to 213. The other ends keep their own opacity, which is what lets them be painted in any
    // order.
    g.h.rub(g.garden, g.fingerOver(Garden::PaintBench, cuts[2]), 20);
    EXPECT_EQ(cuts[2]->getOpacity(), 215);
    EXPECT_EQ(g.garden->slatSlots[2]->getOpacity(), 213);
    for (const Sprite* nail : g.garden->benchNails[2]) EXPECT_EQ(nail->getOpacity(), 213);
    EXPECT_EQ(cuts[0]->getOpacity(), 255);
    // With the 20 moves above this makes 125, which would leave an opacity of 5. The end is hidden
    // by then, so hiding does not wait for zero.
    g.h.rub(g.garden, g.fingerOver(Garden::PaintBench, cuts[2]), 105);
    EXPECT_FALSE(cuts[2]->isVisible());
    EXPECT_FALSE(g.garden->slatSlots[2]->isVisible());
    // The finger is still down here: the loop stops because the end is finished, not because of a
    // release.
    EXPECT_FALSE(g.looping("BathRoom_MopSnd.mp3"));
    // Ends 1 and 2 lie close: the middle one alone.
    g.h.rub(g.garden, g.fingerOver(Garden::PaintBench, cuts[1]), 125);
    EXPECT_FALSE(cuts[1]->isVisible());
    // The two ends rest at y 460 and y 381, only 79 apart. Brushing the middle one must not wear
    // down its neighbour on the way.
    EXPECT_EQ(cuts[0]->getOpacity(), 255);
    EXPECT_FALSE(g.garden->taskDone[Garden::PaintBench]);
    g.up({700, 600});
    g.waitUntilArmed();
    EXPECT_FLOAT_EQ(g.garden->popup->getScale(), 1) << "one end is still broken";
    g.h.step(0.1f);
    EXPECT_TRUE(g.hint() != nullptr);

    g.pickTool(Garden::PaintBench);
    g.h.rub(g.garden, g.fingerOver(Garden::PaintBench, cuts[0]), 125);
    EXPECT_TRUE(g.garden->taskDone[Garden::PaintBench]);
    g.up({700, 600});
    // The finished bench closes in steps: the popup is gone by 2.1 s, and the button comes in
    // later, by 3.2 s in all. Checking at both moments pins the order, which a single long step
    // would miss.
    g.h.step(2.1f);
    EXPECT_EQ(g.garden->popup->getScale(), 0);
    for (const Sprite* crack : g.garden->benchCracks) EXPECT_FALSE(crack->isVisible());
    EXPECT_EQ(g.garden->nextLevelButton->getPositionX(), 1000000) << "not before 2 s more";
    g.h.step(1.1f);
    EXPECT_EQ(g.garden->nextLevelButton->getPosition(), Vec2(1070, 680));
    EXPECT_TRUE(g.garden->isBusy);
}

TEST(Garden, PliersHeldOverTheCloseUpPullTheOldNailsAndGoBack) {
    GardenPlayer g;
    g.playUntil(Garden::PullOldNails);
    EXPECT_EQ(g.garden->tapTarget->getPosition(), Vec2(564, 426)) << "on the old nails";
    Sprite* pliers = &g.itemOf(Garden::PullOldNails);
    g.pickTool(Garden::PullOldNails);
    EXPECT_EQ(pliers->pictureName(), "Garden_PluckerU.png");
    EXPECT_EQ(pliers->getLocalZOrder(), 6);
    g.move({564, 426});
    g.up({564, 426});
    g.h.step(0.55f);
    g.screenshot("pliers");
    EXPECT_EQ(pliers->getPosition(), Vec2(595, 400));
    EXPECT_EQ(pliers->getLocalZOrder(), 0);
    EXPECT_EQ(g.garden->closeUpBoard->pictureName(), "Garden_BordCrack2.png");
    EXPECT_EQ(g.garden->brokenBoard->pictureName(), "Garden_BordCrack1.png");
    g.h.step(1);
    EXPECT_EQ(pliers->getPosition(), Vec2(1080, 570));
    EXPECT_EQ(pliers->pictureName(), "Garden_PluckerP.png");
    g.waitUntilArmed();
    EXPECT_EQ(g.garden->currentTask(), Garden::LayPlate);
}

// The garden's cleaning values, typed in here rather than read from the room, played through the
// hints.
namespace {

using rooms_test::kNoHint;
using rooms_test::lettingGo;
using rooms_test::PinKind;
using rooms_test::Spot;
using rooms_test::tapOn;
using rooms_test::TaskPin;
using rooms_test::touch;

TaskPin brush(std::vector<Spot> paint, float nextHint) {
    // Board and bench are painted with the same brush from the same place, so only the spots to
    // paint and the wait for the next hint differ between the two uses.
    return {.tool = {"Gym_PaintBrush.png", {1076, 431}},
            .toolOffset = {-10, 50},
            .probeOffset = {-15, 100},
            .targets = std::move(paint),
            .loop = "BathRoom_MopSnd.mp3",
            .releaseRearm = 0.5f,
            .nextHint = nextHint};
}

// The pot, the hub puzzle, the board and the bench, as the player meets them.
std::vector<TaskPin> gardenRepairs() {
    // The list holds one entry for each touch that ends in a re-arm, not one for each task: the
    // pot and bowl take two entries, each nail one for placing and one for hammering. Rub and
    // carry tasks fit into a single entry with several targets. Moving an entry changes what is
    // played when.
    const Spot nailBox{"Garden_NailP.png", {1072, 148}};
    const Spot hammer{"Garden_HammerP.png", {1065, 292}};
    const Spot slat{"Garden_BenchWoodP1.png", {1076, 570}};
    // There in 0.5 s, three strokes of 1 s at `from`, home in 0.5 s, then `rearm`.
    auto strike = [&](Spot nail, Vec2 from, float rearm) {
        // The 4 s are 0.5 there, 3 * 1 of strokes and 0.5 home. With a rearm of 0.75 for the board
        // the run takes 4.75 s, with 1 for the bench 5 s.
        TaskPin pin = touch(hammer, std::move(nail), 4.0f + rearm, {-50, 25});
        // At 1.5 s the hammer is still in the middle of its three strokes, so it must be found at
        // `from` with its raised picture.
        pin.round = {{1.5f, {"Garden_HammerU.png", from}}};
        return pin;
    };
    const Vec2 popup{512, 384};
    // Rotated in and held there 0.5 s, then home in 0.5 s, then 0.75 s.
    TaskPin plucker =
        touch({"Garden_PluckerP.png", {1080, 570}}, {"CloseNormal.png", {564, 426}}, 2.25f);
    // 0.75 s is the middle of the hold, which lasts from 0.5 s to 1 s, so small timing differences
    // do not matter.
    plucker.round = {{0.75f, {"Garden_PluckerU.png", {595, 400}}}};
    std::vector<TaskPin> tasks = {
        tapOn({726, 377}, 1.0f),  // the fallen pot
        tapOn({327, 207}, 2.0f),  // the broken hub
        {.kind = PinKind::Carry,
         .tool = {"Gym_Popup.png", popup},
         .targets = rooms_test::numbered("Garden_FlowerHubP", 1,
                                         {{1061, 587}, {1071, 470}, {1069, 333}, {1075, 200}}),
         .releaseRearm = 0.5f,
         .nextHint = 2.5f,
         .dropZone = {523, 379},
         .landing = popup,
         .dropSound = "BathRoom_PutDown.mp3",
         .nextItem = 1.25f,
         .letGo = Spot{"Garden_FlowerHubP1.png", {1061, 587}}},
        tapOn({-5, 500}, 2.0f),  // the broken board
        lettingGo(plucker, {"Garden_PluckerP.png", {1080, 570}}, 0.5f),
        // A plate let go rests a little off where it was made.
        lettingGo(touch({"Garden_PlateP.png", {1076, 431}}, {"CloseNormal.png", {564, 426}}, 1.25f),
                  {"Garden_PlateP.png", {1075, 435}}, 0.5f),
        lettingGo(touch(nailBox, {"Garden_Nail1An1.png", {517, 354}}, 1.25f), nailBox, 0.5f),
        touch(nailBox, {"Garden_Nail1An1.png", {545, 359}}, 1.25f),
        lettingGo(strike({"Garden_Nail1An1.png", {517, 354}}, {603, 356}, 0.75f), hammer, 0.5f),
        strike({"Garden_Nail1An1.png", {545, 359}}, {633, 360}, 0.75f),
        brush({{"Garden_PlateU.png", {523, 350}}}, 2.5f),
        tapOn({951, 501}, 2.0f),  // the bench
    };
    const Vec2 slots[] = {{357, 458}, {346, 379}, {670, 489}};
    for (int k = 0; k < 3; ++k)
        tasks.push_back(
            touch(slat, {"Garden_BenchWoodU" + std::to_string(k + 1) + ".png", slots[k]}, 1.5f));
    // Three from the end is the first slat only while the slats are the last entries, so this has
    // to come before the nails are added. The slip of letting the tool go is played once for the
    // first of several equal rounds, as with the board's first nail and first hammer strike.
    tasks[tasks.size() - 3] = lettingGo(tasks[tasks.size() - 3], slat, 0.5f);
    // Listed slat by slat, two nails each, in the order the room asks for them. The middle pair
    // belongs to slat two and uses the Nail2 pictures.
    const Spot nails[] = {{"Garden_Nail1An1.png", {358, 469}}, {"Garden_Nail1An1.png", {358, 443}},
                          {"Garden_Nail2An1.png", {356, 414}}, {"Garden_Nail2An1.png", {347, 391}},
                          {"Garden_Nail1An1.png", {669, 496}}, {"Garden_Nail1An1.png", {671, 477}}};
    for (const Spot& nail : nails) tasks.push_back(touch(nailBox, nail, 1.5f));
    // All six nails are placed before the first is struck. Each strike stands 86 to the right of
    // its nail, for example (444, 469) for the one at (358, 469).
    for (const Spot& nail : nails) tasks.push_back(strike(nail, nail.at + Vec2{86, 0}, 1.0f));
    // Nothing follows the last paint, so no further hint is to be expected.
    tasks.push_back(brush(
        rooms_test::numbered("Garden_BenchCut", 1, {{358, 460}, {350, 381}, {673, 492}}), kNoHint));
    return tasks;
}

}  // namespace

TEST(Garden, PlaysAsItsTablesSay) {
    using namespace rooms_test;
    std::vector<TaskPin> tasks = {
        panel::broom({{"BathRoom_Leaf.png", {857, 193}},
                      {"BathRoom_Leaf.png", {323, 287}},
                      {"Garden_Leaf.png", {235, 101}}}),
        panel::dustpan({1040, 200}, {{"Garden_Ball.png", {238, 178}},
                                     {"Kitchen_Garbage11.png", {688, 220}},
                                     {"Kitchen_Garbage0.png", {177, 476}},
                                     {"Garden_T-Shirt.png", {33, 287}},
                                     {"Garden_Pent.png", {957, 377}},
                                     {"Kitchen_Garbage18.png", {372, 210}},
                                     {"Kitchen_Garbage22.png", {843, 506}}}),
        panel::netRemover(same("BathRoom_SpiderNet.png", {{903, 540}, {11, 489}, {275, 590}})),
        panel::wiper({{"BathRoom_WiperDust1.png", {337, 303}},
                      {"BathRoom_WiperDust2.png", {618, 304}},
                      {"BathRoom_WiperDust3.png", {686, 130}},
                      {"BathRoom_WiperDust4.png", {601, 50}},
                      {"Garden_Dirt.png", {249, 47}},
                      {"BathRoom_WiperDust6.png", {965, 382}},
                      {"BathRoom_WiperDust7.png", {873, 204}}}),
    };
    // The repairs have to follow the four cleaning entries, as the list is played from front to
    // back.
    for (TaskPin& pin : gardenRepairs()) tasks.push_back(std::move(pin));
    PinnedTasks<Garden> g;
    // The first hint comes from the opening of the room and not from a finished task, so it is
    // watched and timed on its own and then passed to play as the starting point.
    const HintSeen first = g.watchHint();
    g.expectWait(first.after, 1.5f, "the first hint");
    g.play(tasks, first);
    EXPECT_NE(g.on({"UI_NextLevel.png", {1070, 680}}), nullptr) << "the level is not over";
}
