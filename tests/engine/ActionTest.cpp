#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Harness.h"
#include "engine/action/Action.h"
#include "engine/scene/Sprite.h"

using namespace engine;

namespace {

// The harness comes first so that it is there before the scene is made. The scene owns the node,
// so the pointer is good just as long as the node stays in it.
struct Stage {
    testing_support::Harness h;
    Node* node = nullptr;
    Stage() {
        auto scene = Scene::create();
        node = scene->addChild(Node::create());
        h.runScene(std::move(scene));
    }
};

}  // namespace

TEST(Actions, EndValuesAreExact) {
    Stage s;
    s.node->setOpacity(255);
    // moveTo and jumpTo both set the position and share one end point, so the result doesn't
    // depend on which runs last. Fading from 255 to 254 leaves no room for a rounding slip, and
    // 720 degrees must not be folded back to 0.
    s.node->runAction(spawn(moveTo(0.3f, {10.5f, -3}), scaleTo(0.3f, 0.9f, 1.1f),
                            rotateBy(0.3f, 720), fadeTo(0.3f, 254),
                            jumpTo(0.3f, {10.5f, -3}, 10, 3)));
    s.h.step(0.5f);
    EXPECT_EQ(s.node->getPosition(), (Vec2{10.5f, -3}));
    EXPECT_FLOAT_EQ(s.node->getScaleX(), 0.9f);
    EXPECT_FLOAT_EQ(s.node->getScaleY(), 1.1f);
    EXPECT_FLOAT_EQ(s.node->getRotation(), 720);
    EXPECT_EQ(s.node->getOpacity(), 254);
    EXPECT_EQ(s.node->getNumberOfRunningActions(), 0u);
}

TEST(Actions, BackEasingOvershootsAndLandsExactly) {
    Stage s;
    s.node->setPosition(0, 0);
    s.node->runAction(easeBackOut(moveTo(1, {100, 0})));
    float most = 0;
    // 70 frames outlast the 1 s move, so both the overshoot and the landing are seen.
    for (int i = 0; i < 70; ++i) {
        s.h.frames(1);
        most = std::max(most, s.node->getPositionX());
    }
    // The peak has to be clearly past the target, while the final value must be exactly 100.
    EXPECT_GT(most, 100.5f);
    EXPECT_EQ(s.node->getPositionX(), 100);

    s.node->runAction(easeBackIn(scaleTo(0.5f, 0)));
    float largest = 0;
    for (int i = 0; i < 40; ++i) {
        s.h.frames(1);
        largest = std::max(largest, s.node->getScale());
    }
    EXPECT_GT(largest, 1);  // pulls back past its start before leaving
    EXPECT_EQ(s.node->getScale(), 0);
}

TEST(Actions, SequenceCarriesLeftoverTimeAndRunsInstantStepsWhenReached) {
    Stage s;
    int calls = 0;
    // 0.25 s is 15 frames; the move then must have used the rest of the frame that ended it.
    s.node->runAction(
        sequence(delay(0.25f), callFunc([&] { ++calls; }), hide(), moveTo(0.25f, {100, 0})));
    // One frame short of the delay, so the callback must not have run yet. The next frame ends the
    // delay and runs the callback and hide() together; the move has then no time left to use and
    // stays at 0.
    s.h.frames(14);
    EXPECT_EQ(calls, 0);
    s.h.frames(1);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(s.node->isVisible());
    EXPECT_EQ(s.node->getPositionX(), 0);
    s.h.frames(15);
    EXPECT_EQ(s.node->getPositionX(), 100);
}

TEST(Actions, RepeatCountsAndForeverKeepsGoing) {
    Stage s;
    int n = 0, m = 0;
    s.node->runAction(repeat(sequence(delay(0.1f), callFunc([&] { ++n; })), 3));
    s.node->runAction(repeatForever(sequence(delay(0.1f), callFunc([&] { ++m; }))));
    s.node->runAction(repeatForever(sequence(scaleTo(0.1f, 2), scaleTo(0.1f, 1))));
    s.h.step(0.1f);
    // After 0.1 s the first half of the scaling round has just ended at 2, before the second half
    // takes it back to 1.
    EXPECT_FLOAT_EQ(s.node->getScale(), 2);  // the endless repeat drives its target too
    s.h.step(0.9f);
    EXPECT_EQ(n, 3);
    // A full second holds about ten rounds of 0.1 s; asking for nine allows for rounding in the
    // summed frame times.
    EXPECT_GE(m, 9);
    // The counted repeat has ended and gone; the two endless ones remain.
    EXPECT_EQ(s.node->getNumberOfRunningActions(), 2u);
}

TEST(Actions, ZeroTimeForeverLoopDoesNotHang) {
    Stage s;
    int n = 0;
    s.node->runAction(repeatForever(callFunc([&] { ++n; })));
    s.h.frames(3);
    // A round that takes no time runs once per frame, so three frames give three calls.
    EXPECT_EQ(n, 3);
}

