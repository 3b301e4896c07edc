#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RoomTestKit.h"
#include "rooms/hall/HallView.h"

namespace rooms_test {

// Opens the hall as the game does (wide screen on) and plays it with touches a child could
// make: every touch point is checked to be on the screen.
struct HallPlayer : RoomTestKit<HallView> {
    static constexpr const char* kLoop = "HV_TowelSnd.mp3";
    using Vec2 = engine::Vec2;
    using Node = engine::Node;
    using Sprite = engine::Sprite;

    HallView* hall = room;

    HallPlayer() { shotPrefix = "hall_"; }

    const TaskRow& row(int step) const { return *hall->rowFor(step); }
    Sprite& itemOf(int step) const { return hall->item(row(step).item); }
    const std::vector<Sprite*>& targets(int step) const { return hall->group(row(step).targets); }
    const RepairPopup& wall() const { return hall->popup(HallView::WallRepair); }
    // The finger point that puts the step's probe on the middle of `target`.
    Vec2 fingerOver(int step, const Node* target) const {
        return target->getPosition() - row(step).probeOffset;
    }
    bool looping() const { return RoomTestKit::looping(kLoop); }

    void waitForArming() {
        for (int i = 0; i < 200 && hall->isBusy; ++i) h.step();
    }
    void pick(int step) {
        ASSERT_FALSE(hall->isBusy) << "step " << step << " is not armed";
        down(itemOf(step).getPosition());
        ASSERT_EQ(itemOf(step).getOpacity(), 253) << "step " << step;
    }
    // Rubs every target of a cleaning step away, then waits for the next step.
    void clean(int step) {
        pick(step);
        Vec2 at;
        for (Sprite* t : targets(step)) {
            at = fingerOver(step, t);
            for (int i = 0; i < 130 && t->getOpacity() != 0; ++i) {
                move(at);
                if (i == 60 && t == targets(step).front())
                    screenshot("step" + std::to_string(step));
            }
            EXPECT_EQ(t->getOpacity(), 0) << "step " << step << ": " << t->pictureName();
        }
        up(at);
        h.step(row(step).rearmAfter + 0.1f);
    }
    void dropPhone() {
        pick(5);
        move(hall->item(HallView::Cover).getPosition());
        up(hall->item(HallView::Cover).getPosition());
        h.step(0.8f);
    }
    void tapItem(int step) {
        ASSERT_FALSE(hall->isBusy);
        tap(itemOf(step).getPosition());
        h.step(0.6f);
    }
    void openWall() {
        tap(hall->tapTarget->getPosition());
        h.step(1.1f);
    }
    // Piece k from the tray into its slot, in a few moves as a finger would.
    void placePiece(size_t k, float wait) {
        const Vec2 from = wall().pieces[k]->getPosition();
        const Vec2 to = wall().slots[k]->getPosition();
        down(from);
        for (int i = 1; i <= 20 && hall->toolPicked[8]; ++i)
            move(from + (to - from) * (static_cast<float>(i) / 20));
        up(to);
        h.step(wait);
    }

    // Plays every step before `step`.
    void playUntil(int step) {
        waitForArming();
        for (int s = 1; s < step; ++s) {
            if (s <= 4) clean(s);
            if (s == 5) dropPhone();
            if (s == 6 || s == 7) tapItem(s);
            if (s == 8) openWall();
            ASSERT_EQ(hall->taskStep, s + 1) << "step " << s << " did not finish";
        }
    }

    // The whole room as its hints show it, and what each part leaves behind.
    void playToTheEnd() {
        h.step(1.1f);
        screenshot("start");
        EXPECT_EQ(itemOf(1).getPosition(), Vec2(-72, 102)) << "slid in from the left";
        ASSERT_NE(hint(), nullptr);
        playUntil(9);
        EXPECT_EQ(hall->item(HallView::Cover).pictureName(), "BedRoom_Covr2.png");
        EXPECT_EQ(hall->item(HallView::Phone).getPosition(), kParking);
        EXPECT_EQ(hall->item(HallView::Toy).pictureName(), "Toy3_Use.png");
        EXPECT_EQ(hall->item(HallView::Lamp).pictureName(), "Lamp_Use.png");
        EXPECT_FLOAT_EQ(hall->wallPopup->getScale(), 1.0f);
        // The pieces in place fill the hole without sticking out of it.
        for (const Sprite* slot : wall().slots) {
            const engine::Rect hole = wall().shape->getBoundingBox(), in = slot->getBoundingBox();
            EXPECT_TRUE(hole.containsPoint(in.origin) && hole.containsPoint({in.maxX(), in.maxY()}))
                << slot->pictureName();
        }
        screenshot("closeup");
        placePiece(0, 1.1f);
        placePiece(1, 1.1f);
        screenshot("two_pieces");
        placePiece(2, 0.6f);
        EXPECT_FALSE(hall->item(HallView::WallCrack).isVisible());
        EXPECT_FLOAT_EQ(hall->wallPopup->getScale(), 1.0f) << "the close-up stays 1 s";
        h.step(1.5f);
        EXPECT_EQ(hall->wallPopup->getScale(), 0);
        EXPECT_EQ(hall->nextLevelButton->getPosition(), kParking);
    }
};

}  // namespace rooms_test
