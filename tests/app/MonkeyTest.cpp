#include <gtest/gtest.h>

#include <map>

#include "Harness.h"
#include "InputRecorder.h"
#include "app/Monkey.h"
#include "engine/director/Director.h"

using namespace engine;

namespace {

// Holds copies only, since the layer and the button die with the harness. An entry in counts
// exists only for input that occurred, so count() tests for absence, while at() throws if a kind
// never came.
struct MonkeyRun {
    std::vector<InputRecorder::Seen> seen;
    std::map<std::string, int> counts;
    std::vector<bool> pauses;
    Rect levelButton;
    long events = 0;
};

// The monkey on a recording layer with a room's level button on screen, until it is done.
MonkeyRun runMonkey(uint32_t seed, bool keepToRoom, double seconds = 20) {
    testing_support::Harness h;
    auto scene = Scene::create();
    auto* game = scene->addChild(std::make_unique<InputRecorder>());
    auto button = Sprite::create("UI_Level.png");
    button->setPosition(300, 400);
    Node* levelButton = game->addChild(std::move(button));
    h.runScene(std::move(scene));

    MonkeyRun run;
    run.levelButton = levelButton->getBoundingBox();
    Monkey::Options o;
    o.seconds = seconds;
    o.seed = seed;
    o.keepToRoom = keepToRoom;
    o.pauseLoop = [&](bool pause) {
        run.pauses.push_back(pause);
        pause ? Director::instance().pause() : Director::instance().resume();
    };
    Monkey monkey(o);
    Director& d = Director::instance();
    for (int frame = 0; !monkey.done(); ++frame) {
        // The expectation alone would not end the loop, so the break below guards against a monkey
        // that never finishes. For 20 seconds the limit is 2400 frames.
        EXPECT_LT(frame, 2 * seconds * 60) << "the monkey ends on time";
        if (frame >= 2 * seconds * 60) break;
        // The driver is given the time the coming frame will reach, one frame ahead of the current
        // game time.
        monkey.beforeFrame(d.gameTime() + HeadlessFrontend::kFrame);
        h.frames(1);
    }
    h.frames(1);
    run.seen = game->seen;
    for (const auto& s : run.seen) ++run.counts[s.what];
    run.events = monkey.events();
    return run;
}

// Points exactly on the edge count as on screen: x 1024 is inside, 1024.5 is not.
bool offScreen(Vec2 p) {
    return p.x < 0 || p.x > 1024 || p.y < 0 || p.y > 768;
}

}  // namespace

TEST(Monkey, TouchesDragsHoldsAndPausesAndLeavesNothingHeldOrPaused) {
    const MonkeyRun run = runMonkey(7, false, 60);
    EXPECT_GT(run.events, 300);
    EXPECT_GT(run.counts.at("began"), 20);
    EXPECT_GT(run.counts.at("moved"), 200);
    EXPECT_EQ(run.counts.at("began"), run.counts.at("ended")) << "every finger is lifted";
    EXPECT_GT(run.counts.count("key 6"), 0u) << "Back presses";
    int releasedOff = 0, onButton = 0;
    for (const auto& s : run.seen) {
        // The conditions are added as 0 or 1, which counts the matching events.
        releasedOff += s.what == "ended" && offScreen(s.at);
        onButton += s.what == "began" && run.levelButton.containsPoint(s.at);
    }
    EXPECT_GT(releasedOff, 0);
    EXPECT_GT(onButton, 0) << "pictures on screen are a favourite target";
    ASSERT_FALSE(run.pauses.empty());
    EXPECT_FALSE(run.pauses.back()) << "the frame loop runs again at the end";
    EXPECT_FALSE(Director::instance().isPaused());
}

TEST(Monkey, KeptToARoomItNeverPressesBackNorTheLevelButton) {
    for (uint32_t seed : {1u, 2u, 3u}) {
        const MonkeyRun run = runMonkey(seed, true);
        EXPECT_EQ(run.counts.count("key 6"), 0u) << seed;
        // Moves are exempt, because a drag may cross the button on its way; only where a finger
        // lands or lifts matters.
        for (const auto& s : run.seen)
            if (s.what != "moved") {
                EXPECT_FALSE(run.levelButton.containsPoint(s.at)) << seed;
            }
    }
}

TEST(Monkey, TheSeedDecides) {
    // The two runs with seed 5 must agree in length and in every position. For seed 6 a different
    // number of events is enough to show that the seed has an effect.
    const auto a = runMonkey(5, false, 5), b = runMonkey(5, false, 5), c = runMonkey(6, false, 5);
    ASSERT_EQ(a.seen.size(), b.seen.size());
    for (size_t i = 0; i < a.seen.size(); ++i) EXPECT_EQ(a.seen[i].at, b.seen[i].at) << i;
    EXPECT_NE(a.events, c.events);
}

namespace {

// Reports itself done after a fixed number of beforeFrame calls and keeps the times it was given,
// so a test can see which frames it received.
class ScriptedDriver : public InputDriver {
  public:
    explicit ScriptedDriver(int frames) : frames_(frames) {}
    bool beforeFrame(double t) override {
        times.push_back(t);
        return true;
    }
    bool done() const override { return static_cast<int>(times.size()) >= frames_; }
    void finish() override { ++finished; }
    std::vector<double> times;
    int finished = 0;

  private:
    int frames_;
};

}  // namespace

TEST(Monkey, TheOneTakingOverStartsItsClockAnew) {
    auto first = std::make_unique<ScriptedDriver>(3);
    auto then = std::make_unique<ScriptedDriver>(1000);
    ScriptedDriver* a = first.get();
    ScriptedDriver* b = then.get();
    TakeOver chain(std::move(first), std::move(then));
    // Frames 1 to 3 go to the first driver. Frame 4, at 4/60 s, is the second one's first, and it
    // must be told 1/60 s: the time since the takeover, not since the start. The first is finished
    // once, at the handover or by finish(), but not twice.
    for (int frame = 1; frame <= 6; ++frame) chain.beforeFrame(frame / 60.0);
    chain.finish();
    EXPECT_EQ(a->times.size(), 3u);
    EXPECT_EQ(a->finished, 1);
    ASSERT_EQ(b->times.size(), 3u);
    EXPECT_NEAR(b->times[0], 1 / 60.0, 1e-9);
    EXPECT_EQ(b->finished, 1);
}
