#pragma once

#include "engine/core/Types.h"

namespace autoplay {

// The one finger of the player: at most one touch event per frame, in screen design
// coordinates, queued on the director; and the Back key.
class Finger {
  public:
    static constexpr int kTouchId = 0;

    void down(engine::Vec2 p);
    void move(engine::Vec2 p);
    void up();
    void back();

    bool isDown() const { return down_; }
    engine::Vec2 position() const { return position_; }
    // Where the finger was before its last move (equals position() after a down).
    engine::Vec2 previous() const { return previous_; }
    // Frames since the last down.
    int movesSinceDown() const { return moves_; }

  private:
    bool down_ = false;
    engine::Vec2 position_;
    engine::Vec2 previous_;
    int moves_ = 0;
};

}  // namespace autoplay
