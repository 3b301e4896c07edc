#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Harness.h"
#include "LaundryPlayer.h"
#include "PinnedTasks.h"
#include "RoomTestKit.h"
#include "engine/media/Texture.h"
#include "rooms/laundry/WashingMachineView.h"
#include "state/GameState.h"
#include "toolkit/SpriteHelper.h"

using namespace engine;
using rooms_test::kPorthole;
using rooms_test::LaundryPlayer;
using testing_support::Harness;
using W = WashingMachineView;

namespace {

// Heard once for each tap the machine accepts, so an unchanged count shows that a tap was ignored.
constexpr const char* kTapSound = "ToolTapSFX.mp3";

}  // namespace

TEST(Laundry, TwoStainsEndTheirTaskAndTheMopHandsOverToTheBasket) {
    LaundryPlayer g;
    g.playUntil(3);
    const std::vector<Sprite*>& stains = g.targets(3);
    ASSERT_EQ(stains.size(), 2u);
    g.clean(3);
    EXPECT_EQ(g.room->taskStep, 4);
    // The counter goes back to 0 with the step, or the next tool would start with two stains
    // already counted.
    EXPECT_EQ(g.room->taskCounter, 0);
    // clean() asserts that the tool drops to 253 when touched, which fails while the room is still
    // locked.
    ASSERT_TRUE(g.waitForArming());
    g.clean(4);
    EXPECT_EQ(g.room->taskStep, 5);
    // The mop leaves as the basket comes; the door is armed only at 1.5 s.
    g.h.step(1.05f);
    EXPECT_FLOAT_EQ(g.item(W::WaterTool).getPositionX(), -562);
    EXPECT_EQ(g.item(W::Basket).getPosition(), Vec2(56, 136));
    EXPECT_TRUE(g.room->isBusy);
    EXPECT_EQ(g.item(W::Door).getOpacity(), 255);
    // Now 1.55 s have passed since the last stain, just beyond the 1.5 s, and the door goes from
    // its resting 255 to the armed 254.
    g.h.step(0.5f);
    EXPECT_EQ(g.item(W::Door).getOpacity(), 254);
    EXPECT_EQ(g.hint()->getPosition(), kPorthole);
    // Four tools have left, while five things have come in: the same four tools and the basket.
    EXPECT_EQ(g.played("ExitSFX.mp3"), 4u);
    EXPECT_EQ(g.played("EntrySFX.mp3"), 5u);
}

