#include "frame/Router.h"

// One row per scene the loading screen and the level selection can open.
void registerRoutes() {}
