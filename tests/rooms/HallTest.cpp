#include <gtest/gtest.h>

#include <string>

#include "HallPlayer.h"
#include "Harness.h"
#include "PinnedTasks.h"
#include "RoomTestKit.h"
#include "engine/media/Texture.h"
#include "rooms/hall/HallView.h"
#include "state/GameState.h"
#include "toolkit/SpriteHelper.h"

using namespace engine;
using rooms_test::HallPlayer;
using testing_support::Harness;

namespace {

// One sound serves all the cleaning steps, so a count of its starts has to be taken within a
// single test and step.
constexpr const char* kLoop = "HV_TowelSnd.mp3";

}  // namespace

// The fade is 2 per move: 122 moves leave 255 - 244 = 11, and the next one clears the target to 0
// rather than leaving 9. Two targets are worked at once to show how they share one sound.
TEST(Hall, TargetGoesOnItsHundredTwentyThirdMoveAndTheLoopRestartsOnTheNext) {
    HallPlayer g;
    g.waitForArming();
    const std::vector<Sprite*>& cobwebs = g.targets(1);
    // Two live cobwebs under the probe at once are both worked.
    cobwebs[1]->setPosition(cobwebs[0]->getPosition() + Vec2{20, 0});
    // The second cobweb now lies 20 to the right of the first, so one finger position reaches
    // both.
    g.pick(1);
    const Vec2 at = g.fingerOver(1, cobwebs[0]);
    g.h.rub(g.hall, at, 122);
    EXPECT_EQ(cobwebs[0]->getOpacity(), 11);
    EXPECT_EQ(cobwebs[1]->getOpacity(), 11);
    EXPECT_TRUE(g.looping());
    // The tool is drawn at (-19, +43) from the finger, so that the child can see what is being
    // worked on.
    EXPECT_NEAR(g.itemOf(1).getPositionX(), at.x - 19, 0.01);
    EXPECT_NEAR(g.itemOf(1).getPositionY(), at.y + 43, 0.01);
    g.h.rub(g.hall, at, 1);
    EXPECT_EQ(cobwebs[0]->getOpacity(), 0);
    EXPECT_EQ(cobwebs[1]->getOpacity(), 0);
    // The counter rises once per cleared target, by two in this single move.
    EXPECT_EQ(g.hall->taskCounter, 2);
    // The second cobweb of that move restarted the sound that the first one stopped.
    EXPECT_EQ(g.played(kLoop), 2u);
    EXPECT_FALSE(g.looping());
    // Cleared ones are skipped: no sound, no fade below 0.
    g.h.rub(g.hall, at, 5);
    EXPECT_EQ(g.played(kLoop), 2u);
    EXPECT_EQ(g.hall->taskCounter, 2);
    g.h.rub(g.hall, g.fingerOver(1, cobwebs[2]), 123);
    // The step moves on with the last target, while the finger is still down: the tool is dropped
    // and the counter starts from 0 for the next step.
    EXPECT_EQ(g.hall->taskStep, 2);
    EXPECT_FALSE(g.hall->toolPicked[0]);
    EXPECT_EQ(g.hall->taskCounter, 0);
    g.up({500, 400});
    // The cobweb tool goes home and out to the left; the duster comes in.
    g.h.step(1.0f);
    // The tool leaves by 500 to the left, from -72 to -572, while the next one takes the same
    // place at -72.
    EXPECT_FLOAT_EQ(g.itemOf(1).getPositionX(), -572);
    EXPECT_FLOAT_EQ(g.itemOf(2).getPositionX(), -72);
    EXPECT_TRUE(g.hall->isBusy) << "the hand-over keeps the room locked";
    g.down(g.itemOf(2).getPosition());
    // An opacity of 255 shows that the touch neither picked the duster nor armed it early.
    EXPECT_EQ(g.itemOf(2).getOpacity(), 255);
    g.up(g.itemOf(2).getPosition());
    g.h.step(0.5f);
    EXPECT_FALSE(g.hall->isBusy);
    EXPECT_EQ(g.itemOf(2).getOpacity(), 254);
    EXPECT_EQ(g.played("ExitSFX.mp3"), 1u);
    // Two entries against one exit: the cobweb tool came and went, and the duster has only come.
    EXPECT_EQ(g.played("EntrySFX.mp3"), 2u);
}

