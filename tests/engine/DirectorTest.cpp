#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include "Harness.h"
#include "engine/action/Action.h"
#include "engine/scene/DrawList.h"
#include "engine/scene/Sprite.h"

using namespace engine;

namespace {

// Logs each callback as a word, so a test can compare the exact sequence. `claim` is what
// onTouchBegan returns: true takes the touch, false lets it pass to the layer behind.
class TouchLayer : public Layer {
  public:
    bool claim = true;
    std::vector<std::string> events;
    bool onTouchBegan(const Touch&) override {
        events.push_back("began");
        return claim;
    }
    void onTouchMoved(const Touch&) override { events.push_back("moved"); }
    void onTouchEnded(const Touch&) override { events.push_back("ended"); }
    void onKeyReleased(int key) override { events.push_back("key" + std::to_string(key)); }
};

// Hands back a scene that owns the layer, with a borrowed pointer to the layer in `out`. Moving
// the scene later does not move the layer, so that pointer stays good.
std::unique_ptr<Scene> sceneWith(TouchLayer** out, int z = 0) {
    auto scene = Scene::create();
    auto layer = std::make_unique<TouchLayer>();
    layer->setTouchEnabled(true);
    layer->setKeyboardEnabled(true);
    *out = scene->addChild(std::move(layer), z);
    return scene;
}

}  // namespace

TEST(Timers, ReschedulingPendingKeyRestartsIt) {
    testing_support::Harness h;
    TouchLayer* l;
    h.runScene(sceneWith(&l));
    int fired = 0;
    l->scheduleOnce([&] { ++fired; }, 0.5f, "arm");
    h.step(0.4f);
    // The delay counts again from here: the first function would be due at 0.5 s, the second at
    // 0.9 s. The checks fall at 0.8 s, when neither has run, and at 0.95 s.
    l->scheduleOnce([&] { fired += 10; }, 0.5f, "arm");
    h.step(0.4f);
    EXPECT_EQ(fired, 0);
    h.step(0.15f);
    EXPECT_EQ(fired, 10);  // once, with the newer function
    h.step(1);
    EXPECT_EQ(fired, 10);
}

TEST(Timers, DeadNodeFiresNothing) {
    testing_support::Harness h;
    TouchLayer* l;
    h.runScene(sceneWith(&l));
    Node* n = l->addChild(Node::create());
    int fired = 0;
    // A timer and an action are both pending when the node leaves, and both bump the same counter,
    // so a stray call from either shows up.
    n->scheduleOnce([&] { ++fired; }, 0.1f, "t");
    n->runAction(sequence(delay(0.1f), callFunc([&] { ++fired; })));
    l->removeChild(n);
    h.step(1);
    EXPECT_EQ(fired, 0);
}

TEST(Timers, OffStageSceneIsFrozen) {
    testing_support::Harness h;
    TouchLayer* l;
    auto scene = sceneWith(&l);
    int fired = 0;
    l->scheduleOnce([&] { ++fired; }, 0.1f, "t");
    h.step(1);  // not on stage yet
    EXPECT_EQ(fired, 0);
    h.runScene(std::move(scene));
    // Paused time must not count either: the 0.1 s timer is still waiting after this whole second,
    // and fires only once resumed.
    Director::instance().pause();
    h.step(1);
    EXPECT_EQ(fired, 0);
    Director::instance().resume();
    h.step(0.2f);
    EXPECT_EQ(fired, 1);
}

TEST(Transitions, ReplaceFromCallbackFadesAndBlocksInput) {
    testing_support::Harness h;
    TouchLayer* first;
    h.runScene(sceneWith(&first));
    TouchLayer* second;
    auto next = sceneWith(&second);
    Scene* nextRaw = next.get();
    std::unique_ptr<Scene> holder = std::move(next);
    // The callback holds `holder` by reference, so `holder` must outlive the frame that runs the
    // action. The scene is compared through `nextRaw`, as `next` is empty after the move.
    first->runAction(callFunc([&] { Director::instance().replaceScene(std::move(holder), 0.5f); }));
    h.frames(1);
    EXPECT_NE(h.scene(), nextRaw);  // takes effect at the start of the next frame
    int fired = 0;
    second->scheduleOnce([&] { ++fired; }, 0.1f, "t");
    h.frames(1);
    EXPECT_EQ(h.scene(), nextRaw);
    EXPECT_TRUE(Director::instance().isInTransition());

    // Input is ignored during the fade; the new scene's timers already run.
    h.tap(nullptr, {10, 10});
    h.step(0.1f);
    EXPECT_TRUE(second->events.empty());
    EXPECT_EQ(fired, 1);

    // Half-way the screen is black; then it fades in.
    DrawList list;
    h.step(0.1f);
    Director::instance().buildDrawList(list);
    ASSERT_FALSE(list.quads.empty());
    // The cover is the last quad, hence drawn over the scene. Its opacity is compared with a
    // threshold because the step need not land on the exact middle of the 0.5 s fade.
    EXPECT_EQ(list.quads.back().texture, nullptr);
    EXPECT_GT(list.quads.back().opacity, 200);
    h.step(0.3f);
    EXPECT_FALSE(Director::instance().isInTransition());
    h.tap(nullptr, {10, 10});
    // An exact list: the tap made during the fade must not turn up late.
    EXPECT_EQ(second->events, (std::vector<std::string>{"began", "ended"}));
}

