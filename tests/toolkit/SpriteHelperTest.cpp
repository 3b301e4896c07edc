#include <gtest/gtest.h>

#include "Harness.h"
#include "state/GameState.h"
#include "toolkit/SpriteHelper.h"

using namespace engine;
using testing_support::Harness;

namespace {

// Resets the globals on both sides, because tests such as the slide one change them. The scene
// owns `layer`, so the pointer is good only while that scene lives.
struct Stage {
    Harness h;
    Layer* layer = nullptr;
    Stage() {
        resetGameState();
        auto scene = Scene::create();
        layer = scene->addChild(Layer::create());
        h.runScene(std::move(scene));
    }
    ~Stage() { resetGameState(); }
    size_t hands() const { return Harness::withPicture(layer, SpriteHelper::kHandPicture).size(); }
};

}  // namespace

TEST(SpriteHelper, ClearIndicationRemovesOneOfTwoHints) {
    Stage s;
    SH.ClearIndication(s.layer);  // nothing to remove
    SH.SetScaleIndication(s.layer, {100, 100}, 0);
    Sprite* second = SH.setMoveIndication(s.layer, {200, 200}, {400, 200}, 0);
    EXPECT_EQ(s.hands(), 2u);
    // One call takes away one hand, the older one; the second stays and is still the current hint.
    SH.ClearIndication(s.layer);
    s.h.step();
    ASSERT_EQ(s.hands(), 1u);
    EXPECT_EQ(Harness::firstWithPicture(s.layer, SpriteHelper::kHandPicture), second);
    EXPECT_EQ(SH.currentHint(), second);
}

TEST(SpriteHelper, HideIndicationAfterItsSceneIsGoneDoesNothing) {
    Stage s;
    SH.SetScaleIndication(s.layer, {100, 100}, 0);
    ASSERT_NE(SH.currentHint(), nullptr);
    Director::instance().replaceScene(Scene::create());
    s.h.frames(2);
    EXPECT_EQ(SH.currentHint(), nullptr);
    // These two calls have no check after them: they pass by returning without touching the
    // destroyed hand.
    SH.HideIndication();
    SH.ShowIndication();
}

TEST(SpriteHelper, MovingHintWaitsParkedUntilItsDelayEnds) {
    Stage s;
    Sprite* hand = SH.setMoveIndication(s.layer, {200, 200}, {400, 200}, 1);
    EXPECT_EQ(hand->getAnchorPoint(), Vec2(0.1f, 0.9f));
    EXPECT_EQ(hand->getLocalZOrder(), 100);
    s.h.step(0.9f);
    EXPECT_EQ(hand->getPosition(), kParking);
    s.h.step(0.6f);
    EXPECT_NEAR(hand->getPositionX(), 300, 3);
    EXPECT_TRUE(hand->isVisible());
}

TEST(SpriteHelper, EntryAndExitSlidesUseTheWideEdge) {
    Stage s;
    ToolPosI5 = 120;
    Sprite* tool = SH.GetSprite(s.layer, 1, "BathRoom_Broom.png", kParking, 5);
    SH.ObjEntryEffect(tool, {1040, 150}, 3, 0.5f, 1, true);
    EXPECT_EQ(tool->getPosition(), Vec2(1620, 150));
    s.h.step(0.9f);
    EXPECT_EQ(tool->getPosition(), Vec2(1620, 150));
    EXPECT_TRUE(s.h.audio().played().empty());
    s.h.step(0.2f);
    EXPECT_EQ(s.h.audio().played(), std::vector<std::string>{"EntrySFX.mp3"});
    s.h.step(0.4f);
    EXPECT_EQ(tool->getPosition(), Vec2(1040, 150));
    SH.ObjExitEffect(tool, 3, 0.5f, 0.5f, false);
    s.h.step(1.0f);
    EXPECT_EQ(tool->getPosition(), Vec2(1620, 150));
    EXPECT_EQ(s.h.audio().played().size(), 1u);
}