// A release in mid-step costs no progress. The trip home and the re-arm are two separate moments,
// checked just after 0.5 s and at 0.7 s.
TEST(Hall, ReleasedToolGoesHomeAndTheSameStepIsHintedAgain) {
    HallPlayer g;
    g.playUntil(3);
    Sprite* sponge = &g.itemOf(3);
    Sprite* stain = g.targets(3)[1];
    g.pick(3);
    EXPECT_EQ(g.hint(), nullptr);
    g.h.rub(g.hall, stain->getPosition(), 40);
    ASSERT_TRUE(g.looping());
    g.up(stain->getPosition());
    EXPECT_FALSE(g.looping());
    EXPECT_EQ(stain->getOpacity(), 175);
    // The sponge is home but still marked 253 and without a hint, so it cannot be taken yet. The
    // 0.15 s below completes the 0.7 s until the re-arm.
    g.h.step(0.55f);
    EXPECT_EQ(sponge->getPosition(), Vec2(-72, 102));
    EXPECT_EQ(g.hint(), nullptr);
    EXPECT_EQ(sponge->getOpacity(), 253);
    g.h.step(0.15f);
    EXPECT_EQ(g.hall->taskStep, 3);
    EXPECT_EQ(sponge->getOpacity(), 254);
    EXPECT_NE(g.hint(), nullptr);
    g.pick(3);
    // 40 moves before the release and 82 now are 122 in all, which leaves 11 as in an unbroken
    // rub; the next one clears the stain.
    g.h.rub(g.hall, stain->getPosition(), 82);
    EXPECT_EQ(stain->getOpacity(), 11) << "carried on from 175";
    g.h.rub(g.hall, stain->getPosition(), 1);
    EXPECT_EQ(stain->getOpacity(), 0);
    EXPECT_EQ(g.hall->taskCounter, 1);
}

TEST(Hall, LockedRoomIgnoresToolsButNotTheLevelButton) {
    HallPlayer g;
    // At 0.6 s the tool already stands in its place, but the first re-arm comes only at 1.0 s, so
    // the touches below fall into the locked time.
    g.h.step(0.6f);
    g.down(g.itemOf(1).getPosition());
    g.move(g.fingerOver(1, g.targets(1)[0]));
    g.up(g.fingerOver(1, g.targets(1)[0]));
    EXPECT_EQ(g.itemOf(1).getOpacity(), 255);
    EXPECT_EQ(g.itemOf(1).getPosition(), Vec2(-72, 102));
    EXPECT_EQ(g.targets(1)[0]->getOpacity(), 255);
    EXPECT_TRUE(g.hall->isBusy);
    // Touches of the wrong item or before its turn do nothing either, once armed.
    g.waitForArming();
    g.tap(g.hall->item(HallView::Toy).getPosition());
    g.tap(g.hall->item(HallView::Phone).getPosition());
    // This is where the crack's tap zone will be at step 8; at step 1 nothing there may answer.
    g.tap({593, 565});
    EXPECT_EQ(g.hall->taskStep, 1);
    EXPECT_FALSE(g.hall->isBusy);
    EXPECT_EQ(g.played("ToolTapSFX.mp3"), 0u);
    EXPECT_EQ(g.hall->levelButton->getPosition(), Vec2(-30, 680));
    // Released, a tool keeps the room locked until its re-arm; the level button still works.
    g.pick(1);
    g.up(g.itemOf(1).getPosition());
    ASSERT_TRUE(g.hall->isBusy);
    LSCENENO = 2;
    // The touch is given in world coordinates, so the button's place is converted first; the room
    // is scaled by 0.8, and its own coordinates would miss.
    g.h.tap(nullptr, g.hall->convertToWorldSpace(g.hall->levelButton->getPosition()));
    EXPECT_EQ(LEVEL, 10);
    EXPECT_EQ(LSCENENO, 1);
}