// Each use of a part has its own armed value; a tap spends it.
TEST(Laundry, MachinePartsAnswerOnlyTheUseTheyWereArmedFor) {
    // Armed values go down by two for each use of the same part, and a tap takes off one. The door
    // is armed at 254 and spent at 253, then armed at 252 and spent at 251, so a value tells both
    // which use it is and whether it is over.
    struct Use {
        int step;
        W::Item part;
        int armedAt;
        const char* picture;  // what the part shows once tapped
    };
    // The steps missing between 5 and 15 are carries, not taps. The start button keeps one picture
    // for both uses, so its opacity is what tells them apart.
    constexpr Use kUses[] = {
        {5, W::Door, 254, "WV_MachineOpen.png"},
        {7, W::Door, 252, "WV_MachineClose.png"},
        {8, W::PowderBox, 254, "WV_MachinePowederOpenBox.png"},
        {10, W::PowderBox, 252, "WV_MachinePowederCloseBox.png"},
        {11, W::StartButton, 254, "WV_MachineButton.png"},
        {12, W::StartButton, 252, "WV_MachineButton.png"},
        {13, W::Door, 250, "WV_MachineOpen.png"},
        {15, W::Door, 248, "WV_MachineClose.png"},
    };
    LaundryPlayer g;
    // Between their uses, a tap anywhere on the machine does nothing.
    auto tapAllOver = [&g](int step) {
        const size_t taps = g.played(kTapSound);
        // These are the porthole, the door handle, the powder box and the start button. The
        // button's own position counts from the machine, so layerPosition turns it into room
        // coordinates for the finger.
        for (const Vec2 at : {kPorthole, Vec2{646, 300}, Vec2{1028, 450},
                              g.room->layerPosition(&g.item(W::StartButton))})
            g.tap(at);
        EXPECT_EQ(g.played(kTapSound), taps) << "step " << step;
        EXPECT_EQ(g.room->taskStep, step);
        EXPECT_FALSE(g.room->isBusy);
    };
    auto bursts = [&g] { return g.played("PSnd1.mp3") + g.played("PSnd2.mp3"); };
    for (const Use& u : kUses) {
        // Stops at a carry step only if it lies between the current step and this use: before step
        // 7 that is the loading, before step 10 the powder. Unloading is left out, because there a
        // touch on the porthole rightly takes a cloth.
        for (const int quiet : {W::kLoadStep, W::kPowderStep})
            if (g.room->taskStep <= quiet && quiet < u.step) {
                // Even when the room is already at this step, the call waits for arming, and
                // tapAllOver needs an unlocked room for its taps to mean anything.
                g.playUntil(quiet);
                tapAllOver(quiet);
            }
        g.playUntil(u.step);
        Sprite* part = &g.item(u.part);
        ASSERT_EQ(part->getOpacity(), u.armedAt) << "step " << u.step;
        // Both counts are read just before the tap, so what earlier steps played does not matter.
        const size_t taps = g.played(kTapSound), chimes = bursts();
        g.tap(g.hint()->getPosition());
        EXPECT_EQ(part->getOpacity(), u.armedAt - 1) << "step " << u.step;
        EXPECT_EQ(part->pictureName(), u.picture);
        EXPECT_TRUE(g.room->isBusy) << "a tap on the machine locks the room";
        // The step number moves on at once, while the lock stays until the next part is armed.
        EXPECT_EQ(g.room->taskStep, u.step + 1);
        EXPECT_EQ(g.played(kTapSound), taps + 1);
        EXPECT_EQ(bursts(), chimes) << "no burst on the machine";
    }
    g.playUntil(W::kHangStep);
    tapAllOver(W::kHangStep);
}

TEST(Laundry, WashShowsItsFortyOneFramesAndTheStopComesOnlyAfterIt) {
    LaundryPlayer g;
    g.playUntil(W::kStartStep);
    Sprite* knob = &g.item(W::StartButton);
    Sprite* wash = &g.item(W::WashAnimation);
    EXPECT_FALSE(wash->isVisible());
    // The hint sits on the knob, carried out of the machine into the room.
    EXPECT_EQ(g.hint()->getPosition(), g.room->layerPosition(knob));
    g.tap(g.hint()->getPosition());
    EXPECT_EQ(g.played("WashingMachineSfx.mp3"), 1u);
    EXPECT_TRUE(wash->isVisible());
    for (int k = 1; k <= W::kClothes; ++k) EXPECT_FALSE(g.cloth(W::MachineClothes, k)->isVisible());
    // The tap already shows the first frame, so the list starts with it and the loop has 40
    // changes left to collect.
    std::vector<std::string> frames{wash->pictureName()};
    // The limit keeps a wash that never ends from hanging the test; normally the loop ends when
    // the stop is armed and the lock opens.
    for (int i = 0; i < 250 && g.room->isBusy; ++i) {
        g.h.step();
        // A frame stays up for more than one step, so only changes are recorded. A skipped or
        // repeated frame would shift the names compared below.
        if (wash->pictureName() != frames.back()) frames.push_back(wash->pictureName());
        if (i == 120) {
            // Mid-wash the knob is turned and a tap on it does nothing.
            EXPECT_FLOAT_EQ(knob->getRotation(), 90);
            const size_t taps = g.played(kTapSound);
            g.tap(g.room->layerPosition(knob));
            EXPECT_EQ(g.played(kTapSound), taps);
        }
    }
    ASSERT_EQ(frames.size(), 41u);
    for (size_t i = 0; i < frames.size(); ++i)
        EXPECT_EQ(frames[i], "WV_ClothAnim" + std::to_string(i + 1) + ".png");
    // The stop is the button's second use, hence 252 and not 254.
    EXPECT_EQ(knob->getOpacity(), 252);
    EXPECT_NE(g.hint(), nullptr);
    g.tap(g.hint()->getPosition());
    EXPECT_FALSE(wash->isVisible());
    // The wash animation stood in for the clothes; stopping it brings back the same six sprites
    // with clean pictures.
    for (int k = 1; k <= W::kClothes; ++k) {
        EXPECT_TRUE(g.cloth(W::MachineClothes, k)->isVisible());
        EXPECT_EQ(g.cloth(W::MachineClothes, k)->pictureName(),
                  "WV_CleanCloth" + std::to_string(k) + ".png");
    }
    // The quarter turn is undone over time, so the angle is read only after a pause.
    g.h.step(0.55f);
    EXPECT_FLOAT_EQ(knob->getRotation(), 0);
}

