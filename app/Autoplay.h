#pragma once

#include <string>

#include "app/autoplay/Finger.h"
#include "app/autoplay/HintReader.h"
#include "app/autoplay/MenuPlayer.h"
#include "app/autoplay/RoomPlayer.h"
#include "app/autoplay/Screen.h"

namespace engine {
class Scene;
}

// Plays the game the way a child following the hints would. It looks only at what is on
// screen (pictures, their places and opacity, above all the hand pointer) and answers
// only with touches and the Back key. Call beforeFrame() before every frame.
class Autoplay {
  public:
    static constexpr int kExitDone = 0;
    static constexpr int kExitStuck = 3;

    struct Options {
        // 2 to 9: the one room the game opens at start; else the whole game.
        int level = 0;
        // Game seconds without progress before giving up.
        double stuckAfter = 60;
        // Also log every decision ("autoplay  trace  ...").
        bool trace = false;
    };

    explicit Autoplay(Options options);
    static bool isRoomLevel(int level) {
        return level >= autoplay::Tour::kFirstLevel && level <= autoplay::Tour::kLastLevel;
    }

    // Looks at the screen and queues this frame's input; false once finished.
    bool beforeFrame(double t);
    // The run ends (time is up, the window closed): a player that had not finished says
    // where it was ("autoplay  unfinished  <layer>  <what it saw>").
    void endOfRun();
    bool finished() const { return finished_; }
    // 0 when the game (or the one room) was played to the end; else kExitStuck.
    int exitCode() const { return finished_ ? exitCode_ : kExitStuck; }

  private:
    enum class ScreenKind { Other, Title, LevelSelection, Room };

    ScreenKind classify(const autoplay::ScreenView& view) const;
    void onNewScene(double t);
    void playRoom(const autoplay::ScreenView& before, const autoplay::ScreenView& now, double t);
    void finishRoom(double t);
    void leaveRoom(const autoplay::ScreenView& now, double t);
    void checkStuck(ScreenKind kind, const autoplay::ScreenView& now, double t);
    std::string whatWasSeen(ScreenKind kind, const autoplay::ScreenView& now) const;
    void liftFingerLeftDown();
    void tap(engine::Vec2 p);
    void finish(int code);
    std::string layerClass() const;

    Options options_;
    autoplay::Finger finger_;
    autoplay::HintReader hints_;
    autoplay::RoomPlayer room_;
    autoplay::MenuPlayer menu_;
    autoplay::Tour tour_;
    // This frame's reading and the one before; swapped, so a frame allocates nothing.
    autoplay::ScreenView now_, before_;
    ScreenKind beforeKind_ = ScreenKind::Other;

    const engine::Scene* scene_ = nullptr;
    // When the current scene became playable (on stage, fade over).
    double readySince_ = -1;
    double lastProgress_ = 0;
    // The room on screen: what it shows behind everything, and whether it is done.
    std::string roomBackdrop_;
    int roomLevel_ = 0;
    bool roomDone_ = false;
    bool roomSeenFinished_ = false;
    double leaveAfter_ = 0;
    bool started_ = false;
    bool tapPending_ = false;
    bool finished_ = false;
    int exitCode_ = kExitDone;
};
