#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "RoomTestKit.h"
#include "rooms/laundry/WashingMachineView.h"

namespace rooms_test {

constexpr engine::Vec2 kPorthole{923, 286};

// Opens the laundry as the game does (wide screen on) and plays it with touches a child
// could make: every touch point is checked to be on the screen.
struct LaundryPlayer : RoomTestKit<WashingMachineView> {
    using W = WashingMachineView;
    using Vec2 = engine::Vec2;
    using Node = engine::Node;
    using Sprite = engine::Sprite;

    LaundryPlayer() { shotPrefix = "laundry_"; }

    const TaskRow& row(int step) const { return *room->rowFor(step); }
    Sprite& item(int i) const { return room->item(i); }
    Sprite* cloth(W::Group g, int k) const { return room->group(g)[static_cast<size_t>(k - 1)]; }
    const std::vector<Sprite*>& targets(int step) const { return room->group(row(step).targets); }
    bool held() const {
        for (bool b : room->toolPicked)
            if (b) return true;
        return false;
    }

    bool finished() const { return room->nextLevelButton->getTag() == 1; }
    // Waits until the room is armed again (or the level is over).
    bool waitForArming() {
        for (int i = 0; i < 600 && room->isBusy && !finished(); ++i) h.step();
        return !room->isBusy;
    }
    // The finger point that puts the step's probe on the middle of `target`.
    Vec2 fingerOver(int step, const Node* target) const {
        return target->getPosition() - row(step).probeOffset;
    }
    void clean(int step) {
        Sprite* tool = &room->item(row(step).item);
        down(tool->getPosition());
        ASSERT_EQ(tool->getOpacity(), 253) << "step " << step;
        Vec2 at;
        for (Sprite* t : targets(step)) {
            at = fingerOver(step, t);
            for (int i = 0; i < 130 && t->getOpacity() != 0; ++i) move(at);
            EXPECT_EQ(t->getOpacity(), 0) << "step " << step << ": " << t->pictureName();
        }
        up(at);
    }
    // Down at `from`, then a finger's few moves to `to`, and up.
    void carry(Vec2 from, Vec2 to) {
        down(from);
        for (int i = 1; i <= 20; ++i) move(from + (to - from) * (static_cast<float>(i) / 20));
        up(to);
    }
    Vec2 nextLineSpot() const {
        for (const Sprite* spot : room->group(W::LineSpots))
            if (spot->getOpacity() == 255) return spot->getPosition();
        return {};
    }
    // One go at the step, as its hint shows it.
    void playStep(int s) {
        switch (s) {
            case 1:
            case 2:
            case 3:
            case 4:
                return clean(s);
            case W::kLoadStep:
                return carry(item(W::Basket).getPosition(), room->tapTarget->getPosition());
            case W::kPowderStep:
                return carry(item(W::Powder).getPosition(), room->tapTarget->getPosition());
            case W::kUnloadStep:
                return carry(kPorthole, item(W::Basket).getPosition());
            case W::kHangStep:
                return carry(item(W::Basket).getPosition(), nextLineSpot());
            default:
                // A tap step: where the hand pulses.
                ASSERT_NE(hint(), nullptr) << "no hint for step " << s;
                return tap(hint()->getPosition());
        }
    }
    // Plays every step before `step`, each as often as it takes.
    void playUntil(int step) {
        waitForArming();
        for (int s = room->taskStep; s < step && !finished(); s = room->taskStep) {
            for (int guard = 0; guard < 8 && room->taskStep == s && !finished(); ++guard) {
                ASSERT_FALSE(room->isBusy) << "step " << s << " never armed";
                playStep(s);
                waitForArming();
            }
            ASSERT_TRUE(room->taskStep > s || finished()) << "step " << s << " did not finish";
        }
    }

    // The whole room as its hints show it, and what each part leaves behind.
    void playToTheEnd() {
        h.step(1.1f);
        screenshot("start");
        EXPECT_EQ(item(W::CobwebTool).getPosition(), Vec2(-72, 102)) << "slid in from the left";
        EXPECT_EQ(room->levelButton->getPosition(), Vec2(-50, 680));
        ASSERT_NE(hint(), nullptr);
        playUntil(5);
        EXPECT_EQ(item(W::Basket).getPosition(), Vec2(56, 136)) << "came in like a tool";
        playUntil(W::kPowderStep);
        EXPECT_EQ(item(W::Door).pictureName(), "WV_MachineClose.png");
        EXPECT_EQ(item(W::PowderBox).pictureName(), "WV_MachinePowederOpenBox.png");
        for (int k = 1; k <= W::kClothes; ++k) {
            EXPECT_TRUE(cloth(W::MachineClothes, k)->isVisible());
            EXPECT_FALSE(cloth(W::BasketClothes, k)->isVisible());
        }
        screenshot("loaded");
        playUntil(W::kStopStep);
        screenshot("washing");
        EXPECT_TRUE(item(W::WashAnimation).isVisible());
        playUntil(W::kHangStep);
        EXPECT_EQ(item(W::Door).pictureName(), "WV_MachineClose.png");
        for (int k = 1; k <= W::kClothes; ++k) {
            EXPECT_FALSE(cloth(W::MachineClothes, k)->isVisible());
            EXPECT_EQ(cloth(W::BasketClothes, k)->pictureName(),
                      "WV_CleanCloth" + std::to_string(k) + ".png");
        }
        playUntil(W::kHangStep + 1);
        h.step(1.1f);
        for (int k = 1; k <= W::kClothes; ++k)
            EXPECT_EQ(cloth(W::LineSpots, k)->pictureName(),
                      "WV_RopeCloth" + std::to_string(k) + ".png");
        EXPECT_LT(item(W::Basket).getPositionX(), -600) << "the basket went away";
    }
};

}  // namespace rooms_test