TEST(Laundry, BasketGivesItsClothesInNumberOrderAndTakesBackOneLetGo) {
    LaundryPlayer g;
    g.playUntil(W::kLoadStep);
    Sprite* basket = &g.item(W::Basket);
    // A touch at the basket's edge still takes cloth 1, the lowest one left.
    const Vec2 edge = basket->getPosition() + Vec2{90, -60};
    g.down(edge);
    EXPECT_EQ(g.room->clothIndex, 1);
    EXPECT_EQ(g.room->pieceCarrier->pictureName(), "WV_BasketCloth1.png");
    EXPECT_EQ(g.room->pieceCarrier->getPosition(), edge);
    EXPECT_FALSE(g.cloth(W::BasketClothes, 1)->isVisible());
    EXPECT_EQ(basket->getOpacity(), 253);
    // Let go short of the machine: it flies back and the same hint comes again.
    g.move({400, 250});
    g.up({400, 250});
    g.h.step(0.55f);
    EXPECT_TRUE(g.cloth(W::BasketClothes, 1)->isVisible());
    EXPECT_EQ(g.room->pieceCarrier->getPosition(), kParking);
    g.h.step(0.2f);
    EXPECT_FALSE(g.room->isBusy);
    EXPECT_EQ(basket->getOpacity(), 254);
    EXPECT_EQ(g.room->taskCounter, 0);
    EXPECT_NE(g.hint(), nullptr);
    g.playStep(W::kLoadStep);
    EXPECT_TRUE(g.waitForArming());
    EXPECT_TRUE(g.cloth(W::MachineClothes, 1)->isVisible());
    EXPECT_EQ(g.room->taskCounter, 1);
    g.down(basket->getPosition());
    EXPECT_EQ(g.room->clothIndex, 2);
}

TEST(Laundry, PowderIsPouredOverTheDrawerAndGoesBackToTheShelf) {
    LaundryPlayer g;
    g.playUntil(W::kPowderStep);
    Sprite* powder = &g.item(W::Powder);
    const Vec2 shelf = powder->getPosition();
    g.down(shelf);
    EXPECT_FALSE(powder->isVisible());
    EXPECT_EQ(g.room->pieceCarrier->pictureName(), "WV_PowderUse.png");
    g.up(shelf + Vec2{100, 0});
    g.h.step(0.55f);
    EXPECT_TRUE(powder->isVisible());
    EXPECT_EQ(g.room->taskStep, W::kPowderStep);
    ASSERT_TRUE(g.waitForArming());
    g.playStep(W::kPowderStep);
    EXPECT_EQ(g.room->taskStep, 10);
    EXPECT_FALSE(g.held());
    g.h.step(0.55f);
    EXPECT_EQ(g.room->pieceCarrier->getPosition(), Vec2(1083, 510));
    g.h.step(0.5f);
    EXPECT_FLOAT_EQ(g.room->pieceCarrier->getRotation(), -90) << "tipped over the drawer";
    EXPECT_FALSE(powder->isVisible());
    EXPECT_TRUE(g.room->isBusy);
    g.h.step(1.4f);
    EXPECT_TRUE(powder->isVisible());
    EXPECT_EQ(g.room->pieceCarrier->getPosition(), kParking);
    EXPECT_FLOAT_EQ(g.room->pieceCarrier->getRotation(), 0);
    EXPECT_FALSE(g.room->isBusy);
    EXPECT_EQ(g.item(W::PowderBox).getOpacity(), 252);
}

