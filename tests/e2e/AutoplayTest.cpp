#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "FreshGame.h"
#include "Harness.h"
#include "PracticeRoom.h"
#include "ads/demo/DemoAdNetwork.h"
#include "app/Autoplay.h"
#include "app/autoplay/HintReader.h"
#include "app/autoplay/RoomPlayer.h"
#include "engine/bridge/JavaBridge.h"
#include "engine/director/Director.h"
#include "frame/GameApp.h"
#include "game/Routes.h"
#include "menus/LevelScreen.h"
#include "menus/MainScreen.h"
#include "state/GameState.h"
#include "toolkit/SpriteHelper.h"

using namespace engine;
using autoplay::Hint;
using autoplay::HintReader;
using autoplay::ScreenView;
using testing_support::Harness;

namespace {

// A layer scaled like the rooms that records the touches it gets, in its own space.
class TouchRecorder : public Layer {
  public:
    // The point is converted when the touch arrives, so tests can compare it directly with the
    // layer coordinates they gave to the hint.
    struct Event {
        char kind;  // 'b'egan, 'm'oved, 'e'nded
        Vec2 at;
    };
    TouchRecorder() {
        setTouchEnabled(true, true);
        // Squeezed in x but not in y, so a screen position taken for a layer position by mistake
        // shows up as a miss.
        setScaleX(0.8f);
    }
    bool onTouchBegan(const Touch& t) override {
        events.push_back({'b', convertToNodeSpace(t.location)});
        return true;
    }
    void onTouchMoved(const Touch& t) override {
        events.push_back({'m', convertToNodeSpace(t.location)});
    }
    void onTouchEnded(const Touch& t) override {
        events.push_back({'e', convertToNodeSpace(t.location)});
    }
    std::vector<Event> events;
};

// Runs one hint on a recording layer. The harness is the first member, so it exists before the
// constructor builds the scene; the scene owns the layer, and the pointer kept here just borrows
// it.
struct HintFixture {
    Harness harness;
    TouchRecorder* layer = nullptr;

    // The hint is made before the scene runs, so the hand is there from the first frame and its
    // delay counts from the start.
    explicit HintFixture(const std::function<void(Layer*)>& makeHint) {
        auto scene = Scene::create();
        layer = scene->addChild(std::make_unique<TouchRecorder>());
        makeHint(layer);
        harness.runScene(std::move(scene));
    }
    Vec2 toScreen(Vec2 local) const { return layer->convertToWorldSpace(local); }
    // Watches the screen for up to `seconds` and returns the first reading.
    std::optional<Hint> read(HintReader& reader, float seconds) {
        // Sixty frames make a second: 0.5 s gives 30 readings, 3 s gives 180.
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            // The frame comes first, so the reader's first view already shows a moving hand one
            // frame along its way. That is why the tests allow one frame of movement as tolerance.
            harness.frames(1);
            reader.observe(ScreenView::capture(harness.scene()), Director::instance().gameTime());
            if (reader.latest()) return reader.latest();
        }
        return std::nullopt;
    }
    // Lets a room player act on this screen until the layer has `events` touch events.
    const std::vector<TouchRecorder::Event>& play(size_t events, int maxFrames) {
        // The player is built on this finger, so the finger is declared first and outlives it.
        autoplay::Finger finger;
        autoplay::RoomPlayer player(finger);
        HintReader reader;
        ScreenView before;
        // The count is checked between frames: the result can hold fewer events than asked for
        // when the frames run out, so callers check the size before they index.
        for (int i = 0; i < maxFrames && layer->events.size() < events; ++i) {
            ScreenView now = ScreenView::capture(harness.scene());
            const double t = Director::instance().gameTime();
            reader.observe(now, t);
            player.step(before, now, reader, t);
            // This view becomes the earlier one for the next round. The frame runs after the
            // hand-over, so the two views given to the player lie one frame apart; in the first
            // round the earlier view is empty.
            before = std::move(now);
            harness.frames(1);
        }
        return layer->events;
    }
};

// The tolerance holds for x and y separately, so a tolerance of 15 accepts a point up to about 21
// away on the diagonal.
void expectNear(Vec2 actual, Vec2 expected, float tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

}  // namespace

