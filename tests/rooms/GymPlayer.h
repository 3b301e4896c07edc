#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "Harness.h"
#include "engine/media/Texture.h"
#include "frame/GameState.h"
#include "rooms/gym/Gym.h"
#include "toolkit/SpriteHelper.h"

namespace rooms_test {

// Opens the gym as the game does (wide screen on) and plays it with touches a child could
// make: every touch point is checked to be on the screen.
struct GymPlayer {
    testing_support::Harness h;
    Gym* gym = nullptr;

    GymPlayer() {
        testing_support::Harness::freshGame();
        IPhone5 = true;
        h.runScene(Gym::createScene());
        gym = h.layer<Gym>();
    }
    ~GymPlayer() { resetGameState(); }

    const TaskRow& row(int task) const { return gym->row(task); }
    engine::Sprite* toolOf(int task) const { return gym->toolOf(task); }
    const std::vector<engine::Sprite*>& targets(int task) const {
        return gym->group(row(task).targets);
    }
    engine::Node* hint() const { return gym->getChildByTag(SpriteHelper::kHandTag); }

    void expectOnScreen(engine::Vec2 p) const {
        const engine::Vec2 s = gym->convertToWorldSpace(p);
        EXPECT_TRUE(s.x >= 0 && s.x <= 1024 && s.y >= 0 && s.y <= 768)
            << "a finger cannot reach (" << p.x << ", " << p.y << ")";
    }
    void down(engine::Vec2 p) {
        expectOnScreen(p);
        h.down(gym, p);
    }
    void move(engine::Vec2 p) {
        expectOnScreen(p);
        h.move(gym, p);
    }
    void up(engine::Vec2 p) { h.up(gym, p); }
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
    // Whether a sprite of the close-up lies under tapTarget, the point the tools aim at.
    bool underTapTarget(const engine::Node* n) const {
        const engine::Vec2 at =
            gym->convertToNodeSpace(n->getParent()->convertToWorldSpace(n->getPosition()));
        return gym->tapTarget->getBoundingBox().containsPoint(at);
    }
    bool looping(const char* sound) const { return h.audio().isLooping(sound); }

    void pickTool(int task) {
        ASSERT_FALSE(gym->isBusy) << "task " << task + 1 << " is not armed";
        down(toolOf(task)->getPosition());
        ASSERT_TRUE(gym->toolPicked[static_cast<size_t>(task)]) << "task " << task + 1;
    }
    // Rubs every visible target of a drag task away, then waits for the next tool.
    void clean(int task) {
        pickTool(task);
        engine::Vec2 at;
        for (engine::Sprite* t : targets(task)) {
            at = fingerOver(task, t);
            for (int i = 0; i < 130 && t->isVisible(); ++i) {
                move(at);
                if (i == 30 && t == targets(task).front())
                    screenshot("gym_task" + std::to_string(task + 1));
            }
            EXPECT_FALSE(t->isVisible()) << "task " << task + 1 << ": " << t->pictureName();
        }
        up(at);
        h.step(2.1f);
    }
    void carry(engine::Sprite* item) {
        down(item->getPosition());
        move(gym->tapTarget->getPosition());
        up(gym->tapTarget->getPosition());
    }
    void carryAll() {
        for (engine::Sprite* item : targets(Gym::GarbageIntoDustpan)) {
            carry(item);
            h.step(2.1f);
        }
    }
    void spray() {
        pickTool(Gym::SprayWall);
        const engine::Vec2 at =
            fingerOver(Gym::SprayWall, targets(Gym::SprayWall)[row(Gym::SprayWall).trigger]);
        move(at);
        up(at);
        h.step(7.1f);
    }
    void openCloseUp() {
        down(gym->tapTarget->getPosition());
        up(gym->tapTarget->getPosition());
        h.step(2.1f);
    }
    void glueOnce(float wait) {
        pickTool(Gym::GlueTears);
        const engine::Vec2 at = fingerOver(Gym::GlueTears, gym->tapTarget);
        move(at);
        up(at);
        h.step(wait);
    }
    void paintOnce(float wait) {
        pickTool(Gym::PaintPatches);
        const engine::Vec2 at = fingerOver(Gym::PaintPatches, gym->tapTarget);
        for (int i = 0; i < 125; ++i) move(at);
        up(at);
        h.step(wait);
    }

    // Plays every task before `task`.
    void playUntil(int task) {
        for (int i = 0; i < 200 && gym->isBusy; ++i) h.step();  // the first re-arm
        for (int t = 0; t < task; ++t) {
            switch (t) {
                case Gym::GarbageIntoDustpan:
                    carryAll();
                    break;
                case Gym::SprayWall:
                    spray();
                    break;
                case Gym::TapTreadmill:
                    openCloseUp();
                    break;
                case Gym::GlueTears:
                    glueOnce(3.6f);
                    glueOnce(4.6f);
                    break;
                case Gym::PaintPatches:
                    paintOnce(1.1f);
                    paintOnce(2.1f);
                    break;
                default:
                    clean(t);
                    break;
            }
            ASSERT_EQ(gym->currentTask(), t + 1) << "task " << t + 1 << " did not finish";
        }
    }

    // Writes a screenshot when TIDYUP_SCREENSHOT_DIR names a folder (for looking at the room).
    void screenshot(const std::string& name) const {
        if (const char* dir = std::getenv("TIDYUP_SCREENSHOT_DIR"))
            engine::writePng(std::string(dir) + "/" + name + ".png", h.screenshot());
    }
};

}  // namespace rooms_test