TEST(Actions, NodeRemovingItselfFromItsCallbackIsSafe) {
    Stage s;
    // Taken before the node removes itself, since the plain pointer can't tell whether the node
    // still exists.
    WeakRef<Node> ref = s.node->weak();
    bool after = false;
    s.node->runAction(
        sequence(callFunc([&] { s.node->removeFromParent(); }), callFunc([&] { after = true; })));
    s.h.frames(2);
    EXPECT_EQ(ref.get(), nullptr);
    EXPECT_TRUE(after);  // the rest of that instant step ran on the retired node, harmlessly
}

TEST(Actions, StopAllActionsFromItsOwnCallbackStopsTheSequence) {
    Stage s;
    bool after = false;
    s.node->runAction(
        sequence(callFunc([&] { s.node->stopAllActions(); }), callFunc([&] { after = true; })));
    s.h.frames(2);
    // Unlike removal from the parent, stopping the actions cuts off even an instant step that was
    // due in the same frame.
    EXPECT_FALSE(after);
}

TEST(Actions, FrameAnimationChangesPictures) {
    Stage s;
    auto* sprite = s.h.scene()->addChild(Sprite::create("a.png"));
    sprite->runAction(animate({"b.png", "c.png"}, 0.1f));
    s.h.step(0.05f);
    EXPECT_EQ(sprite->pictureName(), "b.png");
    // 0.15 s in all, which lies in the second picture's time from 0.1 to 0.2 s.
    s.h.step(0.1f);
    EXPECT_EQ(sprite->pictureName(), "c.png");
}

TEST(Actions, NestedCompositesEndWhenTheirLastStepDoes) {
    Stage s;
    // The inner callback adds 1 and the outer one 10, so the sum tells which of them ran: 11 is
    // one full round, 22 is two.
    int ticks = 0;
    // Each round: a spawn whose longer half is a sequence, then an instant step.
    s.node->runAction(
        repeat(sequence(spawn(sequence(delay(0.1f), callFunc([&] { ++ticks; })), scaleTo(0.05f, 2)),
                        callFunc([&] { ticks += 10; })),
               2));
    // A round lasts 0.1 s, or 6 frames. After 5 the scaling of 0.05 s is over, but the sequence
    // beside it still holds the spawn open.
    s.h.frames(5);
    EXPECT_EQ(ticks, 0);
    EXPECT_EQ(s.node->getScale(), 2);  // the shorter half is done, the spawn is not
    s.h.frames(1);
    EXPECT_EQ(ticks, 11);
    EXPECT_EQ(s.node->getNumberOfRunningActions(), 1u);
    s.h.frames(6);
    EXPECT_EQ(ticks, 22);
    EXPECT_EQ(s.node->getNumberOfRunningActions(), 0u);
}

TEST(Actions, StopAllActionsFromDeepInsideCompositesStopsEveryLevel) {
    Stage s;
    int after = 0;
    s.node->runAction(repeatForever(sequence(
        spawn(delay(0.05f), sequence(delay(0.05f), callFunc([&] { s.node->stopAllActions(); }))),
        callFunc([&] { ++after; }), delay(0.05f))));
    // A second, independent action that moves 1 unit per frame. Left alone it would reach 10 in
    // the 10 frames below, so a smaller value shows that it was stopped too.
    s.node->runAction(moveBy(1, {60, 0}));
    s.h.frames(10);
    EXPECT_EQ(s.node->getNumberOfRunningActions(), 0u);
    EXPECT_LE(after, 1);  // at most the step the stopped round had already reached
    EXPECT_LT(s.node->getPositionX(), 10);
}

TEST(Actions, StepsGatheredIntoTheirCompositeKeepWhatTheyHoldAndLetItGo) {
    Stage s;
    auto* sprite = s.h.scene()->addChild(Sprite::create("a.png"));
    auto held = std::make_shared<int>(0);
    // Every step is moved twice or more as the tree is put together.
    sprite->runAction(
        repeat(sequence(animate({"b.png", "c.png"}, 0.1f),
                        spawn(easeBackOut(moveTo(0.2f, {100, 0})), callFunc([held] { ++*held; })),
                        delay(0.1f)),
               5));
    // One owner is this test and the other the callback in the tree, so no stray copy stayed
    // behind while the steps were moved.
    EXPECT_EQ(held.use_count(), 2);
    s.h.step(0.05f);
    EXPECT_EQ(sprite->pictureName(), "b.png");
    s.h.step(0.1f);
    EXPECT_EQ(sprite->pictureName(), "c.png");
    // Now at 0.45 s: the pictures took 0.2 s and the move another 0.2 s, so the first round is in
    // its final delay and the callback has run once.
    s.h.step(0.3f);
    EXPECT_EQ(sprite->getPositionX(), 100);
    EXPECT_EQ(*held, 1);
    sprite->stopAllActions();
    EXPECT_EQ(held.use_count(), 1);  // the whole tree went, the steps inside it too
}

