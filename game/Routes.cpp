#include "game/Routes.h"

#include "frame/Router.h"
#include "menus/LevelScreen.h"
#include "menus/MainScreen.h"
#include "rooms/bathroom/BathRoom.h"
#include "rooms/bedroom/BedroomView.h"
#include "rooms/garden/Garden.h"
#include "rooms/gym/Gym.h"
#include "rooms/hall/HallView.h"
#include "rooms/kitchen/Kitchen.h"
#include "rooms/laundry/WashingMachineView.h"
#include "rooms/swimming/Swimming.h"

// One row per scene the loading screen and the level selection can open.
void registerRoutes() {
    setRoute(0, &MainScreen::createScene);
    setRoute(2, &Gym::createScene);
    setRoute(3, &Garden::createScene);
    setRoute(4, &Swimming::createScene);
    setRoute(5, &HallView::createScene);
    setRoute(6, &BedroomView::createScene);
    setRoute(7, &BathRoom::createScene);
    setRoute(8, &Kitchen::createScene);
    setRoute(9, &WashingMachineView::createScene);
    setRoute(10, &LevelScreen::createScene);
}