TEST(ScreenReading, ViewsReadAgainFollowNodesPicturesAndMoves) {
    Harness harness;
    auto scene = Scene::create();
    Layer* layer = scene->addChild(Layer::create());
    Sprite* back = layer->addChild(Sprite::create("Gym_BG.png"), 1);
    back->setPosition(512, 384);
    Sprite* front = layer->addChild(Sprite::create("BathRoom_Leaf.png"), 2);
    front->setPosition(100, 100);
    // Created last but with the lowest order, so this leaf is drawn before the other one and tells
    // draw order from creation order.
    Sprite* under = layer->addChild(Sprite::create("BathRoom_Leaf.png"), 0);
    under->setPosition(300, 300);
    harness.runScene(std::move(scene));

    ScreenView before, now;
    before.read(harness.scene());
    // The first of a picture in draw order, whatever the order of creation.
    ASSERT_NE(before.find("BathRoom_Leaf.png"), nullptr);
    EXPECT_EQ(before.find("BathRoom_Leaf.png")->node, under);
    EXPECT_EQ(before.find("NeverShown.png"), nullptr);
    // Asked for before any sprite shows it: found once one does.
    EXPECT_EQ(before.find("Gym_Light.png"), nullptr);
    // Copied out of the view, so the entry can still be looked up in a later view after its node
    // has been removed.
    const autoplay::SeenSprite leaf = *before.match(*before.find("BathRoom_Leaf.png"));

    // One change of each sort before the next reading: a move, a new picture on an old node and a
    // removal. With the lower leaf gone, the remaining one becomes the first of its picture.
    front->setPosition(200, 150);
    back->setTexture("Gym_Light.png");
    layer->removeChild(under);
    harness.frames(1);
    now.read(harness.scene());
    EXPECT_EQ(now.match(leaf), nullptr);  // removed: gone from the screen and dead
    ASSERT_NE(now.find("BathRoom_Leaf.png"), nullptr);
    const autoplay::SeenSprite* frontNow = now.find("BathRoom_Leaf.png");
    EXPECT_EQ(frontNow->node, front);
    expectNear(frontNow->anchor, {200, 150}, 1e-3f);
    EXPECT_EQ(now.find("Gym_BG.png"), nullptr);
    ASSERT_NE(now.find("Gym_Light.png"), nullptr);
    EXPECT_EQ(now.find("Gym_Light.png")->node, back);
    // The same node in both views.
    for (const autoplay::SeenSprite& s : before.sprites()) {
        if (s.node == front) {
            EXPECT_EQ(now.match(s), frontNow);
        }
    }
}

// A reading lent the last one copies the branches in which nothing changed: whatever
// changed, it must see just what a reading of its own sees.
TEST(ScreenReading, ReadingThatReusesUnchangedBranchesSeesWhatAFreshOneSees) {
    Harness harness;
    auto scene = Scene::create();
    Layer* layer = scene->addChild(Layer::create());
    // The group holds two sprites and a nested branch with a third; the fourth sits outside it. A
    // change in one branch thus leaves another that can be reused.
    Node* group = layer->addChild(Node::create(), 1);
    group->setPosition(100, 50);
    Sprite* a = group->addChild(Sprite::create("BathRoom_Leaf.png"), 1);
    a->setPosition(200, 200);
    Sprite* b = group->addChild(Sprite::create("Gym_Light.png"), 2);
    b->setPosition(400, 300);
    Node* nested = group->addChild(Node::create(), 3);
    Sprite* c = nested->addChild(Sprite::create("BathRoom_Leaf.png"));
    c->setPosition(600, 500);
    Sprite* d = layer->addChild(Sprite::create("Gym_BG.png"), 0);
    d->setPosition(512, 384);
    harness.runScene(std::move(scene));

    // The changes add up: each one starts from the screen the previous one left, so their order
    // matters.
    const std::pair<const char*, std::function<void()>> changes[] = {
        {"nothing", [] {}},
        {"a parent moves", [&] { group->setPosition(120, 40); }},
        {"a sprite fades", [&] { b->setOpacity(100); }},
        {"a branch hides", [&] { nested->setVisible(false); }},
        {"the branch shows again", [&] { nested->setVisible(true); }},
        {"a picture changes", [&] { c->setTexture("Gym_Light.png"); }},
        {"the draw order changes", [&] { a->setLocalZOrder(5); }},
        {"a sprite goes, another comes",
         [&] {
             // This sprite is gone from here on, so entries that use it, such as the fade, have to
             // stay above this one.
             group->removeChild(b);
             group->addChild(Sprite::create("Gym_BG.png"), 0)->setPosition(50, 60);
         }},
        {"the layer turns and shrinks",
         [&] {
             layer->setScale(0.5f);
             layer->setRotation(10);
         }},
        {"a leaf moves off the screen", [&] { d->setPosition(-2000, 0); }},
    };
    ScreenView before = ScreenView::capture(harness.scene()), now;
    for (const auto& [what, change] : changes) {
        SCOPED_TRACE(what);
        change();
        harness.frames(1);
        // The same scene is read twice without a frame in between, once with the previous view to
        // borrow from and once from nothing, so the two readings have no excuse to differ.
        now.read(harness.scene(), &before);
        const ScreenView fresh = ScreenView::capture(harness.scene());
        if (what == std::string_view("nothing")) {
            // All of it lent by the last reading.
            for (const autoplay::SeenSprite& x : now.sprites()) EXPECT_TRUE(before.sameAsHere(x));
        }
        // Stops here when the counts differ, because the loop below uses one index for both lists.
        // Comparing by position also makes the draw order part of the check.
        ASSERT_EQ(now.sprites().size(), fresh.sprites().size());
        for (size_t i = 0; i < fresh.sprites().size(); ++i) {
            const autoplay::SeenSprite& x = now.sprites()[i];
            const autoplay::SeenSprite& y = fresh.sprites()[i];
            EXPECT_EQ(x.node, y.node) << i;
            EXPECT_EQ(x.life, y.life) << i;
            EXPECT_EQ(x.picture, y.picture) << i;
            EXPECT_EQ(x.box.origin, y.box.origin) << i;
            EXPECT_EQ(x.box.size, y.box.size) << i;
            EXPECT_EQ(x.anchor, y.anchor) << i;
            EXPECT_EQ(x.scale, y.scale) << i;
            EXPECT_EQ(x.opacity, y.opacity) << i;
        }
        // The fresh reading is the latest: the next one borrows from it.
        before = fresh;
    }
}

