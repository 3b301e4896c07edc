#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <utility>

#include "RoomTestKit.h"
#include "rooms/garden/Garden.h"

namespace rooms_test {

// Opens the garden as the game does (wide screen on) and plays it with touches a child could
// make: every touch point is checked to be on the screen.
struct GardenPlayer : TaskRoomPlayer<Garden> {
    Garden* garden = room;

    GardenPlayer() { shotPrefix = "garden_"; }

    bool armed() const { return !garden->isBusy; }
    void waitUntilArmed(float most = 8) {
        for (int i = 0; i < static_cast<int>(most * 60) && !armed(); ++i) h.step();
    }
    // Rubs every visible target of a drag task away, then waits for the next tool.
    void clean(int task) {
        rubAway(task, 60, "task");
        waitUntilArmed();
    }
    void carryAll() {
        for (engine::Sprite* item : targets(Garden::GarbageIntoDustpan)) {
            carry(item);
            waitUntilArmed();
        }
    }

    // What the task's tool must touch: where its hint ends.
    const engine::Node* contactTarget(int task) const {
        const auto k = static_cast<size_t>(garden->taskCounter - 1);
        const auto b = static_cast<size_t>(garden->benchSlat() - 1);
        switch (task) {
            case Garden::PutBoardNails:
            case Garden::HammerBoard:
                return garden->boardNails.at(k);
            case Garden::LaySlats:
                return garden->slatSlots.at(k);
            case Garden::PutBenchNails:
            case Garden::HammerBench:
                return garden->benchNails.at(b).at(k);
            default:
                return garden->tapTarget;
        }
    }
    // One touch of the tool on its target; the run that follows ends in the next re-arm.
    void touchOnce(int task) {
        pickTool(task);
        const engine::Vec2 at = fingerOver(task, contactTarget(task));
        move(at);
        EXPECT_TRUE(garden->taskDone[static_cast<size_t>(task)]) << "task " << task + 1;
        up(at);
        waitUntilArmed();
    }
    void tapAndWait(engine::Vec2 p) {
        ASSERT_TRUE(armed());
        tap(p);
        waitUntilArmed();
    }
    void placePiece(engine::Sprite* piece) {
        ASSERT_TRUE(armed());
        down(piece->getPosition());
        move(garden->popup->getPosition());
        up(garden->popup->getPosition());
        waitUntilArmed();
    }
    // Rubs the brush over `zone` until `paint` is hidden.
    void paint(int task, const engine::Node* zone, const engine::Node* paint, int most = 130) {
        pickTool(task);
        const engine::Vec2 at = fingerOver(task, zone);
        for (int i = 0; i < most && paint->isVisible(); ++i) move(at);
        up(at);
    }

    // One stroke over the three broken ends, then the close-up closes and the level ends.
    void paintBench() {
        pickTool(Garden::PaintBench);
        engine::Vec2 at;
        for (const engine::Sprite* cut : targets(Garden::PaintBench)) {
            at = fingerOver(Garden::PaintBench, cut);
            for (int i = 0; i < 130 && cut->isVisible(); ++i) move(at);
            EXPECT_FALSE(cut->isVisible());
        }
        up(at);
        h.step(3.1f);
    }

    // Where the task's hint starts and ends, by what the player is to do next.
    std::pair<engine::Vec2, engine::Vec2> hintWay(int task) const {
        const TaskRow& r = row(task);
        switch (r.hint) {
            case Hint::TargetToItem:
                for (const engine::Sprite* item : targets(task))
                    if (item->getOpacity() == 255)
                        return {item->getPosition(), itemOf(task).getPosition()};
                break;
            case Hint::ItemToFirstTarget:
                for (const engine::Sprite* t : targets(task))
                    if (t->isVisible()) return {itemOf(task).getPosition(), t->getPosition()};
                break;
            case Hint::ItemToTrigger: {
                const engine::Node* to =
                    task == Garden::PaintBoard ? &itemOf(Garden::LayPlate) : contactTarget(task);
                return {itemOf(task).getPosition(), to->getPosition()};
            }
            case Hint::PulseOnTapTarget:
                return {garden->tapTarget->getPosition(), garden->tapTarget->getPosition()};
            case Hint::PulseOnItem:
                return {itemOf(task).getPosition(), itemOf(task).getPosition()};
            default:
                break;
        }
        for (const engine::Sprite* piece : garden->pieces)
            if (piece->isVisible()) return {piece->getPosition(), garden->popup->getPosition()};
        return {};
    }
    // The hand shows the next move: it pulses on the spot, or moves along the way.
    void expectHint(int task) {
        const auto [from, to] = hintWay(task);
        h.frames(3);
        const engine::Node* hand = hint();
        ASSERT_NE(hand, nullptr) << "no hint for task " << task + 1;
        const engine::Vec2 at = hand->getPosition();
        EXPECT_LT(std::abs(at.distance(from) + at.distance(to) - from.distance(to)), 1)
            << "task " << task + 1 << ": the hand at (" << at.x << ", " << at.y << ")";
    }

