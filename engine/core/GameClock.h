#pragma once

#include <cstdint>

namespace engine {

// Game time and the count of frames, moved on by the director once a frame: the event log
// stamps its lines with the time, and a node notes the frame a timer or an action began in.
class GameClock {
  public:
    static double time() { return time_; }
    static uint64_t frame() { return frame_; }
    // One more frame, of dt seconds.
    static void advance(float dt) {
        time_ += dt;
        ++frame_;
    }
    static void reset() {
        time_ = 0;
        frame_ = 0;
    }

  private:
    // Not inline: the window module binds its own symbols to itself, and must read the
    // executable's clock, not a copy of its own.
    static double time_;
    static uint64_t frame_;
};

}  // namespace engine
