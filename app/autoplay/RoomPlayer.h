#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/autoplay/Finger.h"
#include "app/autoplay/HintReader.h"
#include "app/autoplay/Screen.h"

namespace autoplay {

// Follows the hand pointer in a room: taps where a hand pulses, drags what lies under a
// moving hand's start to its end, and there feels around until the screen responds.
class RoomPlayer {
  public:
    // How far from the hint's end point the finger looks for contact.
    static constexpr float kSearchRadius = 250;
    // Rubbing stops after this long without any response.
    static constexpr double kQuiet = 0.5;
    // A tap counts as failed when the same hand still pulses this long after it.
    static constexpr double kTapRetry = 0.8;

    explicit RoomPlayer(Finger& finger) : finger_(finger) {}

    // One frame: `before` is what the screen showed a frame ago, `now` what it shows now.
    void step(const ScreenView& before, const ScreenView& now, const HintReader& hints, double t);
    // Lifts the finger (the room is over).
    void stop(double t);
    // The screen reacted to the player this frame, or a new hint came.
    bool progressed() const { return progressed_; }
    std::string describe(const ScreenView& now) const;
    // Receives one line per decision (for following a run in the event log).
    void setTrace(std::function<void(const std::string&)> trace) { trace_ = std::move(trace); }

    enum class State { Waiting, Tapping, DragOut, Searching, Rubbing };
    State state() const { return state_; }

  private:
    void waitForHint(const HintReader& hints, const ScreenView& now, double t);
    void startTap(const Hint& hint);
    void startDrag(const Hint& hint, const HintReader& hints, const ScreenView& now);
    engine::Vec2 grabPoint(const ScreenView& now, engine::Vec2 from) const;
    bool isFollower(const SeenSprite& s) const;
    // Sprites that change on their own (animations) answer nothing: they are noted while
    // the finger is up and left out of the answers.
    void noteRestless(const ScreenView& before, const ScreenView& now);
    bool isRestless(const SeenSprite& s) const;
    // Tracks what follows the finger; false when the dragged thing let go (or never came).
    bool checkFollowers(const ScreenView& before, const ScreenView& now);
    bool screenResponded(const ScreenView& before, const ScreenView& now) const;
    void dragOut();
    void search();
    void rub();
    void release(double t, const char* why);
    void trace(const std::string& text) const;
    engine::Vec2 learnedTarget() const;
    void noteHint(const Hint& hint);

    Finger& finger_;
    State state_ = State::Waiting;
    Hint hint_;
    bool haveHint_ = false;
    double actionEnd_ = -1e9;
    int appearancesAtStart_ = 0;
    bool progressed_ = false;

    // The drag.
    std::vector<SeenSprite> followers_;
    std::string followerKey_;
    engine::Vec2 dragTarget_;
    // The search: an outward spiral around centre_, started at a different angle each retry.
    engine::Vec2 centre_;
    engine::Vec2 contact_;
    int pickMisses_ = 0;
    float spiralAngle_ = 0;
    int searchPhase_ = 0;
    // The rubbing.
    float rubAngle_ = 0;
    double lastResponse_ = 0;
    bool rubbed_ = false;
    bool learnContact_ = false;
    double now_ = 0;
    // Where, relative to the hand's end point, the finger made contact with each tool.
    std::map<std::string, engine::Vec2> contactOffsets_;
    SpriteSet restless_, faded_, brightened_;
    std::function<void(const std::string&)> trace_;
};

}  // namespace autoplay
