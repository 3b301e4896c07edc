#pragma once

#include <functional>
#include <memory>
#include <random>

#include "app/InputDriver.h"
#include "engine/core/Types.h"

// Random fingers for a set number of frames: taps, drags of random length and speed (many
// starting on a picture on screen), long holds, releases off the screen, bursts of taps,
// Back presses and pauses of the frame loop. Touch id 0, as the game is single-touch.
class Monkey : public InputDriver {
  public:
    struct Options {
        double seconds = 0;
        uint32_t seed = 1;
        // No Back, no level or next-level button: the room that is open stays open.
        bool keepToRoom = false;
        // Pauses (true) and resumes (false) the frame loop, as leaving the app would.
        std::function<void(bool)> pauseLoop;
    };
    explicit Monkey(Options options);

    bool beforeFrame(double frameEnd) override;
    bool done() const override { return frame_ >= lastFrame_ && !down_ && !paused_; }
    void finish() override;
    long events() const { return events_; }

  private:
    enum class Gesture { Tap, Drag, Hold, Burst, Back, Pause };
    void startGesture();
    void stepGesture();
    void down(engine::Vec2 p);
    void move(engine::Vec2 p);
    void up(engine::Vec2 p);
    void setPaused(bool paused);
    // A point to touch: often a picture on screen, never one the options rule out.
    engine::Vec2 target(bool onPicture);
    bool allowed(engine::Vec2 p) const;
    engine::Vec2 offScreen();
    double uniform(double lo, double hi) { return std::uniform_real_distribution<>(lo, hi)(rng_); }
    int whole(int lo, int hi) { return std::uniform_int_distribution<>(lo, hi)(rng_); }
    bool chance(double p) { return std::bernoulli_distribution(p)(rng_); }

    Options options_;
    std::mt19937 rng_;
    long frame_ = 0;
    long lastFrame_ = 0;
    long events_ = 0;
    int idle_ = 0;  // frames before the next gesture

    Gesture gesture_ = Gesture::Tap;
    int step_ = 0, steps_ = 0;  // frames into the gesture, and its length
    engine::Vec2 from_, to_, at_;
    bool down_ = false;
    bool paused_ = false;
};

// Feeds `first` until it is done, then `then` with the clock starting anew: the player
// taking over sees the game as it finds it, with no time already spent.
class TakeOver : public InputDriver {
  public:
    TakeOver(std::unique_ptr<InputDriver> first, std::unique_ptr<InputDriver> then);
    bool beforeFrame(double frameEnd) override;
    bool done() const override { return then_->done(); }
    void finish() override;
    int exitCode() const override;

  private:
    std::unique_ptr<InputDriver> first_, then_;
    bool switched_ = false;
    double start_ = 0;
};