TEST(Touch, ClaimSwallowAndSecondFinger) {
    testing_support::Harness h;
    auto scene = Scene::create();
    auto back = std::make_unique<TouchLayer>();
    auto front = std::make_unique<TouchLayer>();
    back->setTouchEnabled(true);
    front->setTouchEnabled(true);
    TouchLayer* b = scene->addChild(std::move(back), 0);
    TouchLayer* f = scene->addChild(std::move(front), 1);
    h.runScene(std::move(scene));

    // The front layer has the higher z and is asked first. Two drag steps give two "moved"
    // entries.
    h.drag(nullptr, {1, 1}, {5, 5}, 2);
    EXPECT_EQ(f->events, (std::vector<std::string>{"began", "moved", "moved", "ended"}));
    EXPECT_TRUE(b->events.empty());  // swallowed by the front layer

    f->events.clear();
    f->claim = false;
    h.drag(nullptr, {1, 1}, {5, 5}, 1);
    EXPECT_EQ(f->events, (std::vector<std::string>{"began"}));  // unclaimed: no moves
    EXPECT_EQ(b->events, (std::vector<std::string>{"began", "moved", "ended"}));

    b->events.clear();
    Director& d = Director::instance();
    // All five events wait in the queue and are handled in order within one frame. Finger 1 comes
    // down while finger 0 is held, so none of its events reach the layer, not even the move.
    d.queueTouchBegan(0, {1, 1});
    d.queueTouchBegan(1, {2, 2});
    d.queueTouchMoved(1, {3, 3});
    d.queueTouchEnded(1, {3, 3});
    d.queueTouchEnded(0, {1, 1});
    h.frames(1);
    EXPECT_EQ(b->events, (std::vector<std::string>{"began", "ended"}));
}

TEST(Touch, FingerLiftedWhileInputBlockedIsReleased) {
    testing_support::Harness h;
    TouchLayer* l;
    h.runScene(sceneWith(&l));
    Director& d = Director::instance();
    d.queueTouchBegan(0, {1, 1});
    h.frames(1);
    d.setInputBlocked(true);  // a card covers the game before the finger lifts
    // The layer gets no "ended" for this lift, but the finger must still be let go; otherwise the
    // tap that follows could not begin a new touch.
    h.up(nullptr, {1, 1});
    d.setInputBlocked(false);
    h.tap(nullptr, {2, 2});
    EXPECT_EQ(l->events, (std::vector<std::string>{"began", "began", "ended"}));
}

TEST(Keys, BackKeyReachesKeyboardListeners) {
    testing_support::Harness h;
    TouchLayer* l;
    h.runScene(sceneWith(&l));
    h.back();
    EXPECT_EQ(l->events, (std::vector<std::string>{"key6"}));
}

TEST(MainThread, QueuedTasksRunAtStartOfFrame) {
    testing_support::Harness h;
    TouchLayer* l;
    h.runScene(sceneWith(&l));
    int ran = 0;
    std::thread t([&] { Director::instance().runOnMainThread([&] { ++ran; }); });
    // Joining first means the task is surely queued, and `ran` can be read without a race. It is
    // still 0 because queueing alone runs nothing.
    t.join();
    EXPECT_EQ(ran, 0);
    h.frames(1);
    EXPECT_EQ(ran, 1);
}

namespace {

// Counts its updates and then calls an optional hook, which lets a test change the schedule in the
// middle of a frame's walk.
class Updating : public Node {
  public:
    std::function<void()> onUpdate;
    int updates = 0;
    void update(float) override {
        ++updates;
        if (onUpdate) onUpdate();
    }
};

}  // namespace

