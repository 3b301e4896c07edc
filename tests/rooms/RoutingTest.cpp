#include <gtest/gtest.h>

#include "FreshGame.h"
#include "Harness.h"
#include "frame/LoadingScreen.h"
#include "frame/Router.h"
#include "menus/LevelScreen.h"
#include "rooms/bathroom/BathRoom.h"
#include "rooms/bedroom/BedroomView.h"
#include "rooms/garden/Garden.h"
#include "rooms/gym/Gym.h"
#include "rooms/hall/HallView.h"
#include "rooms/kitchen/Kitchen.h"
#include "rooms/laundry/WashingMachineView.h"
#include "rooms/swimming/Swimming.h"
#include "state/GameState.h"

using namespace engine;
using testing_support::Harness;

namespace {

template <class R>
bool shows(const Harness& h) {
    return h.layer<R>() != nullptr;
}

struct Route {
    int level;
    int page;  // of the level selection
    SceneFactory create;
    bool (*opened)(const Harness&);
};

const Route kRoutes[] = {
    {2, 1, &Gym::createScene, &shows<Gym>},
    {3, 1, &Garden::createScene, &shows<Garden>},
    {4, 1, &Swimming::createScene, &shows<Swimming>},
    {5, 2, &HallView::createScene, &shows<HallView>},
    {6, 2, &BedroomView::createScene, &shows<BedroomView>},
    {7, 2, &BathRoom::createScene, &shows<BathRoom>},
    {8, 2, &Kitchen::createScene, &shows<Kitchen>},
    {9, 2, &WashingMachineView::createScene, &shows<WashingMachineView>},
};

// Starts the game's routing as at launch, wide screen on.
void launch() {
    testing_support::freshGame();
    IPhone5 = true;
}

}  // namespace

// Each room is reached as a next-level button reaches it (the loading screen, by LEVEL) and
// as a player chooses it (its button on its page of the level selection, videos watched);
// its Back key and its level button both lead to the level selection's first page.
TEST(Rooms, EachIsRoutedByItsLevelAndLeadsBackToTheFirstPage) {
    for (const Route& r : kRoutes) {
        SCOPED_TRACE(r.level);
        Harness h;
        launch();
        EXPECT_EQ(routeFor(r.level), r.create);
        LEVEL = r.level;
        h.runScene(LoadingScreen::createScene());
        h.step(2.9f);
        EXPECT_FALSE(r.opened(h)) << "the loading screen shows for 3 s";
        h.step(0.6f);
        ASSERT_TRUE(r.opened(h));
        h.step(1.6f);
        LSCENENO = 2;
        h.back();
        EXPECT_EQ(LEVEL, 10);
        EXPECT_EQ(LSCENENO, 1);

        launch();
        for (bool& unlocked : LVLVIDCHK) unlocked = true;
        LSCENENO = r.page;
        h.runScene(LevelScreen::createScene());
        h.step(0.6f);
        const std::string picture = "Vemo_LS_LvlBtn" + std::to_string(r.level) + ".png";
        const Node* button = Harness::firstWithPicture(h.scene()->getLayer(), picture);
        ASSERT_NE(button, nullptr);
        h.tap(h.scene()->getLayer(), button->getPosition());
        EXPECT_EQ(LEVEL, r.level);
        h.step(1.1f);
        ASSERT_TRUE(r.opened(h)) << "after the burst and the fade";
        const Node* levelButton = Harness::firstWithPicture(h.scene()->getLayer(), "UI_Level.png");
        ASSERT_NE(levelButton, nullptr);
        h.tap(h.scene()->getLayer(), levelButton->getPosition());
        EXPECT_EQ(LEVEL, 10);
        EXPECT_EQ(LSCENENO, 1);
        h.step(0.6f);
        EXPECT_NE(h.layer<LoadingScreen>(), nullptr);
        resetGameState();
    }
}
