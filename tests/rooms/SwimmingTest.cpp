#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Harness.h"
#include "PinnedTasks.h"
#include "RoomTestKit.h"
#include "SwimmingPlayer.h"
#include "engine/media/Texture.h"
#include "rooms/swimming/Swimming.h"
#include "state/GameState.h"
#include "toolkit/SpriteHelper.h"

using namespace engine;
using rooms_test::PoolPlayer;
using testing_support::Harness;

namespace {

constexpr const char* kBroom = "BathRoom_BroomSnd.mp3";

}  // namespace

TEST(Swimming, NothingAnswersBeforeTheFirstHint) {
    PoolPlayer g;
    Sprite* first = g.target(Swimming::Garbage, 0);
    const Vec2 at = first->getPosition();
    g.h.step(0.5f);
    g.glide(at, {1040, 450});
    g.up({1040, 450});
    EXPECT_EQ(first->getPosition(), at);
    EXPECT_EQ(first->getOpacity(), 255);
    EXPECT_EQ(g.played("ToolTapSFX.mp3"), 0u);
    EXPECT_EQ(g.hand(), nullptr);
    g.h.step(1.0f);
    EXPECT_FALSE(g.pool->isBusy);
    EXPECT_NE(g.hand(), nullptr);
}

TEST(Swimming, GarbageMissingTheBinGoesBackAndThrownGarbageStaysThrown) {
    PoolPlayer g;
    g.waitForArming();
    Sprite* bin = &g.item(Swimming::Bin);
    Sprite* second = g.target(Swimming::Garbage, 1);
    Sprite* third = g.target(Swimming::Garbage, 2);
    // Of two items under the finger the lower-numbered one is taken.
    third->setPosition(second->getPosition());
    const Vec2 origin = second->getPosition();
    g.glide(origin, {900, 300});
    EXPECT_EQ(bin->getTag(), 2);
    EXPECT_EQ(bin->pictureName(), "BathRoom_DustUse2.png");
    EXPECT_EQ(third->getPosition(), origin);
    EXPECT_EQ(second->getLocalZOrder(), 2);
    // Beside the bin but outside the drop zone.
    EXPECT_FALSE(g.pool->tapTarget->getBoundingBox().containsPoint({900, 300}));
    g.up({900, 300});
    EXPECT_EQ(bin->pictureName(), "BathRoom_DustUse1.png");
    g.h.step(0.55f);
    EXPECT_EQ(second->getPosition(), origin);
    EXPECT_EQ(second->getLocalZOrder(), 0);
    EXPECT_EQ(second->getOpacity(), 255);
    EXPECT_FALSE(g.pool->isBusy);
    EXPECT_EQ(g.pool->taskStep, 1);

    g.glide(origin, {1040, 450});
    EXPECT_EQ(second->getOpacity(), 254);
    EXPECT_FALSE(g.pool->toolPicked[0]);
    g.up({1040, 450});
    g.h.step(0.6f);
    EXPECT_FALSE(second->isVisible());
    EXPECT_EQ(g.pool->taskCounter, 1);
    g.waitForArming();
    // Where it landed and where it lay, only the third item can be picked now.
    g.tap({1050, 450});
    EXPECT_FALSE(g.pool->isBusy);
    g.down(origin);
    EXPECT_EQ(bin->getTag(), 3);
    g.up(origin);
}

TEST(Swimming, TheNinthGarbageSendsTheBinOutAndTheNetInASecondLater) {
    PoolPlayer g;
    for (int i = 0; i < 9; ++i) g.followHint();
    EXPECT_EQ(g.pool->taskStep, 1);
    g.h.step(0.6f);  // the last item's flight into the bin
    EXPECT_EQ(g.pool->taskCounter, 0);
    EXPECT_EQ(g.pool->taskStep, 2);
    EXPECT_EQ(g.item(Swimming::Net).getPositionX(), 1620) << "waits at the right edge";
    g.h.step(1.5f);
    EXPECT_EQ(g.item(Swimming::Bin).getPositionX(), 1620);
    EXPECT_EQ(g.item(Swimming::Net).getPosition(), Vec2(1040, 150));
    EXPECT_EQ(g.played("ExitSFX.mp3"), 1u);
    EXPECT_EQ(g.played("EntrySFX.mp3"), 2u);
}