// The frame skips branches with no work and keeps what it gathered while nothing changed:
// work that starts, ends or moves anywhere in the tree must still be seen.
TEST(FrameWalk, WorkThatStartsEndsOrArrivesAnywhereRuns) {
    testing_support::Harness h;
    TouchLayer* l;
    h.runScene(sceneWith(&l));
    Node* deep = l->addChild(Node::create())->addChild(Node::create())->addChild(Node::create());
    h.frames(3);
    // Each source of work adds its own power of ten, so the total tells which ones ran: 11 is the
    // timer and the first action, 111 adds the branch built off stage.
    int fired = 0;
    deep->scheduleOnce([&] { ++fired; }, 0.05f, "a");
    h.frames(4);
    EXPECT_EQ(fired, 1);
    h.frames(3);  // idle again
    deep->runAction(sequence(delay(0.05f), callFunc([&] { fired += 10; })));
    h.frames(4);
    EXPECT_EQ(fired, 11);

    // A branch built off stage, busy before it arrives.
    auto branch = Node::create();
    branch->addChild(Node::create())->runAction(callFunc([&] { fired += 100; }));
    l->addChild(std::move(branch));
    h.frames(1);
    EXPECT_EQ(fired, 111);

    // A busy branch taken away stops; the rest of the tree goes on.
    Node* leaving = l->addChild(Node::create());
    leaving->addChild(Node::create())->runAction(repeatForever(sequence(delay(0.02f), callFunc([&] {
                                                                            fired += 1000;
                                                                        }))));
    deep->runAction(repeatForever(sequence(delay(0.02f), callFunc([&] { fired += 10000; }))));
    h.frames(1);
    l->removeChild(leaving);
    // Taken after the removal, so what the leaving branch added earlier is not counted. From here
    // on only multiples of 10000 may be added.
    const int before = fired;
    h.frames(6);
    EXPECT_EQ((fired - before) % 10000, 0);
    EXPECT_GT(fired - before, 0);
}

TEST(FrameWalk, AnUpdateScheduledByAnEarlierNodeRunsInTheSameFrame) {
    testing_support::Harness h;
    TouchLayer* l;
    h.runScene(sceneWith(&l));
    auto* first = l->addChild(std::make_unique<Updating>());
    auto* later = l->addChild(std::make_unique<Updating>());  // busy: it has a timer
    auto* idle = l->addChild(std::make_unique<Updating>());   // no work at all
    // The 10 s timer never comes due here; it only keeps the node among those walked.
    later->scheduleOnce([] {}, 10, "wait");
    first->scheduleUpdate();
    bool once = true;
    first->onUpdate = [&] {
        if (!std::exchange(once, false)) return;
        later->scheduleUpdate();
        idle->scheduleUpdate();
    };
    h.frames(1);
    EXPECT_EQ(first->updates, 1);
    EXPECT_EQ(later->updates, 1);  // it was walked this frame, after the first
    EXPECT_EQ(idle->updates, 0);   // it was not: from the next frame on
    h.frames(1);
    EXPECT_EQ(later->updates, 2);
    EXPECT_EQ(idle->updates, 1);

    // A node before the one that schedules it waits for the next frame.
    first->scheduleOnce([] {}, 10, "wait");
    first->unscheduleUpdate();
    h.frames(1);
    // Both hooks share this flag. `later` uses it up when it schedules `first`, so the hook of
    // `first` does nothing on its next update.
    once = true;
    later->onUpdate = [&] {
        if (std::exchange(once, false)) first->scheduleUpdate();
    };
    h.frames(1);
    // The walk had already passed `first` when it was scheduled, so its count stays at 2 until the
    // next frame.
    EXPECT_EQ(first->updates, 2);
    h.frames(1);
    EXPECT_EQ(first->updates, 3);
}

// The front ends draw and show a frame only when the stamp moved: every way the picture
// can change must move it, and a frame in which nothing changes must not.
TEST(ScreenStamp, MovesWithEveryChangeOfWhatIsShownAndOnlyThen) {
    struct Row {
        const char* change;
        std::function<void(Scene&, Sprite&)> make;
        bool goesOn;  // changes the picture in the frames after too
    };
    const Row rows[] = {
        {"a sprite deep in a branch moves", [](Scene&, Sprite& s) { s.setPosition(5, 6); }, false},
        {"an action fades it", [](Scene&, Sprite& s) { s.runAction(fadeTo(1, 10)); }, true},
        {"a card covers the game",
         [](Scene&, Sprite&) { Director::instance().overlay().addChild(Node::create()); }, false},
        {"a new scene comes",
         [](Scene&, Sprite&) { Director::instance().replaceScene(Scene::create(), 0.5f); }, true},
        {"a layer goes", [](Scene& scene, Sprite&) { scene.removeAllChildren(); }, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.change);
        testing_support::Harness h;
        auto scene = Scene::create();
        Node* branch = scene->addChild(Layer::create())->addChild(Node::create());
        Sprite* sprite = branch->addChild(Sprite::create("Picture.png"));
        Scene* raw = scene.get();
        h.runScene(std::move(scene));
        h.frames(2);
        const Director& d = Director::instance();
        const Director::ScreenStamp still = d.screenStamp();
        h.frames(3);
        EXPECT_EQ(d.screenStamp(), still);
        row.make(*raw, *sprite);
        h.frames(1);
        const Director::ScreenStamp moved = d.screenStamp();
        EXPECT_NE(moved, still);
        h.frames(1);
        EXPECT_EQ(d.screenStamp() != moved, row.goesOn);
    }
}