TEST(Laundry, CleanClothIsTakenFromUnderTheFingerInTheMachine) {
    LaundryPlayer g;
    g.playUntil(W::kUnloadStep);
    Sprite* third = g.cloth(W::MachineClothes, 3);
    // The right edge of cloth 3 lies under no other cloth.
    const Vec2 edge = g.room->layerPosition(third) + Vec2{45, 0};
    g.down(edge);
    EXPECT_EQ(g.room->clothIndex, 3);
    EXPECT_FALSE(third->isVisible());
    EXPECT_EQ(g.room->pieceCarrier->pictureName(), "WV_CleanCloth3.png");
    // Letting go where it was taken is nowhere near the basket, so the cloth has to return to the
    // machine.
    g.up(edge);
    g.h.step(0.75f);
    EXPECT_TRUE(third->isVisible());
    // Every cloth lies under the hint's start, so it can empty the machine on its own.
    for (int k = 1; k <= W::kClothes; ++k) {
        ASSERT_TRUE(g.waitForArming());
        EXPECT_NE(g.hint(), nullptr);
        g.playStep(W::kUnloadStep);
        EXPECT_FALSE(g.cloth(W::MachineClothes, k)->isVisible()) << "cloth " << k;
    }
    ASSERT_TRUE(g.waitForArming());
    EXPECT_EQ(g.room->taskStep, 15);
    EXPECT_EQ(g.room->taskCounter, 0);
}

TEST(Laundry, HangingShowsThePlaceAndTheLastClothTakesTwoPegs) {
    LaundryPlayer g;
    g.playUntil(W::kHangStep);
    EXPECT_EQ(g.room->taskCounter, 0) << "each carry counts from nothing";
    // The places on the line are hidden until a cloth is carried, and then show where it goes.
    Sprite* spot1 = g.cloth(W::LineSpots, 1);
    g.down(g.item(W::Basket).getPosition());
    EXPECT_TRUE(spot1->isVisible()) << "shows where the cloth goes";
    EXPECT_EQ(g.room->pieceCarrier->pictureName(), "WV_CleanCloth1.png");
    g.up({500, 300});
    EXPECT_FALSE(spot1->isVisible());
    g.h.step(0.75f);
    EXPECT_TRUE(g.cloth(W::BasketClothes, 1)->isVisible());
    // Still 255 means the place is free. nextLineSpot looks for that value, so a failed carry must
    // leave it unchanged.
    EXPECT_EQ(spot1->getOpacity(), 255);
    for (int k = 1; k <= W::kClothes; ++k) {
        ASSERT_TRUE(g.waitForArming());
        g.playStep(W::kHangStep);
        // The place is taken the moment the cloth is let go, while its picture changes only after
        // the flight, 0.55 s later. Without the early mark the next carry would aim at the same
        // place.
        EXPECT_EQ(g.cloth(W::LineSpots, k)->getOpacity(), 254);
        g.h.step(0.55f);
        EXPECT_EQ(g.cloth(W::LineSpots, k)->pictureName(),
                  "WV_RopeCloth" + std::to_string(k) + ".png");
        int pegs = 0;
        for (const Sprite* peg : g.room->group(W::Pegs)) pegs += peg->isVisible();
        // One peg comes with each cloth and the last brings two: 5 after cloth 5, but 7 after
        // cloth 6.
        EXPECT_EQ(pegs, k < W::kClothes ? k : k + 1) << "after cloth " << k;
    }
    g.h.step(0.6f);
    // This tag is what finished() reads, 1.15 s after the last cloth was let go.
    EXPECT_EQ(g.room->nextLevelButton->getTag(), 1);
    // A longer wait than any arming pause in this test, so a late arming would be caught.
    g.h.step(3);
    EXPECT_TRUE(g.room->isBusy) << "nothing is armed again";
}

