#pragma once

#include <memory>

struct Options;

// Feeds a run's input, one frame at a time: the replay file, the monkey, the autoplay player.
class InputDriver {
  public:
    virtual ~InputDriver() = default;
    // Before each frame. frameEnd is the game time the coming frame reaches: queue on the
    // director what is due by then. Returning false ends the run.
    virtual bool beforeFrame(double frameEnd) = 0;
    // Nothing more to feed: another driver may take over from the next frame.
    virtual bool done() const { return false; }
    // After the last frame: finish what is still owed (a dump due in the last frame).
    virtual void finish() {}
    // The run's exit code as far as the driver is concerned (the autoplay got stuck: not 0).
    virtual int exitCode() const { return 0; }
};

// The autoplay player (app/Autoplay.cpp, joined to this hook in app/AutoplayDriver.cpp);
// null in a build without one. Made before the game
// launches: its first beforeFrame comes after the launch.
std::unique_ptr<InputDriver> makeAutoplayDriver(const Options& options);
