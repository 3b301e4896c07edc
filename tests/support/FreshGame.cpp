#include "FreshGame.h"

#include "game/Routes.h"
#include "state/GameState.h"

namespace testing_support {

void freshGame() {
    resetGameState();
    registerRoutes();
}

}  // namespace testing_support