TEST(HintReading, ReadsMovingHandsAsDragsAndStillHandsAsTaps) {
    struct Case {
        const char* name;
        std::function<void(Layer*)> makeHint;
        Hint::Kind kind;
        Vec2 from, to;  // layer space
    };
    // A drag needs two distinct ends; for a tap both ends are the same point. The last case asks
    // for a 2 s delay, so its hand can be seen at rest before it pulses.
    const Case cases[] = {
        {"move right and down",
         [](Layer* l) {
             SH.setMoveIndication(l, {1040, 150}, {235, 116}, 0);
         },
         Hint::Kind::Drag,
         {1040, 150},
         {235, 116}},
        {"move up, after a delay",
         [](Layer* l) {
             SH.setMoveIndication(l, {100, 100}, {600, 700}, 0.5f);
         },
         Hint::Kind::Drag,
         {100, 100},
         {600, 700}},
        {"pulse",
         [](Layer* l) {
             SH.SetScaleIndication(l, {619, 166}, 0);
         },
         Hint::Kind::Tap,
         {619, 166},
         {619, 166}},
        {"still hand before its pulse",
         [](Layer* l) {
             SH.SetScaleIndication(l, {300, 500}, 2);
         },
         Hint::Kind::Tap,
         {300, 500},
         {300, 500}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Scene and reader are new for every case, so nothing seen of one hand can colour the
        // reading of the next.
        HintFixture fixture(c.makeHint);
        HintReader reader;
        const std::optional<Hint> hint = fixture.read(reader, 3);
        ASSERT_TRUE(hint);
        EXPECT_EQ(hint->kind, c.kind);
        // Within one frame of the hand's 1 s move of the true ends.
        const Vec2 from = fixture.toScreen(c.from), to = fixture.toScreen(c.to);
        // The move from (100, 100) to (600, 700) is 400 by 600 on screen after the 0.8 squeeze,
        // about 721 long, which allows 12 + 0.5. A tap has no length and is left with the 0.5.
        const float frame = from.distance(to) / 60 + 0.5f;
        EXPECT_LE(hint->from.distance(from), frame);
        EXPECT_LE(hint->to.distance(to), frame);
    }
}

TEST(HintReading, HandAlreadyMovingWhenFirstSeenIsReadFromItsNextAppearance) {
    HintFixture fixture([](Layer* l) { SH.setMoveIndication(l, {200, 200}, {800, 300}, 0); });
    // The hand is now some 245 screen units from its start, while the tolerance below is under 9,
    // so a reader that took the first sighting for the start would fail.
    fixture.harness.step(0.5f);  // the player looks up halfway through the move
    HintReader reader;
    const std::optional<Hint> hint = fixture.read(reader, 3);
    ASSERT_TRUE(hint);
    const Vec2 from = fixture.toScreen({200, 200}), to = fixture.toScreen({800, 300});
    EXPECT_LE(hint->from.distance(from), from.distance(to) / 60 + 0.5f);
    // The first move ends after 1 s, so a later appearance proves the reading came from a repeat
    // of the hint.
    EXPECT_GT(hint->appearedAt, 1.0);
}

TEST(HintReading, HandTakenAwayMidMoveTellsNothing) {
    HintFixture fixture([](Layer* l) { SH.setMoveIndication(l, {200, 200}, {800, 300}, 0); });
    HintReader reader;
    EXPECT_FALSE(fixture.read(reader, 0.5f));
    // The same reader goes on watching, so it remembers half a move when the hand vanishes. That
    // must not count as the hand having reached its end.
    SH.ClearIndication(fixture.layer);
    EXPECT_FALSE(fixture.read(reader, 1));
}

TEST(RoomDecisions, MovingHandIsDraggedFromWhereItAppearsTowardsWhereItHides) {
    HintFixture fixture([](Layer* l) { SH.setMoveIndication(l, {1040, 150}, {300, 400}, 0); });
    const auto& events = fixture.play(4, 120);
    // At least four, for the touch and the three moves checked below. The hand covers about 781
    // layer units in its move, 13 per frame, so the starting point is given a tolerance of 15.
    ASSERT_GE(events.size(), 4u);
    EXPECT_EQ(events[0].kind, 'b');
    // Where the hand was first drawn: one frame of its move from its start.
    expectNear(events[0].at, {1040, 150}, 15);
    // Each move heads from the start towards the hand's end point.
    const Vec2 way = Vec2{300, 400} - Vec2{1040, 150};
    for (size_t i = 1; i < 4; ++i) {
        EXPECT_EQ(events[i].kind, 'm');
        const Vec2 step = events[i].at - events[i - 1].at;
        // The dot product compares directions: above 0.9 of the product of the lengths means less
        // than about 26 degrees off course. A step of zero length fails too, since 0 is not
        // greater than 0.
        EXPECT_GT(step.x * way.x + step.y * way.y, 0.9f * step.length() * way.length());
    }
}

TEST(RoomDecisions, PulsingHandIsTappedAtItsFingertip) {
    HintFixture fixture([](Layer* l) { SH.SetScaleIndication(l, {619, 166}, 0); });
    const auto& events = fixture.play(2, 60);
    // Exactly a touch and a release: a tap that wandered would have put a move between them.
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].kind, 'b');
    EXPECT_EQ(events[1].kind, 'e');
    expectNear(events[0].at, {619, 166}, 1);
    expectNear(events[1].at, {619, 166}, 1);
}