TEST(Actions, AFrameOfRunningStepsMatchesTheWalkOfTheWholeTreeBitForBit) {
    // A node's frame may skip the walk when no running step ends: the same tree walked
    // every frame must give the same values, end in the same frame and carry the same time.
    const std::vector<std::function<ActionPtr()>> trees = {
        [] {
            return repeatForever(
                sequence(spawn(scaleTo(0.5f, 0.9f), rotateBy(0.5f, 30)), scaleTo(0.5f, 1.0f)));
        },
        [] {
            // The halves differ in length, 0.3 s against 0.1 + 0.05 + 0.2 = 0.35 s, so one goes on
            // after the other has ended.
            return spawn(moveBy(0.3f, {10, 0}),
                         sequence(fadeTo(0.1f, 100), delay(0.05f), rotateTo(0.2f, 270)));
        },
        // More running steps than a frame lists: walked every frame.
        [] {
            return repeat(spawn(moveBy(0.2f, {1, 2}), scaleTo(0.3f, 2), rotateBy(0.25f, 90),
                                fadeTo(0.15f, 10), rotateXTo(0.35f, 60)),
                          3);
        },
        [] {
            return repeat(sequence(easeBackIn(moveTo(0.2f, {5, 5})), jumpTo(0.25f, {0, 0}, 10, 2)),
                          3);
        },
        [] {
            // Mixes in steps that take no time, among them an empty sequence repeated twice, which
            // has to be passed without holding up the move after it.
            return sequence(delay(0.1f), place({3, 4}), spawn(scaleTo(0.2f, 2, 3), delay(0.3f)),
                            hide(), repeat(sequence(), 2), moveBy(0.1f, {1, 1}));
        },
    };
    // Uneven frames on purpose: 0.21 s can jump over the end of several steps, 0.001 s hardly
    // moves, and 0 must change nothing in one tree that it doesn't change in the other.
    const float dts[] = {1 / 60.0f, 1 / 60.0f, 0.07f, 1 / 60.0f, 0.0f, 0.21f, 0.001f};
    for (size_t t = 0; t < trees.size(); ++t) {
        SCOPED_TRACE("tree " + std::to_string(t));
        auto framed = Node::create(), walked = Node::create();
        // The factory is called twice because a running action keeps its own progress; each node
        // needs a tree of its own.
        ActionPtr a = trees[t](), b = trees[t]();
        a->startWithTarget(framed.get());
        b->startWithTarget(walked.get());
        for (int f = 0; f < 300 && !b->isDone(); ++f) {
            const float dt = dts[f % std::size(dts)];
            a->step(dt);
            b->advance(dt);
            // Checked right after both have advanced, so ending even one frame apart fails,
            // although the loop condition looks at just one of the trees.
            ASSERT_EQ(a->isDone(), b->isDone()) << "frame " << f;
            // Compared for equality without a tolerance, as a tiny difference in carried time
            // would add up over the repeats.
            ASSERT_EQ(framed->getPositionX(), walked->getPositionX()) << "frame " << f;
            ASSERT_EQ(framed->getPositionY(), walked->getPositionY()) << "frame " << f;
            ASSERT_EQ(framed->getScaleX(), walked->getScaleX()) << "frame " << f;
            ASSERT_EQ(framed->getScaleY(), walked->getScaleY()) << "frame " << f;
            ASSERT_EQ(framed->getRotation(), walked->getRotation()) << "frame " << f;
            ASSERT_EQ(framed->getRotationX(), walked->getRotationX()) << "frame " << f;
            ASSERT_EQ(framed->getOpacity(), walked->getOpacity()) << "frame " << f;
            ASSERT_EQ(framed->isVisible(), walked->isVisible()) << "frame " << f;
        }
        // Tree 0 repeats forever and uses up all 300 frames; the others must have ended well
        // before that.
        EXPECT_EQ(a->isDone(), t != 0);
    }
}

// A null step is refused where it would be run: the rest of the tree still plays.
TEST(Actions, NullStepsAreLeftOutWithALogLine) {
    Stage s;
    s.node->runAction(sequence(moveTo(0.1f, {10, 0}), ActionPtr{}, fadeTo(0.1f, 100)));
    s.node->runAction(spawn(ActionPtr{}, scaleTo(0.1f, 2)));
    s.h.step(0.3f);
    EXPECT_EQ(s.node->getPositionX(), 10);
    EXPECT_EQ(s.node->getOpacity(), 100);
    EXPECT_EQ(s.node->getScaleX(), 2);
    EXPECT_EQ(s.h.logCount("a sequence of a null step"), 1u);
    EXPECT_EQ(s.h.logCount("a spawn of a null step"), 1u);

    EXPECT_EQ(repeat(nullptr, 2), nullptr);
    EXPECT_EQ(repeatForever(nullptr), nullptr);
    EXPECT_EQ(easeBackIn(nullptr), nullptr);
    EXPECT_EQ(s.h.logCount("a repeat of no action"), 2u);
    EXPECT_EQ(s.h.logCount("easing of no action"), 1u);
    s.node->runAction(sequence(repeat(nullptr, 3)));  // an empty sequence: done at once
    s.h.step(0.1f);
    EXPECT_FALSE(s.node->hasActions());
}