TEST(Hall, PhoneJumpsOffTheFingerWhenTouchedThenFollowsItIntoItsCover) {
    HallPlayer g;
    g.playUntil(5);
    Sprite* phone = &g.itemOf(5);
    Sprite* cover = &g.hall->item(HallView::Cover);
    const Vec2 grab = phone->getPosition() + Vec2{10, 20};
    g.down(grab);
    EXPECT_EQ(phone->getPosition(), grab + Vec2(-51, -93));
    g.move({400, 480});
    EXPECT_EQ(phone->getPosition(), Vec2(400, 480)) << "under the finger once it moves";
    // Let go short of the cover: home again, same hint 0.7 s later.
    g.up({400, 480});
    EXPECT_FALSE(g.hall->toolPicked[4]);
    g.h.step(0.7f);
    EXPECT_EQ(phone->getPosition(), Vec2(517, 467));
    EXPECT_EQ(phone->getOpacity(), 254);
    g.pick(5);
    g.move(cover->getPosition() + Vec2{70, 0});
    EXPECT_EQ(g.hall->taskStep, 6);
    g.up(cover->getPosition());
    g.h.step(0.55f);
    EXPECT_EQ(phone->getPosition(), kParking);
    EXPECT_EQ(cover->pictureName(), "BedRoom_Covr2.png");
    g.h.step(0.2f);
    EXPECT_EQ(g.hall->item(HallView::Toy).getOpacity(), 254);
}

TEST(Hall, ToyAndLampAnswerOnceEachAndOnlyInTurn) {
    HallPlayer g;
    g.playUntil(6);
    Sprite* toy = &g.hall->item(HallView::Toy);
    Sprite* lamp = &g.hall->item(HallView::Lamp);
    // Taken after the earlier steps, so that only the taps made in this test count.
    const size_t taps = g.played("ToolTapSFX.mp3");
    g.tap(lamp->getPosition());
    EXPECT_EQ(lamp->pictureName(), "Lamp_Tool.png") << "not its turn";
    g.tap(toy->getPosition());
    EXPECT_EQ(toy->pictureName(), "Toy3_Use.png");
    EXPECT_EQ(toy->getOpacity(), 253);
    EXPECT_FALSE(g.hall->isBusy) << "a tap does not lock the hall";
    // The toy is at 253 now and no longer armed. As a tap does not lock the room, that mark is
    // what keeps the second tap from counting.
    g.tap(toy->getPosition());
    EXPECT_EQ(g.played("ToolTapSFX.mp3"), taps + 1);
    g.h.step(0.6f);
    g.tap(lamp->getPosition());
    g.tap(lamp->getPosition());
    EXPECT_EQ(lamp->pictureName(), "Lamp_Use.png");
    EXPECT_EQ(g.played("ToolTapSFX.mp3"), taps + 2);
    g.h.step(0.6f);
    EXPECT_EQ(g.hall->taskStep, 8);
    EXPECT_EQ(g.hall->tapTarget->getPosition(), Vec2(593, 565));
    // The tap zone is a node apart from the crack's picture, so the overlap shows that a child who
    // touches the crack really hits it.
    EXPECT_TRUE(g.hall->tapTarget->getBoundingBox().intersectsRect(
        g.hall->item(HallView::WallCrack).getBoundingBox()));
    EXPECT_EQ(g.hint()->getPosition(), Vec2(593, 565));
}

TEST(Hall, WallPieceFitsOnlyItsOwnSlotAndIsNotPickedTwice) {
    HallPlayer g;
    g.playUntil(9);
    const RepairPopup& wall = g.wall();
    Sprite* piece1 = wall.pieces[0];
    // Piece 1 over slot 2 stays in the hand; released, it flies back and shows again.
    g.down(piece1->getPosition());
    EXPECT_FALSE(piece1->isVisible());
    EXPECT_EQ(g.hall->pieceCarrier->pictureName(), "Wall_Tool1.png");
    g.move(wall.slots[1]->getPosition() + Vec2{60, 0});
    g.move(wall.slots[1]->getPosition() + Vec2{60, 0});
    EXPECT_TRUE(g.hall->toolPicked[8]);
    EXPECT_FALSE(wall.slots[1]->isVisible());
    g.up(wall.slots[1]->getPosition() + Vec2{60, 0});
    g.h.step(0.55f);
    EXPECT_TRUE(piece1->isVisible());
    EXPECT_EQ(g.hall->pieceCarrier->getPosition(), kParking);
    g.h.step(0.2f);
    EXPECT_EQ(piece1->getOpacity(), 254);
    g.placePiece(0, 1.1f);
    EXPECT_TRUE(wall.slots[0]->isVisible());
    EXPECT_EQ(piece1->getOpacity(), 253) << "not armed again";
    // Where piece 1 lay nothing can be taken now; piece 2 still can.
    g.down(piece1->getPosition());
    EXPECT_FALSE(g.hall->isBusy);
    g.up(piece1->getPosition());
    g.placePiece(1, 1.1f);
    EXPECT_TRUE(wall.slots[1]->isVisible());
    EXPECT_EQ(g.hall->taskStep, 9);
    EXPECT_EQ(g.hall->nextLevelButton->getTag(), -1);
}

