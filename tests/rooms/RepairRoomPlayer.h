#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <string>

#include "Harness.h"
#include "engine/media/Texture.h"
#include "frame/GameState.h"
#include "toolkit/RepairPanelRoom.h"
#include "toolkit/SpriteHelper.h"

namespace rooms_test {

// Opens a room that ends in close-up repairs (the bathroom, the kitchen) as the game does,
// wide screen on, and plays it with touches a child could make: every touch point is checked
// to be on the screen, and every task is checked to show a hint when it is armed.
template <class R>
struct RepairRoomPlayer {
    testing_support::Harness h;
    R* room = nullptr;
    // Filled in by the play-through: a close-up stops here to have its picture taken.
    std::string shotPrefix;

    RepairRoomPlayer() {
        testing_support::Harness::freshGame();
        IPhone5 = true;
        h.runScene(R::createScene());
        room = h.layer<R>();
    }
    ~RepairRoomPlayer() { resetGameState(); }

    const TaskRow& row(int task) const { return room->row(task); }
    engine::Sprite* toolOf(int task) const { return room->toolOf(task); }
    const std::vector<engine::Sprite*>& targets(int task) const {
        return room->group(row(task).targets);
    }
    engine::Node* hint() const { return room->getChildByTag(SpriteHelper::kHandTag); }
    const PuzzleRow& puzzle(int task) const { return *room->puzzleOf(task); }

    void expectOnScreen(engine::Vec2 p) const {
        const engine::Vec2 s = room->convertToWorldSpace(p);
        EXPECT_TRUE(s.x >= 0 && s.x <= 1024 && s.y >= 0 && s.y <= 768)
            << "a finger cannot reach (" << p.x << ", " << p.y << ")";
    }
    void down(engine::Vec2 p) {
        expectOnScreen(p);
        h.down(room, p);
    }
    void move(engine::Vec2 p) {
        expectOnScreen(p);
        h.move(room, p);
    }
    void up(engine::Vec2 p) { h.up(room, p); }
    void tap(engine::Vec2 p) {
        down(p);
        up(p);
    }
    // The finger point that puts the task's probe on the middle of `target`, or as near as
    // the screen's edge lets a finger go.
    engine::Vec2 fingerOver(int task, const engine::Node* target) const {
        engine::Vec2 s = room->convertToWorldSpace(target->getPosition() - row(task).probeOffset);
        s.x = std::clamp(s.x, 2.0f, 1022.0f);
        s.y = std::clamp(s.y, 2.0f, 766.0f);
        return room->convertToNodeSpace(s);
    }
    std::string errors() const {
        std::string out;
        for (const std::string& line : h.log())
            if (line.find("\terror\t") != std::string::npos) out += line + "\n";
        return out;
    }
    bool looping(const char* sound) const { return h.audio().isLooping(sound); }
    size_t timesPlayed(const std::string& sound) const {
        size_t n = 0;
        for (const std::string& s : h.audio().played()) n += s == sound;
        return n;
    }
    // Frames until the room is armed again; false if it stays locked for `limit` seconds.
    bool waitArmed(float limit = 8) {
        for (float t = 0; t < limit && room->isBusy; t += engine::HeadlessFrontend::kFrame)
            h.step();
        return !room->isBusy;
    }

    void pickTool(int task) {
        ASSERT_FALSE(room->isBusy) << "task " << task + 1 << " is not armed";
        down(toolOf(task)->getPosition());
        ASSERT_TRUE(room->toolPicked[static_cast<size_t>(task)]) << "task " << task + 1;
    }
    // Rubs every visible target of a drag task away.
    void clean(int task) {
        pickTool(task);
        engine::Vec2 at;
        for (engine::Sprite* t : targets(task)) {
            at = fingerOver(task, t);
            for (int i = 0; i < 130 && t->isVisible(); ++i) {
                move(at);
                if (i == 40 && t == targets(task).front())
                    screenshot("task" + std::to_string(task + 1));
            }
            EXPECT_FALSE(t->isVisible()) << "task " << task + 1 << ": " << t->pictureName();
        }
        up(at);
    }
    void carry(engine::Sprite* item) {
        down(item->getPosition());
        move(room->tapTarget->getPosition());
        up(room->tapTarget->getPosition());
    }
    void carryAll(int task) {
        for (engine::Sprite* item : targets(task)) {
            if (item->getOpacity() != 255) continue;  // already in the bin
            ASSERT_TRUE(waitArmed()) << item->pictureName();
            carry(item);
        }
    }
    void spray(int task) {
        pickTool(task);
        const engine::Vec2 at = fingerOver(task, targets(task)[row(task).trigger]);
        move(at);
        up(at);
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
                return tap(room->tapTarget->getPosition());
            case TaskKind::Own:
                return solve(task);
            case TaskKind::Drag:
                return clean(task);
        }
    }
    // A child's random taps and drags anywhere on the screen but the level button, each
    // followed by a random wait.
    void fidget(uint32_t seed, int touches) {
        std::mt19937 rng(seed);
        std::uniform_real_distribution<float> x(2, 1022), y(2, 766), step(-40, 40), wait(0, 1.2f);
        std::uniform_int_distribution<int> moves(0, 60);
        const engine::Rect levelButton = room->levelButton->getBoundingBox();
        auto layerPoint = [&](engine::Vec2 screen) { return room->convertToNodeSpace(screen); };
        for (int i = 0; i < touches; ++i) {
            engine::Vec2 at{x(rng), y(rng)};
            if (levelButton.containsPoint(layerPoint(at))) continue;
            down(layerPoint(at));
            for (int m = moves(rng); m > 0; --m) {
                at.x = std::clamp(at.x + step(rng), 2.0f, 1022.0f);
                at.y = std::clamp(at.y + step(rng), 2.0f, 766.0f);
                move(layerPoint(at));
            }
            up(layerPoint(at));
            h.step(wait(rng));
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

    // Writes a screenshot when TIDYUP_SCREENSHOT_DIR names a folder (for looking at the room).
    void screenshot(const std::string& name) const {
        if (const char* dir = std::getenv("TIDYUP_SCREENSHOT_DIR"))
            engine::writePng(std::string(dir) + "/" + shotPrefix + name + ".png", h.screenshot());
    }
};

}  // namespace rooms_test
