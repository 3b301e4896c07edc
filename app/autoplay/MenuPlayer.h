#pragma once

#include <map>
#include <set>
#include <string>

#include "app/autoplay/Finger.h"
#include "app/autoplay/Screen.h"

namespace autoplay {

// Which levels the tour has played, and which ones open nothing.
struct Tour {
    static constexpr int kFirstLevel = 2;
    static constexpr int kLastLevel = 9;

    std::set<int> finished;
    std::set<int> skipped;
    // Rooms finished so far, by the picture they show behind everything.
    std::set<std::string> finishedRooms;
    // The level just chosen on the level selection, until its room shows up.
    int opening = 0;
    // When set, the tour is this one level.
    int only = 0;

    // The lowest level still to play, or 0 when every level is done.
    int next() const;
};

// The title screen and the level selection: press play, open the levels one by one,
// unlocking a badged level through the video popup, and turn pages.
class MenuPlayer {
  public:
    // Seconds a chosen level may take to open before it counts as not there.
    static constexpr double kOpenTimeout = 4;
    // Seconds a watched video may take before the badge goes.
    static constexpr double kUnlockTimeout = 8;
    static constexpr int kWatchTries = 3;
    static constexpr int kTapTries = 3;

    explicit MenuPlayer(Finger& finger) : finger_(finger) {}

    // A new screen: forget what was waited for on the last one.
    void newScreen();
    void onTitle(const ScreenView& now, double t);
    void onLevelSelection(const ScreenView& now, double t, Tour& tour);
    // Something moved the tour forward this frame (a level unlocked, skipped or opened).
    bool progressed() const { return progressed_; }
    std::string describe() const;

  private:
    enum class Phase { Idle, AwaitPopup, AwaitUnlock, AwaitRoom, AwaitPage, AwaitBack };

    bool finishTap();
    void tap(engine::Vec2 p);
    // A popup showing `picture` is open once its box stood still for a few frames.
    bool popupOpen(const ScreenView& now, const char* picture);
    // Logs "autoplay  skip  level N  <why>".
    void skip(int level, Tour& tour, double t, const char* why);

    Finger& finger_;
    bool tapPending_ = false;
    Phase phase_ = Phase::Idle;
    double deadline_ = 0;
    double waitUntil_ = 0;
    int level_ = 0;
    std::map<int, int> watchTries_;
    std::map<int, int> tapTries_;
    engine::Rect popupBox_;
    int popupStill_ = 0;
    bool progressed_ = false;
};

}  // namespace autoplay