TEST(Hall, CompletionRevealsTheButtonOnceWithOneOfTwoCelebrations) {
    HallPlayer g;
    g.playUntil(9);
    for (size_t k = 0; k < 3; ++k) g.placePiece(k, 1.1f);
    g.h.step(1.5f);
    EXPECT_EQ(g.hall->nextLevelButton->getTag(), 1);
    EXPECT_EQ(g.celebrations(), 1);
    // Called directly, since no touch could start the ending again. The tag is already 1 and the
    // count of celebrations must not rise.
    g.hall->runLevelComplete();
    EXPECT_EQ(g.celebrations(), 1) << "the sequence runs once";
    const float before = g.hall->nextLevelButton->getScale();
    // A short step is enough to see the scale change, and any scale other than the earlier one
    // counts as pulsing.
    g.h.step(0.05f);
    EXPECT_NE(g.hall->nextLevelButton->getScale(), before) << "it pulses";
    for (const RepairPopup& wall = g.wall(); const Sprite* slot : wall.slots)
        EXPECT_EQ(slot->getOpacity(), 0);
}

// The hall's values, typed in here rather than read from the room, played through the hints.
TEST(Hall, PlaysAsItsTablesSay) {
    using namespace rooms_test;
    std::vector<TaskPin> tasks = {
        armed::cobwebTool(same("Bedroom_SpiderNet.png", {{71, 537}, {928, 605}, {650, 417}})),
        armed::dustTool(
            numbered("Dust", 1, {{-123, 609}, {331, 380}, {117, 678}, {888, 414}, {596, 623}})),
        armed::stainTool(numbered("SpreyDust", 1, {{236, 440}, {890, 519}, {597, 544}})),
        armed::waterTool(numbered("WaterDst", 1, {{261, 319}, {623, 348}, {938, 298}, {757, 300}}),
                         0.5f),
        // The phone into its cover: it lands there and is parked.
        {.kind = PinKind::Carry,
         .tool = {"BedRoom_Covr.png", {217, 501}},
         .targets = {{"Mob_Tool.png", {517, 467}}},
         .nextHint = 0.7f,
         .dropZone = {217, 501},
         .landing = kParking,
         .dropZoneIsTapTarget = false,
         .hidesOnLanding = false},
        {.kind = PinKind::Tap, .nextHint = 0.5f, .tapAt = {67, 137}},   // the toy
        {.kind = PinKind::Tap, .nextHint = 0.5f, .tapAt = {737, 451}},  // the lamp
        {.kind = PinKind::Tap, .nextHint = 1.0f, .tapAt = {593, 565}},  // the crack
    };
    for (TaskPin& pin : wallPuzzle(kNoHint)) tasks.push_back(std::move(pin));
    PinnedTasks<HallView> g;
    const HintSeen first = g.watchHint();
    g.expectWait(first.after, 1.0f, "the first hint");
    g.play(tasks, first);
    EXPECT_NE(g.on({"UI_NextLevel.png", {1050, 680}}), nullptr) << "the level is not over";
}

TEST(Hall, AWallPieceOnAnotherPiecesSlotStaysInTheHand) {
    HallPlayer g;
    g.playUntil(9);
    EXPECT_EQ(
        g.wrongDrops(
            g.wall().puzzle(), [&] { return g.hall->toolPicked[8]; }, [&] { g.waitForArming(); }),
        std::vector<std::string>{});
}
