#pragma once

#include <cmath>

namespace engine {

// Game time in fixed 1/60 s steps, the same in every front end: a run to a given time is
// the same frames whether the machine, the display's clock or a test drives it.
class FrameClock {
  public:
    static constexpr float kStep = 1.0f / 60;
    // A longer gap (a dragged window, a stalled tab, a debugger) is not caught up at once.
    static constexpr double kMaxGapSeconds = 0.1;

    // The steps in `seconds` of game time.
    static long stepsIn(double seconds) { return std::lround(seconds / kStep); }

    // speed: game seconds per real second.
    explicit FrameClock(double speed = 1) : speed_(speed) {}

    // Real time went by: the game owes that much time.
    void elapse(double realSeconds);
    // Whole steps owed, whatever the real time (a test moving the game a frame at a time).
    void owe(long steps) { owed_ += static_cast<double>(steps); }
    // Whether a step is owed; if so it counts as run.
    bool takeStep();
    // The time owed is not game time (the game was away, or stopped early).
    void forget() { owed_ = 0; }

  private:
    double speed_;
    double owed_ = 0;  // in steps
};

}  // namespace engine