    // Plays every task before `task`.
    void playUntil(int task) {
        waitUntilArmed();  // the first re-arm
        for (int t = 0; t < task; ++t) {
            play(t);
            ASSERT_EQ(garden->currentTask(), t + 1) << "task " << t + 1 << " did not finish";
        }
    }
    void play(int task) {
        switch (task) {
            case Garden::GarbageIntoDustpan:
                carryAll();
                break;
            case Garden::TapPotAndBowl:
                tapAndWait(garden->tapTarget->getPosition());
                tapAndWait(garden->tapTarget->getPosition());
                break;
            case Garden::PlaceBowlPieces:
                for (engine::Sprite* piece : garden->pieces) placePiece(piece);
                break;
            case Garden::OpenBoard:
                tapAndWait(garden->brokenBoard->getPosition());
                break;
            case Garden::OpenBench:
                tapAndWait(garden->bench->getPosition());
                break;
            case Garden::PutBoardNails:
            case Garden::HammerBoard:
                touchOnce(task);
                touchOnce(task);
                break;
            case Garden::LaySlats:
                for (int i = 0; i < Garden::kSlats; ++i) touchOnce(task);
                break;
            case Garden::PutBenchNails:
            case Garden::HammerBench:
                for (int i = 0; i < 2 * Garden::kSlats; ++i) touchOnce(task);
                break;
            case Garden::PullOldNails:
            case Garden::LayPlate:
                touchOnce(task);
                break;
            case Garden::PaintBoard:
                paint(task, garden->tapTarget, &garden->itemOf(Garden::LayPlate));
                waitUntilArmed();
                break;
            case Garden::PaintBench:
                paintBench();
                break;
            default:
                clean(task);
                break;
        }
    }

    // The whole room as its hints show it, and what each part leaves behind.
    void playToTheEnd() {
        waitUntilArmed();
        screenshot("start");
        for (int t = 0; t < Garden::kTaskCount; ++t) {
            expectHint(t);
            switch (t) {
                case Garden::PlaceBowlPieces:
                    screenshot("bowl");
                    break;
                case Garden::PullOldNails:
                    screenshot("board");
                    break;
                case Garden::HammerBoard:
                    screenshot("board_nails");
                    break;
                case Garden::LaySlats:
                    screenshot("bench");
                    break;
                case Garden::HammerBench:
                    screenshot("bench_nails");
                    break;
                case Garden::PaintBoard:
                    screenshot("board_paint");
                    break;
                case Garden::PaintBench:
                    screenshot("bench_paint");
                    break;
                default:
                    break;
            }
            play(t);
            ASSERT_EQ(garden->currentTask(), t + 1) << "task " << t + 1 << " did not finish";
        }
        EXPECT_EQ(garden->popup->getScale(), 0);
        EXPECT_EQ(garden->backdrop->getOpacity(), 0);
        EXPECT_EQ(garden->brokenBoard->pictureName(), "Garden_RepairBord.png");
        EXPECT_EQ(garden->bowlParts[3]->pictureName(), "Garden_FlowerHub.png");
        for (const engine::Sprite* crack : garden->benchCracks) EXPECT_FALSE(crack->isVisible());
    }
};

}  // namespace rooms_test
