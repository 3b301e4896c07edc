#pragma once

#include <optional>
#include <string>

#include "app/autoplay/Screen.h"

namespace autoplay {

// What the hand pointer asks for.
struct Hint {
    enum class Kind { Tap, Drag };
    Kind kind = Kind::Tap;
    engine::Vec2 from;      // a tap: where to tap
    engine::Vec2 to;        // a tap: the same point
    double appearedAt = 0;  // game time the hand came on screen for this reading
    double readAt = 0;      // game time the reading was complete

    std::string describe() const;
};

// Watches the hand pointer frame by frame. A hand that moves is read from where it came
// on screen to where it left it; a hand that stays put (pulsing or still) is a tap at its
// fingertip.
class HintReader {
  public:
    // Seconds a still hand must stay before it counts as a tap even without a pulse.
    static constexpr double kStillTap = 0.5;

    void observe(const ScreenView& view, double now);
    // The last complete reading, kept after the hand is gone.
    const std::optional<Hint>& latest() const { return latest_; }
    bool handVisible() const { return tracking_; }
    // Counts every time a hand comes on screen (a moving hint does so once per cycle).
    int appearances() const { return appearances_; }
    double lastAppearance() const { return appearedAt_; }
    void forget() { latest_.reset(); }

  private:
    void finishMove(double now);
    engine::Vec2 endOnScreen() const;

    bool tracking_ = false;
    // The hand was already on screen when first seen: its start point is unknown.
    bool joinedLate_ = true;
    bool everSeen_ = false;
    SeenSprite hand_;
    // The hand last seen standing off the screen, not yet tracked.
    SeenSprite parked_;
    engine::Vec2 first_, last_, beforeLast_;
    engine::Vec2 firstScale_;
    bool pulsed_ = false;
    double appearedAt_ = 0;
    int appearances_ = 0;
    std::optional<Hint> latest_;
};

}  // namespace autoplay
