#pragma once

#include <gtest/gtest.h>

#include <string>

#include "RoomTestKit.h"
#include "rooms/bathroom/BathRoom.h"
#include "rooms/kitchen/Kitchen.h"
#include "toolkit/RepairPanelRoom.h"

namespace rooms_test {

// Opens a room that ends in close-up repairs (the bathroom, the kitchen) as the game does,
// wide screen on, and plays it with touches a child could make: every touch point is checked
// to be on the screen, and every task is checked to show a hint when it is armed.
template <class R>
struct RepairRoomPlayer : TaskRoomPlayer<R> {
    using Base = TaskRoomPlayer<R>;
    using Base::carry;
    using Base::down;
    using Base::h;
    using Base::hint;
    using Base::move;
    using Base::room;
    using Base::row;
    using Base::screenshot;
    using Base::spray;
    using Base::tap;
    using Base::targets;
    using Base::up;

    // A finger on a target near the edge goes as near as the screen lets it.
    RepairRoomPlayer() { this->clampFingers = true; }

    const PuzzleRow& puzzle(int task) const { return *room->puzzleOf(task); }
    // Frames until the room is armed again; false if it stays locked for `limit` seconds.
    bool waitArmed(float limit = 8) {
        for (float t = 0; t < limit && room->isBusy; t += engine::HeadlessFrontend::kFrame)
            h.step();
        return !room->isBusy;
    }

    // Rubs every visible target of a drag task away.
    void clean(int task) { Base::rubAway(task, 40, "task"); }
    void carryAll(int task) {
        for (engine::Sprite* item : targets(task)) {
            if (item->getOpacity() != 255) continue;  // already in the bin
            ASSERT_TRUE(waitArmed()) << item->pictureName();
            carry(item);
        }
    }
    // Drags piece k onto its slot.
    void placePiece(const PuzzleRow& p, int k) {
        engine::Sprite* piece = room->piece(p, k);
        down(piece->getPosition());
        ASSERT_TRUE(room->toolPicked[static_cast<size_t>(p.pieceTask)]) << "piece " << k;
        move(room->slot(p, k)->getPosition());
        up(room->slot(p, k)->getPosition());
    }
    void solve(int task) {
        const PuzzleRow& p = puzzle(task);
        screenshot("closeup" + std::to_string(task + 1));
        for (int k = 1; k <= room->pieceCount(p); ++k) {
            if (!room->piece(p, k)->isVisible()) continue;  // already in its slot
            ASSERT_TRUE(waitArmed()) << "piece " << k;
            placePiece(p, k);
        }
    }

    void play(int task) {
        switch (row(task).kind) {
            case TaskKind::Carry:
                return carryAll(task);
            case TaskKind::Contact:
                return spray(task);
            case TaskKind::Tap:
            case TaskKind::OpenPopup:
                return tap(room->tapTarget->getPosition());
            case TaskKind::Repair:
                return solve(task);
            case TaskKind::Clean:
                return clean(task);
            case TaskKind::Place:
            case TaskKind::Own:
                FAIL() << "task " << task + 1 << " is of no kind these rooms play";
        }
    }
    // Plays every task before `task`, each one as soon as it is armed and hinted.
    void playUntil(int task) {
        for (int t = 0; t < task; ++t) {
            // A task of several taps stays current until its last one.
            for (int guard = 0; guard < 5 && room->currentTask() == t; ++guard) {
                ASSERT_TRUE(waitArmed()) << "task " << t + 1 << " never armed";
                ASSERT_NE(hint(), nullptr) << "no hint for task " << t + 1;
                play(t);
                if (room->currentTask() == t) h.step(0.6f);  // a release sends the tool home
            }
            ASSERT_GT(room->currentTask(), t) << "task " << t + 1 << " did not finish";
        }
        waitArmed();
    }
};

struct BathPlayer : RepairRoomPlayer<BathRoom> {
    BathPlayer() { shotPrefix = "bath_"; }
    engine::Sprite* piece(int task, int k) const { return room->piece(puzzle(task), k); }
    engine::Sprite* slot(int task, int k) const { return room->slot(puzzle(task), k); }

    // The whole room as its hints show it, and what each part leaves behind.
    void playToTheEnd() {
        h.step(1.6f);
        screenshot("start");
        EXPECT_EQ(itemOf(BathRoom::SweepLeaves).getPosition(), engine::Vec2(1040, 150));
        ASSERT_NE(hint(), nullptr);
        playUntil(BathRoom::MopFloor);
        rubHalfWay(BathRoom::MopFloor, 1);  // the mop on a stain
        playUntil(BathRoom::MendToilet);
        EXPECT_EQ(room->watch->pictureName(), "BathRoom_Watch2.png");
        EXPECT_EQ(room->mirror->pictureName(), "BathRoom_Mirror2.png");
        EXPECT_FLOAT_EQ(room->item(BathRoom::ToiletCloseUp).getScale(), 1.0f);
        playUntil(BathRoom::MendTub);
        EXPECT_FALSE(room->toiletCrack->isVisible());
        EXPECT_EQ(room->item(BathRoom::ToiletCloseUp).getScale(), 0);
        solve(BathRoom::MendTub);
        h.step(0.6f);
        screenshot("tub_mended");
        h.step(2.8f);
        EXPECT_EQ(room->currentTask(), BathRoom::kTaskCount);
        EXPECT_FALSE(room->tubCrack->isVisible());
        EXPECT_FALSE(room->tubCut->isVisible());
    }
};

struct KitchenPlayer : RepairRoomPlayer<Kitchen> {
    KitchenPlayer() { shotPrefix = "kitchen_"; }
    engine::Sprite* piece(int k) const { return room->piece(puzzle(Kitchen::MendWindow), k); }
    engine::Sprite* slot(int k) const { return room->slot(puzzle(Kitchen::MendWindow), k); }

    // The whole room as its hints show it, and what each part leaves behind.
    void playToTheEnd() {
        h.step(1.6f);
        screenshot("start");
        ASSERT_NE(hint(), nullptr);
        playUntil(Kitchen::RubWithTowel);
        rubHalfWay(Kitchen::RubWithTowel, 0);  // the towel on a stain
        playUntil(Kitchen::MendWindow);
        EXPECT_EQ(room->chimney->pictureName(), "Kitchen_Chimni2.png");
        EXPECT_EQ(room->lichi->pictureName(), "Kitchen_Lichi2.png");
        EXPECT_EQ(room->oven->pictureName(), "Kitchen_Oven2.png");
        solve(Kitchen::MendWindow);
        h.step(0.6f);
        screenshot("window_mended");
        h.step(1.5f);
        // Shrinking away, the close-up shows the mended window.
        EXPECT_EQ(room->windowPicture->pictureName(), "Kitchen_Window2.png");
        EXPECT_GT(room->item(Kitchen::WindowCloseUp).getScale(), 0);
        h.step(1.2f);
        EXPECT_EQ(room->currentTask(), Kitchen::kTaskCount);
        EXPECT_FALSE(room->windowCrack->isVisible());
        EXPECT_EQ(room->item(Kitchen::WindowCloseUp).getScale(), 0);
    }
};

}  // namespace rooms_test
