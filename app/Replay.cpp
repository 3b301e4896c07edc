#include "app/Replay.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "engine/core/Types.h"
#include "engine/director/Director.h"
#include "engine/media/InputFile.h"

namespace {

// Frame times are sums of float steps; an event due "at" a frame must not slip to the next.
constexpr double kDueMargin = 1e-6;
constexpr double kFrame = 1.0 / 60;
// Far above any hand-written line, with its comment.
constexpr size_t kMaxLineBytes = 1000;
// Far off the screen, and still a float with room to spare for a drag's steps.
constexpr double kMaxCoordinate = 1e9;

bool readNumber(const std::string& text, double& out) {
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end && std::isfinite(out);
}

struct EventName {
    const char* name;
    ReplayEvent::Kind kind;
    int numbers;  // after the name
    const char* form;
};
// parseLine compares numbers with the word count and then fills n[5] with that many values, so a
// row with more than five needs a larger array. A new kind also needs a case in
// ReplayDriver::start.
constexpr EventName kEvents[] = {
    {"down", ReplayEvent::Down, 2, "<t> down <x> <y>"},
    {"move", ReplayEvent::Move, 2, "<t> move <x> <y>"},
    {"up", ReplayEvent::Up, 2, "<t> up <x> <y>"},
    {"drag", ReplayEvent::Drag, 5, "<t> drag <x1> <y1> <x2> <y2> <n>"},
    {"back", ReplayEvent::Back, 0, "<t> back"},
    {"dump", ReplayEvent::Dump, 0, "<t> dump"},
};

// One line without its comment; false with the reason when it is not an event.
bool parseLine(const std::vector<std::string>& words, ReplayEvent& e, std::string& why) {
    if (!readNumber(words[0], e.time) || e.time < 0 || e.time > kMaxGameSeconds) {
        why = "bad time '" + engine::printable(words[0]) + "' (game seconds, 0 to " +
              std::to_string(static_cast<long>(kMaxGameSeconds)) + ")";
        return false;
    }
    if (words.size() < 2) {
        why = "missing event after the time";
        return false;
    }
    const EventName* known = nullptr;
    for (const EventName& n : kEvents)
        if (words[1] == n.name) known = &n;
    if (!known) {
        why = "unknown event '" + engine::printable(words[1]) +
              "' (known: down, move, up, drag, back, dump)";
        return false;
    }
    e.kind = known->kind;
    if (static_cast<int>(words.size()) - 2 != known->numbers) {
        why = std::string("expected \"") + known->form + "\"";
        return false;
    }
    double n[5] = {};
    for (int i = 0; i < known->numbers; ++i) {
        if (!readNumber(words[2 + i], n[i])) {
            why = "bad number '" + engine::printable(words[2 + i]) + "' in \"" + known->form + "\"";
            return false;
        }
    }
    for (int i = 0; i < std::min(known->numbers, 4); ++i) {
        if (std::abs(n[i]) > kMaxCoordinate) {
            why = "coordinate '" + engine::printable(words[2 + i]) + "' out of range (-" +
                  std::to_string(static_cast<long>(kMaxCoordinate)) + " to " +
                  std::to_string(static_cast<long>(kMaxCoordinate)) + ") in \"" + known->form +
                  "\"";
            return false;
        }
    }
    e.from = {static_cast<float>(n[0]), static_cast<float>(n[1])};
    if (e.kind == ReplayEvent::Drag) {
        e.to = {static_cast<float>(n[2]), static_cast<float>(n[3])};
        if (n[4] < 1 || n[4] != std::floor(n[4]) || n[4] > 1e6) {
            why = "a drag needs a whole number of moves from 1 to 1000000, not '" +
                  engine::printable(words[6]) + "'";
            return false;
        }
        e.moves = static_cast<int>(n[4]);
    }
    return true;
}

// Words split at blanks; a tab, a carriage return or another control byte is a blank.
std::vector<std::string> splitWords(std::string_view line) {
    // The casts to unsigned char matter: where char is signed, a byte from 0x80 up would be
    // negative and count as a blank.
    std::vector<std::string> words;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && static_cast<unsigned char>(line[i]) <= ' ') ++i;
        const size_t start = i;
        while (i < line.size() && static_cast<unsigned char>(line[i]) > ' ') ++i;
        if (i > start) words.emplace_back(line.substr(start, i - start));
    }
    return words;
}

}  // namespace

