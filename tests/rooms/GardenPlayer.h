#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "Harness.h"
#include "engine/media/Texture.h"
#include "frame/GameState.h"
#include "rooms/garden/Garden.h"
#include "toolkit/SpriteHelper.h"

namespace rooms_test {

// Opens the garden as the game does (wide screen on) and plays it with touches a child could
// make: every touch point is checked to be on the screen.
struct GardenPlayer {
    testing_support::Harness h;
    Garden* garden = nullptr;

    GardenPlayer() {
        testing_support::Harness::freshGame();
        IPhone5 = true;
        h.runScene(Garden::createScene());
        garden = h.layer<Garden>();
    }
    ~GardenPlayer() { resetGameState(); }

    const TaskRow& row(int task) const { return garden->row(task); }
    engine::Sprite* toolOf(int task) const { return garden->toolOf(task); }
    const std::vector<engine::Sprite*>& targets(int task) const {
        return garden->group(row(task).targets);
    }
    engine::Node* hint() const { return garden->getChildByTag(SpriteHelper::kHandTag); }
    bool armed() const { return !garden->isBusy; }

    void expectOnScreen(engine::Vec2 p) const {
        const engine::Vec2 s = garden->convertToWorldSpace(p);
        EXPECT_TRUE(s.x >= 0 && s.x <= 1024 && s.y >= 0 && s.y <= 768)
            << "a finger cannot reach (" << p.x << ", " << p.y << ")";
    }
    void down(engine::Vec2 p) {
        expectOnScreen(p);
        h.down(garden, p);
    }
    void move(engine::Vec2 p) {
        expectOnScreen(p);
        h.move(garden, p);
    }
    void up(engine::Vec2 p) { h.up(garden, p); }
    void tap(engine::Vec2 p) {
        down(p);
        up(p);
    }
    // The finger point that puts the task's probe on the middle of `target`.
    engine::Vec2 fingerOver(int task, const engine::Node* target) const {
        return target->getPosition() - row(task).probeOffset;
    }
    // The engine's complaints (missing files and the like), one per line.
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

    void waitUntilArmed(float most = 8) {
        for (int i = 0; i < static_cast<int>(most * 60) && !armed(); ++i) h.step();
    }
    void pickTool(int task) {
        ASSERT_TRUE(armed()) << "task " << task + 1 << " is not armed";
        down(toolOf(task)->getPosition());
        ASSERT_TRUE(garden->toolPicked[static_cast<size_t>(task)]) << "task " << task + 1;
    }
    // Rubs every visible target of a drag task away, then waits for the next tool.
    void clean(int task) {
        pickTool(task);
        engine::Vec2 at;
        for (engine::Sprite* t : targets(task)) {
            at = fingerOver(task, t);
            for (int i = 0; i < 130 && t->isVisible(); ++i) {
                move(at);
                if (i == 60 && t == targets(task).front())
                    screenshot("garden_task" + std::to_string(task + 1));
            }
            EXPECT_FALSE(t->isVisible()) << "task " << task + 1 << ": " << t->pictureName();
        }
        up(at);
        waitUntilArmed();
    }
    void carry(engine::Sprite* item) {
        down(item->getPosition());
        move(garden->tapTarget->getPosition());
        up(garden->tapTarget->getPosition());
    }
    void carryAll() {
        for (engine::Sprite* item : targets(Garden::GarbageIntoDustpan)) {
            carry(item);
            waitUntilArmed();
        }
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
            default:
                clean(task);
                break;
        }
    }

    // Writes a screenshot when TIDYUP_SCREENSHOT_DIR names a folder (for looking at the room).
    void screenshot(const std::string& name) const {
        if (const char* dir = std::getenv("TIDYUP_SCREENSHOT_DIR"))
            engine::writePng(std::string(dir) + "/" + name + ".png", h.screenshot());
    }
};

}  // namespace rooms_test