TEST(Swimming, TheNetTakesALeafOnItsFirstTouch) {
    PoolPlayer g;
    g.playUntil(2);
    Sprite* net = &g.item(Swimming::Net);
    Sprite* leaf = g.target(Swimming::NetCatch, 0);
    const Vec2 finger = leaf->getPosition() + Vec2{100, 100};
    g.down(net->getPosition());
    g.move(finger);
    EXPECT_FALSE(leaf->isVisible());
    EXPECT_EQ(leaf->getOpacity(), 251);
    EXPECT_EQ(net->pictureName(), "SW_LNetU.png");
    EXPECT_EQ(g.pool->taskCounter, 1);
    // Released, the net goes home with its catch and the next leaf is hinted.
    g.up(finger);
    g.h.step(0.55f);
    EXPECT_EQ(net->getPosition(), Vec2(1040, 150));
    const Vec2 pointed = g.readHint().to, next = g.target(Swimming::NetCatch, 1)->getPosition();
    EXPECT_NEAR(pointed.x, next.x, 0.01);
    EXPECT_NEAR(pointed.y, next.y, 0.01);
}

TEST(Swimming, TheBrushWearsSpotsTogetherAndEachGoesOnItsOwnCount) {
    PoolPlayer g;
    g.playUntil(3);
    Sprite* brush = &g.item(Swimming::Brush);
    Sprite* fresh = g.target(Swimming::DustSpots, 2);
    Sprite* worn = g.target(Swimming::DustSpots, 3);
    worn->setPosition(fresh->getPosition() + Vec2{10, 0});
    worn->setOpacity(101);
    const Vec2 finger = fresh->getPosition() - Vec2{0, 50};
    g.down(brush->getPosition());
    g.rub(finger, 46);
    EXPECT_EQ(fresh->getOpacity(), 163);
    EXPECT_EQ(worn->getOpacity(), 9);
    EXPECT_TRUE(g.h.audio().isLooping(kBroom));
    g.rub(finger, 1);
    EXPECT_FALSE(worn->isVisible());
    EXPECT_EQ(worn->getOpacity(), 0);
    EXPECT_EQ(fresh->getOpacity(), 161);
    EXPECT_FALSE(g.h.audio().isLooping(kBroom)) << "a spot gone stops the sound";
    g.rub(finger, 1);
    EXPECT_TRUE(g.h.audio().isLooping(kBroom)) << "and the next rub starts it again";
    // Lifted halfway: the sound stops, the brush goes home, the spot keeps its wear.
    g.up(finger);
    EXPECT_FALSE(g.h.audio().isLooping(kBroom));
    g.h.step(0.55f);
    EXPECT_EQ(brush->getPosition(), Vec2(1040, 150));
    EXPECT_EQ(fresh->getOpacity(), 159);
    g.down(brush->getPosition());
    g.rub(finger, 75);
    EXPECT_TRUE(g.h.audio().isLooping(kBroom));
    EXPECT_EQ(fresh->getOpacity(), 9);
    EXPECT_TRUE(fresh->isVisible());
    g.rub(finger, 1);
    EXPECT_FALSE(fresh->isVisible()) << "a fresh spot goes on its 124th rub";
    EXPECT_EQ(g.pool->taskCounter, 2);
    g.up(finger);
}

// The umbrella's hint comes 0.75 s after the last stain, while the wiper is still on its
// way out: a finger on it then must not bring the wiping back.
TEST(Swimming, TheLeavingWiperCannotBeCaughtBack) {
    PoolPlayer g;
    // The last stain in the middle, so that the wiper leaves from there.
    g.target(Swimming::WaterStains, 4)->setPosition({600, 450});
    g.playUntil(4);
    for (int i = 0; i < 5 && g.pool->taskStep == 4; ++i) g.followHint();
    ASSERT_EQ(g.pool->taskStep, 5);
    g.waitForArming();
    Sprite* wiper = &g.item(Swimming::Wiper);
    const Vec2 at = wiper->getPosition();
    ASSERT_LT(g.pool->convertToWorldSpace(at).x, 1024) << "still on screen";
    g.down(at);
    g.move(at + Vec2{40, 0});
    g.up(at + Vec2{40, 0});
    EXPECT_FALSE(g.pool->isBusy);
    EXPECT_EQ(g.pool->taskStep, 5);
    g.h.step(1.0f);
    EXPECT_GT(g.pool->convertToWorldSpace(wiper->getPosition()).x, 1024) << "gone for good";
    g.tap(g.item(Swimming::Umbrella).getPosition());
    EXPECT_EQ(g.item(Swimming::Umbrella).pictureName(), "SW_Umb2.png");
}

