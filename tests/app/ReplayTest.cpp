#include <gtest/gtest.h>

#include "Harness.h"
#include "InputRecorder.h"
#include "app/Replay.h"
#include "engine/director/Director.h"

using namespace engine;

namespace {

// A parse error is reported but does not stop the test; the events returned may then be
// incomplete.
std::vector<ReplayEvent> parse(const std::string& text) {
    std::vector<ReplayEvent> events;
    std::string error;
    EXPECT_TRUE(parseReplay(text, "test.txt", events, error)) << error;
    return events;
}

}  // namespace

TEST(Replay, EventsArriveInTheFrameTheyAreDueInFileOrder) {
    testing_support::Harness h;
    auto scene = Scene::create();
    auto* game = scene->addChild(std::make_unique<InputRecorder>());
    h.runScene(std::move(scene));

    const auto events = parse(
        "0.5 down 100 200   # a finger\n"
        "0.5 move 110 200\n"
        "0.6 up 110 200\n"
        "0.2 back\n"  // earlier than the line above: delivered first all the same
        "1 drag 0 0 30 60 3\n"
        "1 dump\n");
    // The drag touches at 1 s, makes its 3 moves one frame apart and lifts a frame later, so it
    // ends 4 frames after it began.
    EXPECT_NEAR(replayEnd(events), 1 + 4.0 / 60, 1e-9);

    std::vector<size_t> seenAtDump;
    ReplayDriver driver(events, [&] { seenAtDump.push_back(game->seen.size()); });
    Director& d = Director::instance();
    // 90 frames are 1.5 s, well past the last event at about 1.07 s.
    for (int frame = 0; frame < 90; ++frame) {
        ASSERT_TRUE(driver.beforeFrame(d.gameTime() + HeadlessFrontend::kFrame));
        h.frames(1);
    }
    driver.finish();

    struct Want {
        const char* what;
        Vec2 at;
        double time;
    };
    // The drag is cut into equal parts: from (0, 0) to (30, 60) in 3 moves is (10, 20) each. The
    // lift repeats the last position.
    const Want want[] = {
        {"key 6", {}, 0.2},
        {"began", {100, 200}, 0.5},
        {"moved", {110, 200}, 0.5},
        {"ended", {110, 200}, 0.6},
        {"began", {0, 0}, 1},
        {"moved", {10, 20}, 1 + 1 / 60.0},
        {"moved", {20, 40}, 1 + 2 / 60.0},
        {"moved", {30, 60}, 1 + 3 / 60.0},
        {"ended", {30, 60}, 1 + 4 / 60.0},
    };
    ASSERT_EQ(game->seen.size(), std::size(want));
    for (size_t i = 0; i < std::size(want); ++i) {
        EXPECT_EQ(game->seen[i].what, want[i].what) << i;
        EXPECT_NEAR(game->seen[i].at.x, want[i].at.x, 1e-4) << i;
        EXPECT_NEAR(game->seen[i].at.y, want[i].at.y, 1e-4) << i;
        EXPECT_NEAR(game->seen[i].time, want[i].time, 1e-3) << i;
    }
    // The dump due at 1 s shows that frame's input handled: the drag's first touch.
    EXPECT_EQ(seenAtDump, std::vector<size_t>{5});
}

TEST(Replay, DumpDueInTheLastFrameIsPrintedAtTheEnd) {
    testing_support::Harness h;
    h.runScene(Scene::create());
    int dumps = 0;
    ReplayDriver driver(parse("0 dump\n0 dump\n"), [&] { ++dumps; });
    // Handing over the frame does not run its dumps, as they should show the state after it. With
    // no further frame to trigger them, finish() does.
    driver.beforeFrame(HeadlessFrontend::kFrame);
    h.frames(1);
    EXPECT_EQ(dumps, 0);
    driver.finish();
    EXPECT_EQ(dumps, 2);
}

TEST(Replay, AcceptsBlankLinesCommentsAndSpacing) {
    const auto events = parse("# a replay\n\n  \t\n2.25\tdown\t1.5  -3   \r\n3 back#pressed\n");
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].kind, ReplayEvent::Down);
    EXPECT_EQ(events[0].time, 2.25);
    EXPECT_EQ(events[0].from, Vec2(1.5f, -3));
    EXPECT_EQ(events[0].line, 4);
    EXPECT_EQ(events[1].kind, ReplayEvent::Back);
    EXPECT_EQ(events[1].line, 5);
}
