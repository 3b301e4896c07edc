#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "app/InputDriver.h"
#include "engine/core/Types.h"

// One line of a replay file. Points are screen design coordinates (1024 x 768, y up).
struct ReplayEvent {
    enum Kind { Down, Move, Up, Drag, Back, Dump };
    Kind kind = Down;
    double time = 0;
    engine::Vec2 from;
    engine::Vec2 to;  // drag only
    int moves = 0;    // drag only
    int line = 0;
};

// Replay times, and --until, stop at a day of game time: far beyond any test, and small
// enough that a run ends and its frame count never overflows.
inline constexpr double kMaxGameSeconds = 86400;

// Reads events in file order. On failure `error` is "<name>:<line>: <what is wrong>".
bool parseReplay(std::string_view text, const std::string& name, std::vector<ReplayEvent>& out,
                 std::string& error);
// The file must be a regular file of at most 4 MB.
bool loadReplay(const std::string& path, std::vector<ReplayEvent>& out, std::string& error);
// The game time by which every event has been delivered (a drag lasts n + 2 frames).
double replayEnd(const std::vector<ReplayEvent>& events);

// Delivers replay events on the director's input queue, touch id 0. A drag is a down at the
// first point, n moves one per frame, and an up at the second point, one step per frame. A
// dump prints once its frame has run, so it shows that frame's input handled.
class ReplayDriver : public InputDriver {
  public:
    ReplayDriver(std::vector<ReplayEvent> events, std::function<void()> dump);
    bool beforeFrame(double frameEnd) override;
    bool done() const override {
        return next_ == events_.size() && gestures_.empty() && dumpsOwed_ == 0;
    }
    void finish() override;

  private:
    struct Gesture {
        ReplayEvent event;
        int step = 0;
    };
    void start(const ReplayEvent& e);
    // Queues the gesture's next step; false once it is complete.
    static bool advance(Gesture& g);

    std::vector<ReplayEvent> events_;  // by time, ties in file order
    size_t next_ = 0;
    std::vector<Gesture> gestures_;
    std::function<void()> dump_;
    int dumpsOwed_ = 0;
};