TEST(Swimming, WallPiecesFitTheirOwnSlotsInAnyOrder) {
    PoolPlayer g;
    g.playUntil(9);
    const RepairPopup& wall = g.wall();
    Sprite* piece2 = wall.pieces[1];
    // Piece 2 over slot 1 stays in the hand; let go, it goes back to the tray. (The way
    // there keeps clear of slot 2.)
    g.glide(piece2->getPosition(), {250, 110});
    g.slide({250, 110}, wall.slots[0]->getPosition());
    EXPECT_TRUE(g.pool->toolPicked[8]);
    EXPECT_FALSE(wall.slots[0]->isVisible());
    EXPECT_EQ(piece2->getOpacity(), 253);
    g.up(wall.slots[0]->getPosition());
    g.h.step(0.55f);
    EXPECT_TRUE(piece2->isVisible());
    g.h.step(0.2f);
    EXPECT_EQ(piece2->getOpacity(), 254);
    for (const size_t k : {2u, 0u, 1u}) {
        g.glide(wall.pieces[k]->getPosition(), wall.slots[k]->getPosition());
        g.up(wall.slots[k]->getPosition());
        g.h.step(0.55f);
        EXPECT_TRUE(wall.slots[k]->isVisible());
        if (k == 2) {
            g.waitForArming();
            // A piece in its slot is not taken from the tray again.
            g.tap(wall.pieces[2]->getPosition());
            EXPECT_FALSE(g.pool->isBusy);
        }
        if (k != 1) g.waitForArming();
    }
    EXPECT_FALSE(g.item(Swimming::WallCrack).isVisible());
    EXPECT_EQ(g.pool->taskStep, 10);
    g.h.step(0.4f);
    EXPECT_FLOAT_EQ(g.pool->wallPopup->getScale(), 1.0f) << "the close-up stays 1 s";
    g.h.step(1.1f);
    EXPECT_EQ(g.pool->wallPopup->getScale(), 0);
}

TEST(Swimming, TheRepairToolMissingTheChairGoesBackToTheTray) {
    PoolPlayer g;
    g.playUntil(11);
    Sprite* tray = &g.item(Swimming::TrayTool);
    Sprite* tool = &g.item(Swimming::ToolInUse);
    g.glide(tray->getPosition(), {300, 500});
    EXPECT_FALSE(tray->isVisible());
    EXPECT_EQ(tool->getPosition(), Vec2(300, 500));
    g.up({300, 500});
    g.h.step(0.45f);
    EXPECT_FALSE(tray->isVisible());
    g.h.step(0.1f);
    EXPECT_TRUE(tray->isVisible());
    EXPECT_EQ(tool->getPosition(), kParking);
    EXPECT_EQ(g.pool->taskStep, 11);
    g.waitForArming();
    EXPECT_EQ(tray->getOpacity(), 251);
}

