#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <string>

#include "Harness.h"
#include "engine/media/Texture.h"
#include "frame/GameState.h"
#include "toolkit/SpriteHelper.h"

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
        testing_support::Harness::freshGame();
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

    // Writes a screenshot when TIDYUP_SCREENSHOT_DIR names a folder (for looking at the room).
    void screenshot(const std::string& name) const {
        if (const char* dir = std::getenv("TIDYUP_SCREENSHOT_DIR"))
            engine::writePng(std::string(dir) + "/" + shotPrefix + name + ".png", h.screenshot());
    }
};

}  // namespace rooms_test
