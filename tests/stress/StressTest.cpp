// Random touches, drags and Back presses at random times in every scene: nothing may
// crash, and the game must still find its way back to the menus afterwards.
#include <gtest/gtest.h>

#include <random>

#include "Harness.h"
#include "engine/bridge/JavaBridge.h"
#include "engine/director/Director.h"
#include "frame/GameApp.h"
#include "game/Routes.h"
#include "state/GameState.h"

using namespace engine;

namespace {

class RandomChild {
  public:
    explicit RandomChild(uint32_t seed) : rng_(seed) {}

    // One frame of a child's fingers: sometimes down, wandering while down, sometimes Back.
    void frame() {
        Director& d = Director::instance();
        if (down_) {
            point_ = {clampX(point_.x + jitter(40)), clampY(point_.y + jitter(40))};
            d.queueTouchMoved(0, point_);
            if (--left_ <= 0) {
                d.queueTouchEnded(0, point_);
                down_ = false;
            }
        } else if (chance(0.15)) {
            point_ = {uniform(0, 1024), uniform(0, 768)};
            d.queueTouchBegan(0, point_);
            down_ = true;
            left_ = static_cast<int>(uniform(0, 90));
        } else if (chance(0.002)) {
            d.queueKeyReleased(kKeyBack);
        }
    }

  private:
    float uniform(float lo, float hi) {
        return std::uniform_real_distribution<float>(lo, hi)(rng_);
    }
    float jitter(float r) { return uniform(-r, r); }
    bool chance(double p) { return std::bernoulli_distribution(p)(rng_); }
    static float clampX(float x) { return std::clamp(x, 0.0f, 1024.0f); }
    static float clampY(float y) { return std::clamp(y, 0.0f, 768.0f); }

    std::mt19937 rng_;
    Vec2 point_;
    bool down_ = false;
    int left_ = 0;
};

std::string layerName(const testing_support::Harness& h) {
    return h.scene() && h.scene()->getLayer() ? h.scene()->getLayer()->className() : "";
}

}  // namespace

class RandomInput : public ::testing::TestWithParam<std::tuple<int, int>> {};

TEST_P(RandomInput, NoCrashAndBackLeadsToTheMenus) {
    const auto [level, seed] = GetParam();
    testing_support::Harness h(static_cast<uint32_t>(seed));
    resetGameState();
    LEVEL = level;
    GameApp app(registerRoutes);
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    RandomChild child(static_cast<uint32_t>(level * 7919 + seed));
    for (int f = 0; f < 60 * 90 && !Director::instance().hasEnded(); ++f) {
        child.frame();
        h.frames(1);
    }
    if (Director::instance().hasEnded()) return;  // the child found the quit prompt's yes
    h.up(nullptr, {0, 0});

    // Back out of wherever the child left the game.
    for (int i = 0; i < 4; ++i) {
        const std::string name = layerName(h);
        if (name == "MainScreen" || name == "LevelScreen") break;
        h.back();
        h.step(5);
    }
    const std::string name = layerName(h);
    EXPECT_TRUE(name == "MainScreen" || name == "LevelScreen") << "ended on " << name;
    resetGameState();
}

// The title, every room, and the level selection.
INSTANTIATE_TEST_SUITE_P(Scenes, RandomInput,
                         ::testing::Combine(::testing::Values(0, 2, 3, 4, 5, 6, 7, 8, 9, 10),
                                            ::testing::Values(1, 2, 3)));
