#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "FreshGame.h"
#include "Harness.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/media/Texture.h"
#include "state/GameState.h"
#include "toolkit/PiecePuzzle.h"
#include "toolkit/SpriteHelper.h"
#include "toolkit/ToolPanelRoom.h"

namespace rooms_test {

// What every room player starts from: opens room R as the game does (wide screen on unless
// asked) and touches it as a child could, every touch point checked to be on the screen.
template <class R>
struct RoomTestKit {
    testing_support::Harness h;
    R* room = nullptr;
    // Put before every screenshot's name.
    std::string shotPrefix;

    explicit RoomTestKit(bool wide = true) {
        testing_support::freshGame();
        IPhone5 = wide;
        h.runScene(R::createScene());
        room = h.layer<R>();
    }
    ~RoomTestKit() { resetGameState(); }
    RoomTestKit(const RoomTestKit&) = delete;
    RoomTestKit& operator=(const RoomTestKit&) = delete;

    // The hand that shows the next move.
    engine::Node* hint() const { return room->getChildByTag(SpriteHelper::kHandTag); }

    void expectOnScreen(engine::Vec2 p) const {
        const engine::Vec2 s = room->convertToWorldSpace(p);
        EXPECT_TRUE(s.x >= 0 && s.x <= 1024 && s.y >= 0 && s.y <= 768)
            << "a finger cannot reach (" << p.x << ", " << p.y << ")";
    }
    // A point off the screen: the finger goes as near as the screen's edge lets it.
    engine::Vec2 reach(engine::Vec2 p) const {
        engine::Vec2 at = room->convertToWorldSpace(p);
        at.x = std::clamp(at.x, 2.0f, 1022.0f);
        at.y = std::clamp(at.y, 2.0f, 766.0f);
        return room->convertToNodeSpace(at);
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

    bool looping(const char* sound) const { return h.audio().isLooping(sound); }
    // How many times `sound` has been started.
    size_t played(const std::string& sound) const {
        size_t n = 0;
        for (const std::string& s : h.audio().played()) n += s == sound;
        return n;
    }
    // The engine's complaints (missing files and the like), one per line.
    std::string errors() const {
        std::string out;
        for (const std::string& line : h.log())
            if (line.find("\terror\t") != std::string::npos) out += line + "\n";
        return out;
    }

    // The room's level-complete celebrations: its children of type T at their z order, 500.
    template <class T = engine::ParticleSystem>
    int celebrations() const {
        int n = 0;
        for (size_t i = 0; i < room->getChildrenCount(); ++i) {
            const engine::Node* c = room->getChildAt(i);
            n += c->getLocalZOrder() == 500 && dynamic_cast<const T*>(c);
        }
        return n;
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

    // The praise bursts playing at `at` on the room.
    int burstsAt(engine::Vec2 at) const {
        int n = 0;
        for (size_t i = 0; i < room->getChildrenCount(); ++i) {
            const engine::Node* c = room->getChildAt(i);
            n += c->getPosition() == at && c->getLocalZOrder() == 100 &&
                 dynamic_cast<const engine::ParticleSystem*>(c);
        }
        return n;
    }

    // Every piece of a repair puzzle taken up and brought in one move onto the middle of each
    // other piece's slot, then let go. Gives the drops that did not keep the piece in the
    // hand ("piece 2 on slot 1"): none, when only its own slot takes a piece. `held()` says
    // whether the piece is still in the hand, `waitArmed()` waits until it can be taken
    // again; a piece stands at `offset` from the finger.
    template <class Held, class Wait>
    std::vector<std::string> wrongDrops(const PiecePuzzle& puzzle, Held held, Wait waitArmed,
                                        engine::Vec2 offset = {0, 0}) {
        std::vector<std::string> snapped;
        for (int k = 1; k <= puzzle.pairCount(); ++k) {
            for (int j = 1; j <= puzzle.pairCount(); ++j) {
                if (j == k) continue;
                waitArmed();
                const std::string what =
                    "piece " + std::to_string(k) + " on slot " + std::to_string(j);
                const engine::Vec2 from = room->layerPosition(puzzle.piece(k));
                const engine::Vec2 onto = room->layerPosition(puzzle.slotFor(j)) - offset;
                down(from);
                if (!held()) {
                    snapped.push_back(what + ": not taken up");
                    continue;
                }
                move(onto);
                if (!held() || puzzle.slotFor(k)->isVisible() || puzzle.slotFor(j)->isVisible())
                    snapped.push_back(what);
                up(onto);
                h.step(1);
            }
        }
        return snapped;
    }

    // Writes a screenshot when TIDYUP_SCREENSHOT_DIR names a folder (for looking at the room).
    void screenshot(const std::string& name) const {
        if (const char* dir = std::getenv("TIDYUP_SCREENSHOT_DIR"))
            engine::writePng(std::string(dir) + "/" + shotPrefix + name + ".png", h.screenshot());
    }
};

// A room of tool tasks (the gym, the garden, the bathroom, the kitchen): its rows, its tools
// and the moves that most tasks are made of.
template <class R>
struct TaskRoomPlayer : RoomTestKit<R> {
    using RoomTestKit<R>::room;
    using RoomTestKit<R>::down;
    using RoomTestKit<R>::move;
    using RoomTestKit<R>::up;
    using RoomTestKit<R>::screenshot;
    // Whether a finger point off the screen is taken to the screen's edge.
    bool clampFingers = false;

    const TaskRow& row(int task) const { return room->row(task); }
    engine::Sprite& itemOf(int task) const { return room->itemOf(task); }
    const std::vector<engine::Sprite*>& targets(int task) const {
        return room->group(row(task).targets);
    }
    // The finger point that puts the task's probe on the middle of `target` (with
    // clampFingers, or as near as the screen's edge lets a finger go).
    engine::Vec2 fingerOver(int task, const engine::Node* target) const {
        const engine::Vec2 p = target->getPosition() - row(task).probeOffset;
        return clampFingers ? this->reach(p) : p;
    }

    // The finger point that puts the task's probe just below `target`, its box clear of the
    // target's.
    engine::Vec2 fingerBeside(int task, const engine::Node* target) const {
        const engine::Rect box = target->getBoundingBox();
        const float probeHalf = room->collisionProbe->getBoundingBox().size.height / 2;
        return engine::Vec2{box.center().x, box.minY() - probeHalf - 2} - row(task).probeOffset;
    }

    void pickTool(int task) {
        ASSERT_FALSE(room->isBusy) << "task " << task + 1 << " is not armed";
        down(itemOf(task).getPosition());
        ASSERT_TRUE(room->toolPicked[static_cast<size_t>(task)]) << "task " << task + 1;
    }
    // Rubs every visible target of a drag task away; the first one is photographed as
    // `shot` and the task's number after `shotAt` rubs.
    void rubAway(int task, int shotAt, const std::string& shot) {
        pickTool(task);
        engine::Vec2 at;
        for (engine::Sprite* t : targets(task)) {
            at = fingerOver(task, t);
            for (int i = 0; i < 130 && t->isVisible(); ++i) {
                move(at);
                if (i == shotAt && t == targets(task).front())
                    screenshot(shot + std::to_string(task + 1));
            }
            EXPECT_FALSE(t->isVisible()) << "task " << task + 1 << ": " << t->pictureName();
        }
        up(at);
    }
    // An item onto tapTarget in one move.
    void carry(engine::Sprite* item) {
        down(item->getPosition());
        move(room->tapTarget->getPosition());
        up(room->tapTarget->getPosition());
    }
    // Half-way through a drag task: 60 rubs on target k, a look at the room, then let go
    // and back home.
    void rubHalfWay(int task, size_t k) {
        pickTool(task);
        const engine::Vec2 at = fingerOver(task, targets(task)[k]);
        this->h.rub(room, at, 60);
        screenshot("midway");
        up(at);
        this->h.step(0.6f);
    }
    // One touch of the task's tool on its trigger target.
    void spray(int task) {
        pickTool(task);
        const engine::Vec2 at = fingerOver(task, targets(task)[row(task).trigger]);
        move(at);
        up(at);
    }
};

}  // namespace rooms_test