TEST(Swimming, EightTapsMendTheChair) {
    PoolPlayer g;
    g.playUntil(12);
    Sprite* tool = &g.item(Swimming::ToolInUse);
    Sprite* stain = &g.item(Swimming::StainPicture);
    // Every stroke goes 30 to the left and back onto the seam, where the stitches are.
    for (int tap = 1; tap < 8; ++tap) {
        ASSERT_EQ(tool->getPosition(), Vec2(625, 395)) << "tap " << tap;
        g.tap(tool->getPosition());
        float leftmost = 625;
        for (int frame = 0; frame < 60; ++frame) {
            g.h.step();
            EXPECT_FLOAT_EQ(tool->getPositionY(), 395);
            leftmost = std::min(leftmost, tool->getPositionX());
        }
        EXPECT_FLOAT_EQ(leftmost, 595);
        EXPECT_EQ(stain->pictureName(), "SW_NidA" + std::to_string(tap + 1) + ".png");
        g.waitForArming();
    }
    EXPECT_EQ(tool->getPosition(), Vec2(625, 395));
    const size_t bursts = g.played("PSnd1.mp3") + g.played("PSnd2.mp3");
    g.tap(tool->getPosition());
    EXPECT_EQ(g.item(Swimming::Chair).pictureName(), "SW_ChairU.png");
    g.h.step(0.55f);
    EXPECT_EQ(stain->pictureName(), "SW_NidA9.png");
    EXPECT_EQ(g.played("PSnd1.mp3") + g.played("PSnd2.mp3"), bursts + 1);
    g.h.step(1.5f);
    EXPECT_EQ(g.pool->chairPopup->getScale(), 0);
    EXPECT_TRUE(g.item(Swimming::TrayTool).isVisible());
    EXPECT_EQ(tool->getPosition(), kParking);
    EXPECT_EQ(g.pool->taskStep, 13);
}

TEST(Swimming, TheBallComesOnceThePoolIsFullAndTheTubeFinishesOnce) {
    PoolPlayer g;
    g.playUntil(13);
    Sprite* ball = &g.item(Swimming::Ball);
    g.tap(g.item(Swimming::FillValve).getPosition());
    g.h.step(2.0f);
    EXPECT_GT(ball->getPositionX(), 1152) << "still off screen while the water comes in";
    g.tap({1000, 275});
    EXPECT_TRUE(g.pool->isBusy);
    EXPECT_FALSE(g.pool->toolPicked[13]);
    g.waitForArming();
    EXPECT_EQ(ball->getPosition(), Vec2(1000, 275));
    EXPECT_EQ(ball->getOpacity(), 251);
    g.playUntil(15);
    g.followHint();
    g.h.step(0.6f);
    EXPECT_EQ(g.pool->nextLevelButton->getTag(), 1);
    EXPECT_EQ(g.celebrations(), 1);
    g.pool->runLevelComplete();
    EXPECT_EQ(g.celebrations(), 1) << "the sequence runs once";
    // Both float on the water and bob there.
    const Vec2 tubeAt = g.item(Swimming::Tube).getPosition();
    g.h.step(1.5f);
    EXPECT_NE(g.item(Swimming::Tube).getPosition(), tubeAt);
    EXPECT_EQ(g.pool->taskStep, 15);
}

