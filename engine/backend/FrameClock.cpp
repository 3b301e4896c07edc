#include "engine/backend/FrameClock.h"

#include <algorithm>

namespace engine {

void FrameClock::elapse(double realSeconds) {
    owed_ += std::clamp(realSeconds, 0.0, kMaxGapSeconds) * speed_ / kStep;
}

bool FrameClock::takeStep() {
    // Rounded, not truncated: a display refreshing at 60 Hz with a little jitter then gets
    // one step every frame, not none on one and two on the next.
    if (owed_ < 0.5) return false;
    owed_ -= 1;
    return true;
}

}  // namespace engine
