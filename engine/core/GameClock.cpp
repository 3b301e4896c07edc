#include "engine/core/GameClock.h"

namespace engine {

double GameClock::time_ = 0;
uint64_t GameClock::frame_ = 0;

}  // namespace engine