// The laundry's cleaning values, typed in here rather than read from the room, played through the
// hints.
TEST(Laundry, PlaysAsItsTablesSay) {
    using namespace rooms_test;
    // The list follows the room's steps one by one, and each entry holds the wait before the next
    // hint. The water tool's wait is 1.5 s because the basket slides in after it.
    std::vector<TaskPin> tasks = {
        armed::cobwebTool(same("Bedroom_SpiderNet.png", {{116, 394}, {636, 707}, {723, 476}})),
        armed::dustTool({{"Dust1.png", {-47, 622}},
                         {"Dust3.png", {1102, 661}},
                         {"Dust1.png", {338, 727}},
                         {"Dust3.png", {379, 279}},
                         {"Dust1.png", {760, 402}}}),
        armed::stainTool(numbered("SpreyDust", 1, {{237, 518}, {802, 666}})),
        armed::waterTool(numbered("WaterDst", 1, {{13, 135}, {264, 200}, {482, 134}, {925, 40}}),
                         1.5f),
        {.kind = PinKind::Tap, .nextHint = 0.5f, .tapAt = kPorthole},  // the door
    };
    // The wash. A cloth is carried as a stand-in picture; it is there in 0.5 s and the next
    // is hinted 0.5 s later.
    const Spot basket{"WV_BasketDown.png", {56, 136}};
    // The goal is used twice, as the place the carry is led to and as the drop zone. toTapZone is
    // true where the room's tap target marks that zone, as for the porthole and the powder box,
    // and false for the basket and the line.
    auto carry = [](Spot from, Vec2 to, bool toTapZone, float nextHint) {
        return TaskPin{.kind = PinKind::Carry,
                       .tool = {"", to},
                       .targets = {std::move(from)},
                       .nextHint = nextHint,
                       .dropZone = to,
                       .dropZoneIsTapTarget = toTapZone,
                       .standInCarried = true};
    };
    const Vec2 doorHandle{646, 300}, powderBox{1028, 450};
    const Vec2 startButton{813, 443};  // (212, 378) on the machine, its picture 540 x 496
    for (int k = 0; k < 6; ++k) tasks.push_back(carry(basket, kPorthole, true, 1.0f));
    tasks.push_back(tapOn(doorHandle, 0.5f));
    tasks.push_back(tapOn(powderBox, 0.5f));
    // Poured over the box in 1.9 s and back, then 0.5 s.
    tasks.push_back(carry({"Wv_Powedertool.png", {476, 451}}, powderBox, true, 2.4f));
    // At 1.2 s the powder must be seen over the box, 55 further right and 60 further up than the
    // drop point. The entry is completed here first, because lettingGo on the next line builds on
    // it as it stands.
    tasks.back().round = {{1.2f, {"WV_PowderUse.png", {1083, 510}}}};
    tasks.back() = lettingGo(tasks.back(), {"Wv_Powedertool.png", {476, 451}}, 0.7f);
    tasks.push_back(tapOn(powderBox, 0.5f));
    // The long wait covers the whole wash, as the button is not armed for stopping before it ends.
    tasks.push_back(tapOn(startButton, 4.1f));  // the wash runs
    tasks.push_back(tapOn(startButton, 0.5f));
    tasks.push_back(tapOn(kPorthole, 0.5f));
    // The clean clothes are taken through the porthole, lowest number first.
    const Vec2 inMachine[] = {{348, 218}, {338, 222}, {371, 230},
                              {317, 251}, {331, 197}, {309, 207}};
    // Each entry names the picture's own place and then the porthole, the one point where the
    // finger goes down for all six.
    for (int k = 0; k < 6; ++k)
        tasks.push_back(
            carry({"WV_CleanCloth" + std::to_string(k + 1) + ".png", inMachine[k], kPorthole},
                  basket.at, false, 1.0f));
    tasks.push_back(tapOn(doorHandle, 0.5f));
    const Vec2 line[] = {{171, 630}, {364, 614}, {550, 610}, {683, 649}, {815, 622}, {1002, 649}};
    // Hanging the sixth cloth, k = 5, ends the level, so no hint may follow it.
    for (int k = 0; k < 6; ++k)
        tasks.push_back(carry(basket, line[k], false, k < 5 ? 1.0f : kNoHint));
    PinnedTasks<W> g;
    const HintSeen first = g.watchHint();
    g.expectWait(first.after, 1.0f, "the first hint");
    g.play(tasks, first);
    EXPECT_NE(g.on({"UI_NextLevel.png", {1070, 680}}), nullptr) << "the level is not over";
    // Six clothes on the line, the last with two pegs.
    EXPECT_EQ(Harness::withPicture(g.room, "WV_RopeClothClip.png").size(), 7u);
    for (engine::Node* peg : Harness::withPicture(g.room, "WV_RopeClothClip.png"))
        EXPECT_TRUE(peg->isVisible())
            << "a peg at (" << peg->getPositionX() << ", " << peg->getPositionY() << ")";
}
