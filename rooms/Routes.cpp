#include "frame/Router.h"
#include "menus/LevelScreen.h"
#include "menus/MainScreen.h"
#include "rooms/gym/Gym.h"

// One row per scene the loading screen and the level selection can open.
void registerRoutes() {
    setRoute(0, &MainScreen::createScene);
    setRoute(2, &Gym::createScene);
    setRoute(10, &LevelScreen::createScene);
}