bool parseReplay(std::string_view text, const std::string& name, std::vector<ReplayEvent>& out,
                 std::string& error) {
    // Collected apart from out, so an error on a late line leaves the caller's list untouched.
    std::vector<ReplayEvent> events;
    engine::TextLines lines(engine::withoutByteOrderMark(text));
    std::string_view line;
    while (lines.next(line)) {
        const int lineNo = lines.number();
        const auto where = [&] {
            return engine::printable(name, 200) + ":" + std::to_string(lineNo);
        };
        if (line.size() > kMaxLineBytes) {
            error = where() + ": line longer than " + std::to_string(kMaxLineBytes) + " bytes";
            return false;
        }
        if (const size_t hash = line.find('#'); hash != std::string_view::npos)
            line = line.substr(0, hash);
        const std::vector<std::string> w = splitWords(line);
        if (w.empty()) continue;
        ReplayEvent e;
        e.line = lineNo;
        std::string why;
        if (!parseLine(w, e, why)) {
            error = where() + ": " + why;
            return false;
        }
        events.push_back(e);
    }
    out = std::move(events);
    return true;
}

bool loadReplay(const std::string& path, std::vector<ReplayEvent>& out, std::string& error) {
    std::string text, why;
    if (!engine::readInputFile(path, engine::kReplayFileBytes, text, why)) {
        error = "cannot read replay file '" + engine::printable(path, 200) + "': " + why;
        return false;
    }
    return parseReplay(text, path, out, error);
}

// The down goes out in the first frame, so the moves and the up add n + 1 frames: a drag at 1.0 s
// with 5 moves ends at 1.0 + 6/60 = 1.1 s. Events may still be unsorted here, hence the maximum;
// an empty list gives 0.
double replayEnd(const std::vector<ReplayEvent>& events) {
    double end = 0;
    for (const ReplayEvent& e : events)
        end = std::max(end, e.time + (e.kind == ReplayEvent::Drag ? (e.moves + 1) * kFrame : 0));
    return end;
}

// next_ only moves forward, so the events must be in time order. The sort is stable to keep a down
// and an up at the same time in the order they were written.
ReplayDriver::ReplayDriver(std::vector<ReplayEvent> events, std::function<void()> dump)
    : events_(std::move(events)), dump_(std::move(dump)) {
    std::stable_sort(events_.begin(), events_.end(),
                     [](const ReplayEvent& a, const ReplayEvent& b) { return a.time < b.time; });
}

bool ReplayDriver::beforeFrame(double frameEnd) {
    // The dumps counted in the last call are paid first: that frame has run by now, and nothing of
    // the next one is queued yet.
    for (; dumpsOwed_ > 0; --dumpsOwed_)
        if (dump_) dump_();
    // Gestures already under way go first: they began earlier in the file.
    size_t kept = 0;
    for (Gesture& g : gestures_)
        if (advance(g)) gestures_[kept++] = g;
    gestures_.resize(kept);
    // frameEnd is the game time after the coming frame, so an event at 0.5 goes into the frame
    // that ends at 0.5. Several due events share one frame.
    while (next_ < events_.size() && events_[next_].time <= frameEnd + kDueMargin)
        start(events_[next_++]);
    return true;
}

// The last frame has no later beforeFrame to print its dumps, so the caller runs this once the
// loop is over.
void ReplayDriver::finish() {
    for (; dumpsOwed_ > 0; --dumpsOwed_)
        if (dump_) dump_();
}

void ReplayDriver::start(const ReplayEvent& e) {
    engine::Director& d = engine::Director::instance();
    switch (e.kind) {
        case ReplayEvent::Down:
            d.queueTouchBegan(0, e.from);
            break;
        case ReplayEvent::Move:
            d.queueTouchMoved(0, e.from);
            break;
        case ReplayEvent::Up:
            d.queueTouchEnded(0, e.from);
            break;
        case ReplayEvent::Back:
            d.queueKeyReleased(engine::kKeyBack);
            break;
        case ReplayEvent::Dump:
            ++dumpsOwed_;
            break;
        case ReplayEvent::Drag: {
            // The down is queued in this same frame. beforeFrame has already advanced the older
            // gestures, so the new one takes its second step in the next frame.
            Gesture g{e, 0};
            if (advance(g)) gestures_.push_back(g);
            break;
        }
    }
}

bool ReplayDriver::advance(Gesture& g) {
    engine::Director& d = engine::Director::instance();
    const ReplayEvent& e = g.event;
    const int step = g.step++;
    if (step == 0) {
        d.queueTouchBegan(0, e.from);
    } else if (step <= e.moves) {
        // The last move has t = 1 and lands on the end point before the up. From x 10 to 110 in 4
        // moves, the touches go down at 10, move to 35, 60, 85 and 110, and lift at 110.
        const float t = static_cast<float>(step) / static_cast<float>(e.moves);
        d.queueTouchMoved(0, e.from + (e.to - e.from) * t);
    } else {
        d.queueTouchEnded(0, e.to);
        return false;
    }
    return true;
}
