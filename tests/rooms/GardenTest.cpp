#include <gtest/gtest.h>

#include <cmath>

#include "GardenPlayer.h"
#include "frame/LoadingScreen.h"
#include "frame/Router.h"
#include "menus/LevelScreen.h"

using namespace engine;
using rooms_test::GardenPlayer;

namespace {

// A moving hint somewhere on its way from `from` to `to`.
bool onTheWay(const Node* hand, Vec2 from, Vec2 to) {
    if (!hand) return false;
    const Vec2 at = hand->getPosition();
    return std::abs(at.distance(from) + at.distance(to) - from.distance(to)) < 1;
}

}  // namespace

TEST(Garden, CleaningToolsComeOneByOneAndLeaveTheTapZoneOnThePot) {
    GardenPlayer g;
    g.h.step(1.6f);
    g.screenshot("garden_start");
    EXPECT_FLOAT_EQ(g.garden->getScaleX(), 0.8f);
    Sprite* broom = g.toolOf(Garden::SweepLeaves);
    EXPECT_EQ(broom->getPosition(), Vec2(1040, 150));
    g.h.step(0.3f);
    EXPECT_TRUE(
        onTheWay(g.hint(), broom->getPosition(), g.targets(Garden::SweepLeaves)[0]->getPosition()));

    g.play(Garden::SweepLeaves);
    EXPECT_EQ(g.garden->tapTarget->getPosition(), Vec2(1035, 195));
    EXPECT_EQ(g.toolOf(Garden::GarbageIntoDustpan)->getPosition(), Vec2(1040, 200))
        << "the dustpan rests higher than the other tools";
    EXPECT_EQ(broom->getPositionX(), 1620);

    g.play(Garden::GarbageIntoDustpan);
    for (const Sprite* item : g.targets(Garden::GarbageIntoDustpan)) {
        EXPECT_FALSE(item->isVisible());
        EXPECT_EQ(item->getOpacity(), 254);
    }
    EXPECT_EQ(g.toolOf(Garden::GarbageIntoDustpan)->getPositionX(), 1620);
    EXPECT_EQ(g.toolOf(Garden::RemoveNets)->getPosition(), Vec2(1040, 150));

    g.play(Garden::RemoveNets);
    EXPECT_EQ(g.toolOf(Garden::MopDirt)->getPosition(), Vec2(1040, 150));
    g.play(Garden::MopDirt);
    EXPECT_EQ(g.garden->currentTask(), Garden::TapPotAndBowl);
    EXPECT_EQ(g.garden->tapTarget->getPosition(), Vec2(726, 377)) << "on the fallen pot";
    EXPECT_EQ(g.toolOf(Garden::MopDirt)->getPositionX(), 1620);
    EXPECT_EQ(g.errors(), "");
}

TEST(Garden, BroomHintSkipsSweptLeaves) {
    GardenPlayer g;
    g.waitUntilArmed();
    const std::vector<Sprite*>& leaves = g.targets(Garden::SweepLeaves);
    g.pickTool(Garden::SweepLeaves);
    g.h.rub(g.garden, g.fingerOver(Garden::SweepLeaves, leaves[0]), 125);
    EXPECT_FALSE(leaves[0]->isVisible());
    EXPECT_TRUE(g.looping("BathRoom_BroomSnd.mp3"));
    g.up({500, 400});
    EXPECT_FALSE(g.looping("BathRoom_BroomSnd.mp3"));
    g.h.step(0.6f);
    Sprite* broom = g.toolOf(Garden::SweepLeaves);
    EXPECT_EQ(broom->getPosition(), Vec2(1040, 150));
    g.h.step(0.2f);
    EXPECT_TRUE(onTheWay(g.hint(), broom->getPosition(), leaves[1]->getPosition()));
}

TEST(Garden, GarbageOutsideTheDustpanGlidesBackAndDroppedItemsStayOut) {
    GardenPlayer g;
    g.playUntil(Garden::GarbageIntoDustpan);
    Sprite* ball = g.targets(Garden::GarbageIntoDustpan)[0];
    Sprite* dustpan = g.toolOf(Garden::GarbageIntoDustpan);
    g.down(ball->getPosition());
    EXPECT_EQ(dustpan->pictureName(), "BathRoom_DustUse2.png");
    EXPECT_EQ(ball->getLocalZOrder(), 2);
    g.move({600, 500});
    g.up({600, 500});
    EXPECT_EQ(dustpan->pictureName(), "BathRoom_DustUse1.png");
    g.h.step(0.55f);
    EXPECT_EQ(ball->getPosition(), Vec2(238, 178));
    EXPECT_EQ(ball->getLocalZOrder(), 0);
    ASSERT_TRUE(g.armed());

    g.carry(ball);
    EXPECT_EQ(g.timesPlayed("BathRoom_PutDown.mp3"), 1u);
    g.waitUntilArmed();
    EXPECT_FALSE(ball->isVisible());
    // Where the dropped ball vanished nothing is left to pick, and it drops no second time.
    g.down({238, 178});
    g.move(g.garden->tapTarget->getPosition());
    g.up(g.garden->tapTarget->getPosition());
    EXPECT_TRUE(g.armed());
    EXPECT_EQ(g.garden->taskCounter, 1);
    EXPECT_EQ(g.timesPlayed("BathRoom_PutDown.mp3"), 1u);
}

TEST(Garden, LoadingScreenAndLevelSelectionOpenTheGarden) {
    testing_support::Harness h;
    testing_support::Harness::freshGame();
    EXPECT_EQ(routeFor(3), &Garden::createScene);
    LEVEL = 3;
    h.runScene(LoadingScreen::createScene());
    h.step(3.1f);
    EXPECT_NE(h.layer<Garden>(), nullptr);

    // The garden has no video badge: a tap on its button opens it directly.
    resetGameState();
    registerRoutes();
    IPhone5 = true;
    h.runScene(LevelScreen::createScene());
    h.step(2);
    const Node* button =
        testing_support::Harness::firstWithPicture(h.scene()->getLayer(), "Vemo_LS_LvlBtn3.png");
    ASSERT_NE(button, nullptr);
    h.tap(h.scene()->getLayer(), button->getPosition());
    EXPECT_EQ(LEVEL, 3);
    h.step(1.1f);
    EXPECT_NE(h.layer<Garden>(), nullptr);
    resetGameState();
}