namespace {

// Runs the player on a practice room (standing in for the room of level 2) until it
// finishes or `limit` game seconds pass.
struct PracticeRun {
    Harness harness;
    practice::PracticeRoom* room = nullptr;
    Autoplay bot;

    // The bot gets its options before the scene runs but first looks at it in play(). The room
    // pointer is borrowed from the scene and would be null if the layer were of another type.
    PracticeRun(const practice::PracticeRoom::Layout& layout, double stuckAfter)
        : bot(Autoplay::Options{.level = 2, .stuckAfter = stuckAfter}) {
        harness.runScene(practice::PracticeRoom::createScene(layout));
        room = dynamic_cast<practice::PracticeRoom*>(harness.scene()->getLayer());
    }
    void play(double limit) {
        // The bot acts before each frame and ends the loop by returning false. If the time limit
        // ends it instead, the bot has not finished, which is what the tests check first.
        while (Director::instance().gameTime() < limit &&
               bot.beforeFrame(Director::instance().gameTime()))
            harness.frames(1);
    }
};

}  // namespace

TEST(Autoplay, FeelsForAToolsHiddenWorkingEndAndFinishesTheRoom) {
    struct Case {
        const char* name;
        // Both are added to the finger's position by the room. With a probe offset of (0, -150),
        // the spot at (300, 200) is rubbed when the finger is near (300, 350), not on the spot
        // itself.
        Vec2 toolOffset, probeOffset;
        bool restlessNeighbour = false;
    };
    const Case cases[] = {
        {"working end at the finger", {0, 0}, {0, 0}},
        {"working end far below", {0, -75}, {0, -150}},
        {"working end to the lower left", {-50, -100}, {-50, -200}},
        {"working end above", {0, 25}, {0, 50}},
        // Its picture changes all the time: that is no answer to the finger.
        {"an animation beside the dirt", {0, -75}, {0, -150}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        practice::PracticeRoom::Layout layout;
        layout.toolOffset = c.toolOffset;
        layout.probeOffset = c.probeOffset;
        layout.restlessNeighbour = c.restlessNeighbour;
        PracticeRun run(layout, 60);
        run.play(300);
        EXPECT_TRUE(run.bot.finished());
        EXPECT_EQ(run.bot.exitCode(), Autoplay::kExitDone);
        // Asks the room itself as well, so the player's own report of success is not the sole
        // evidence.
        EXPECT_EQ(run.room->spotsLeft(), 0);
        EXPECT_TRUE(run.room->tapped());
        EXPECT_EQ(run.harness.logCount("autoplay\tcomplete\tPracticeRoom"), 1u);
    }
}

TEST(Autoplay, GivesUpWithStuckLineWhenNothingAnswers) {
    // The working end is out of reach of any search around the hand's end point.
    practice::PracticeRoom::Layout layout;
    // The finger would have to be near y = 800 to rub the lower spot at y = 200.
    layout.probeOffset = {0, -600};
    PracticeRun run(layout, 20);
    // The limit is ten times the stuck time, so the run ends by the player's own decision.
    run.play(200);
    ASSERT_TRUE(run.bot.finished());
    EXPECT_EQ(run.bot.exitCode(), Autoplay::kExitStuck);
    EXPECT_EQ(run.harness.logCount("autoplay\tstuck\tPracticeRoom\t"), 1u);
    // No spot can be cleaned here, so the room keeps asking for the drag and never gets to the tap
    // hint.
    EXPECT_TRUE(run.harness.logContains("last hint drag"));
    EXPECT_FALSE(run.harness.logContains("complete"));
}

// A Back press or a tap on a link before the player took over (the monkey's, a child's) left
// the title's quit prompt or the grown-ups' gate open: the player closes it, never answering
// the gate, and goes on to the level selection.
TEST(Autoplay, ClosesAQuitPromptOrTheGateItFindsOpenOnTheTitle) {
    struct Case {
        const char* what;
        std::function<void(Harness&)> open;
        std::function<bool(const MainScreen&)> isUp;
    };
    const Case cases[] = {
        {"the quit prompt", [](Harness& h) { h.back(); },
         [](const MainScreen& title) {
             return Harness::firstWithPicture(&title, "QPop_BG.png")->getOpacity() > 0;
         }},
        {"the gate",
         [](Harness& h) {
             const Node* rate = Harness::firstWithPicture(h.scene()->getLayer(), "MS_RateUs.png");
             h.tap(rate, SH.GetMid(rate));
         },
         [](const MainScreen& title) { return title.parentGate().isUp(); }},
    };
    for (const Case& c : cases) {
        Harness h;
        testing_support::freshGame();
        JavaBridge::install(std::make_unique<DemoAdNetwork>());
        LEVEL = 0;
        GameApp app(registerRoutes);
        app.applicationDidFinishLaunching();
        while (!h.layer<MainScreen>() && Director::instance().gameTime() < 10) h.frames(1);
        ASSERT_NE(h.layer<MainScreen>(), nullptr);
        h.step(2);
        c.open(h);
        h.step(1);
        ASSERT_TRUE(c.isUp(*h.layer<MainScreen>())) << c.what << " is open";

        Autoplay bot(Autoplay::Options{});
        const double limit = Director::instance().gameTime() + 10;
        while (Director::instance().gameTime() < limit && !h.layer<LevelScreen>() &&
               bot.beforeFrame(Director::instance().gameTime() + HeadlessFrontend::kFrame))
            h.frames(1);
        EXPECT_NE(h.layer<LevelScreen>(), nullptr) << "still on the title, behind " << c.what;
        EXPECT_EQ(h.platform().quits, 0);
        EXPECT_TRUE(h.platform().urls.empty());
        JavaBridge::install(nullptr);
    }
}