// The pool's values, typed in here rather than read from the room, played through the hints.
TEST(Swimming, PlaysAsItsTablesSay) {
    using rooms_test::numbered;
    using rooms_test::PinKind;
    using rooms_test::same;
    using rooms_test::TaskPin;
    std::vector<rooms_test::Spot> dust = numbered(
        "Dust", 1, {{-128, 194}, {233, 291}, {371, 385}, {237, 324}, {726, 381}, {1012, 365}});
    dust.push_back({"Dust6.png", {126, 459}});
    dust.push_back({"Dust5.png", {504, 392}});
    dust.push_back({"Dust5.png", {915, 314}});
    std::vector<rooms_test::Spot> leavesAndFlowers = same("SW_Leaf.png", {{283, 99}, {798, 104}});
    leavesAndFlowers.push_back({"SW_Flower1.png", {550, 145}});
    leavesAndFlowers.push_back({"SW_Flower2.png", {246, 214}});
    std::vector<TaskPin> tasks = {
        {.kind = PinKind::Carry,
         .tool = {"BathRoom_DustUse1.png", {1060, 400}},
         .targets = numbered("SW_Garbage", 1,
                             {{303, 407},
                              {552, 311},
                              {438, 223},
                              {361, 325},
                              {670, 311},
                              {-26, 305},
                              {717, 397},
                              {851, 437},
                              {813, 320}}),
         .nextHint = 2.0f,
         .dropZone = {1040, 450},
         .landing = {1050, 450},
         .dropSound = "BathRoom_PutDown.mp3",
         .nextItem = 1.25f},
        // The net takes a leaf or a flower at its first touch.
        {.tool = {"SW_LNetP.png", {1040, 150}},
         .probeOffset = {-100, -100},
         .targets = leavesAndFlowers,
         .releaseRearm = 0.5f,
         .nextHint = 1.5f},
        {.tool = {"BathRoom_BrushU.png", {1040, 150}},
         .probeOffset = {0, 50},
         .targets = dust,
         .loop = "BathRoom_BroomSnd.mp3",
         .releaseRearm = 0.5f,
         .nextHint = 1.5f},
        {.tool = {"BathRoom_Wiper.png", {1040, 150}},
         .probeOffset = {0, -100},
         .targets =
             numbered("WaterDst", 1, {{334, 332}, {680, 323}, {712, 386}, {493, 314}, {-97, 287}}),
         .loop = "BathRoom_MopSnd.mp3",
         .releaseRearm = 0.5f,
         .nextHint = 0.75f},
        {.kind = PinKind::Tap, .nextHint = 0.75f, .tapAt = {160, 500}},  // umbrella 1
        {.kind = PinKind::Carry,
         .tool = {"SW_CapU.png", {200, 455}},
         .targets = {{"SW_CapP.png", {80, 300}}},
         .nextHint = 1.0f,
         .dropZone = {200, 455},
         .landing = kParking,
         .dropZoneIsTapTarget = false,
         .hidesOnLanding = false},
        {.kind = PinKind::Tap, .nextHint = 3.0f, .tapAt = {-55, 180}},  // the drain valve
        {.kind = PinKind::Tap, .nextHint = 0.5f, .tapAt = {785, 210}},  // the wall crack
    };
    // The wall's close-up goes 1 s after its third piece.
    for (TaskPin& pin : rooms_test::wallPuzzle(2.5f)) tasks.push_back(std::move(pin));
    // Chair 2's close-up: the tool from the tray to the seam, where it settles.
    tasks.push_back(rooms_test::tapOn({995, 405}, 0.5f));
    tasks.push_back({.kind = PinKind::Carry,
                     .tool = {"CloseNormal.png", {585, 470}},
                     .targets = {{"SW_NidP.png", {494, 86}}},
                     .releaseRearm = 0.5f,  // and back in the tray
                     .nextHint = 0.5f,
                     .dropZone = {585, 470},
                     .standInCarried = true,
                     .letGo = rooms_test::Spot{"SW_NidP.png", {494, 86}}});
    // Eight taps on the tool, a stroke of 1 s each. The strokes end where they begin, so the
    // tool stays on the seam (as written, each would end 15 higher).
    for (int tap = 1; tap <= 8; ++tap)
        tasks.push_back(rooms_test::tapOn({625, 395}, tap < 8 ? 1.0f : 2.0f));
    tasks[tasks.size() - 8].pulseSlack = 3;  // the first pulse comes as the tool settles
    tasks.push_back(rooms_test::tapOn({1110, 185}, 3.5f));  // the fill valve
    // The ball and the tube onto the water, where they bob.
    auto floater = [](const char* picture, Vec2 onWater, float nextHint) {
        return TaskPin{.kind = PinKind::Carry,
                       .tool = {"CloseNormal.png", onWater},
                       .targets = {{picture, {1000, 275}}},
                       .nextHint = nextHint,
                       .dropZone = onWater,
                       .landing = onWater,
                       .hidesOnLanding = false,
                       .landingSlack = 0.5f};
    };
    tasks.push_back(rooms_test::lettingGo(floater("SW_Ball.png", {285, 170}, 1.0f),
                                          {"SW_Ball.png", {1000, 275}}, 0.5f));
    tasks.push_back(floater("SW_Tube.png", {685, 100}, rooms_test::kNoHint));
    rooms_test::PinnedTasks<Swimming> g;
    const rooms_test::HintSeen first = g.watchHint();
    g.expectWait(first.after, 1.5f, "the first hint");
    g.play(tasks, first);
    EXPECT_NE(g.on({"UI_NextLevel.png", {1070, 680}}), nullptr) << "the level is not over";
}

TEST(Swimming, AWallPieceOnAnotherPiecesSlotStaysInTheHand) {
    PoolPlayer g;
    g.playUntil(9);
    EXPECT_EQ(
        g.wrongDrops(
            g.wall().puzzle(), [&] { return g.pool->toolPicked[8]; }, [&] { g.waitForArming(); }),
        std::vector<std::string>{});
}
