#include "app/Monkey.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "app/TreeDump.h"
#include "engine/backend/Headless.h"
#include "engine/core/EventLog.h"
#include "engine/director/Director.h"

using engine::Director;
using engine::Rect;
using engine::Vec2;

namespace {

constexpr float kScreenW = 1024, kScreenH = 768;
// Wider or taller than this is a backdrop, not something to pick up.
constexpr float kMaxTargetSide = 700;

// Quitting from the title's prompt ends the program: nothing could take over after it.
constexpr const char* kAlwaysAvoided[] = {"QPop_Yes.png"};
// What leaves a room by a tap.
constexpr const char* kRoomExits[] = {"UI_Level.png", "UI_NextLevel.png"};

bool named(const std::string& picture, const auto& names) {
    return std::any_of(std::begin(names), std::end(names),
                       [&](const char* n) { return picture == n; });
}

bool onScreen(const Rect& r) {
    const Vec2 c = r.center();
    return c.x >= 0 && c.x <= kScreenW && c.y >= 0 && c.y <= kScreenH;
}

}  // namespace

Monkey::Monkey(Options options)
    : options_(std::move(options)),
      rng_(options_.seed),
      lastFrame_(std::lround(options_.seconds / engine::HeadlessFrontend::kFrame)) {}

bool Monkey::beforeFrame(double) {
    if (frame_ >= lastFrame_) {
        // Time is up: nothing is left held down or paused for whoever comes next.
        if (down_) up(at_);
        if (paused_) setPaused(false);
        // Returns true because false would end the run; done() now holds, which lets TakeOver
        // switch.
        return true;
    }
    ++frame_;
    if (steps_ > 0) {
        stepGesture();
    } else if (idle_ > 0) {
        --idle_;
    } else {
        startGesture();
    }
    return true;
}

void Monkey::finish() {
    if (paused_) setPaused(false);
    engine::EventLog::write(
        "monkey", std::to_string(events_) + " events in " + std::to_string(frame_) + " frames");
}

void Monkey::startGesture() {
    const double roll = uniform(0, 1);
    // The bounds are cumulative: a roll of 0.80 fails 0.77 and passes 0.87, so Burst has a 10%
    // share and Pause the last 7%.
    gesture_ = roll < 0.30   ? Gesture::Tap
               : roll < 0.65 ? Gesture::Drag
               : roll < 0.77 ? Gesture::Hold
               : roll < 0.87 ? Gesture::Burst
               : roll < 0.93 ? Gesture::Back
                             : Gesture::Pause;
    // Taps take over the 6% share of Back here, as the room must stay open.
    if (gesture_ == Gesture::Back && options_.keepToRoom) gesture_ = Gesture::Tap;
    step_ = 0;
    switch (gesture_) {
        case Gesture::Tap:
            from_ = to_ = target(chance(0.6));
            steps_ = whole(1, 6);
            break;
        case Gesture::Drag:
            from_ = target(chance(0.7));
            to_ = chance(0.25) ? offScreen() : target(chance(0.5));
            steps_ = whole(2, 150);
            break;
        case Gesture::Hold:
            from_ = target(chance(0.6));
            to_ = chance(0.2) ? offScreen() : from_;
            steps_ = whole(60, 240);
            break;
        case Gesture::Burst:
            from_ = target(chance(0.5));
            steps_ = whole(3, 12);
            break;
        case Gesture::Back:
            Director::instance().queueKeyReleased(engine::kKeyBack);
            ++events_;
            steps_ = 0;
            break;
        case Gesture::Pause:
            setPaused(true);
            steps_ = whole(6, 120);
            break;
    }
    // The press goes out in this frame and stepGesture() starts with the next, so even a one-step
    // tap is released a frame later.
    if (gesture_ != Gesture::Back && gesture_ != Gesture::Pause) down(from_);
    idle_ = whole(0, 30);
}

void Monkey::stepGesture() {
    const bool last = ++step_ >= steps_;
    switch (gesture_) {
        case Gesture::Tap:
            if (last) up(to_);
            break;
        case Gesture::Drag: {
            // Step 1 of 4 aims a quarter of the way along, plus a shake of at most 12 units per
            // axis; the last step releases exactly at to_.
            const float t = static_cast<float>(step_) / static_cast<float>(steps_);
            const float wobble = static_cast<float>(uniform(0, 12));
            const Vec2 p = from_ + (to_ - from_) * t +
                           Vec2{static_cast<float>(uniform(-wobble, wobble)),
                                static_cast<float>(uniform(-wobble, wobble))};
            if (last)
                up(to_);
            else
                move(p);
            break;
        }
        // Jitter is added to the current point, not to from_, so a long hold can drift before the
        // release jumps to to_.
        case Gesture::Hold:
            if (last)
                up(to_);
            else if (chance(0.2))
                move(at_ +
                     Vec2{static_cast<float>(uniform(-3, 3)), static_cast<float>(uniform(-3, 3))});
            break;
        case Gesture::Burst: {
            // A tap a frame, sometimes down and up in one frame, around the first point.
            up(at_);
            if (!last) {
                const Vec2 near = from_ + Vec2{static_cast<float>(uniform(-40, 40)),
                                               static_cast<float>(uniform(-40, 40))};
                // A shaken point that hits an avoided button falls back to the first point. After
                // an early up() below, the one at the next step does nothing.
                down(allowed(near) ? near : from_);
                if (chance(0.3)) up(at_);
            }
            break;
        }
        case Gesture::Back:
            break;
        case Gesture::Pause:
            if (last) setPaused(false);
            break;
    }
    if (last) steps_ = 0;
}

void Monkey::down(Vec2 p) {
    if (down_) up(at_);
    Director::instance().queueTouchBegan(0, p);
    at_ = p;
    down_ = true;
    ++events_;
}

void Monkey::move(Vec2 p) {
    if (!down_) return;
    Director::instance().queueTouchMoved(0, p);
    at_ = p;
    ++events_;
}

void Monkey::up(Vec2 p) {
    if (!down_) return;
    Director::instance().queueTouchEnded(0, p);
    at_ = p;
    down_ = false;
    ++events_;
}

void Monkey::setPaused(bool paused) {
    // Ignoring a repeated state keeps the pauseLoop calls strictly alternating, starting with a
    // pause.
    if (paused == paused_) return;
    paused_ = paused;
    ++events_;
    if (options_.pauseLoop) options_.pauseLoop(paused);
}

Vec2 Monkey::target(bool onPicture) {
    std::vector<Rect> pictures;
    if (onPicture) {
        if (const engine::Scene* scene = Director::instance().getRunningScene()) {
            for (const NodeView& v : viewTree(*scene)) {
                const Rect& r = v.worldBox;
                if (v.picture.empty() || !v.visible || v.opacity == 0 || !onScreen(r) ||
                    r.size.width > kMaxTargetSide || r.size.height > kMaxTargetSide)
                    continue;
                pictures.push_back(r);
            }
        }
    }
    // Each try draws a point on a random listed picture, or anywhere on the screen if none is
    // listed; after 20 refused points the touch goes off the screen instead.
    for (int tries = 0; tries < 20; ++tries) {
        Vec2 p{static_cast<float>(uniform(0, kScreenW)), static_cast<float>(uniform(0, kScreenH))};
        if (!pictures.empty()) {
            const Rect& r =
                pictures[static_cast<size_t>(whole(0, static_cast<int>(pictures.size()) - 1))];
            // Clamping keeps the touch on the screen: a box starting at x = -50 with an offset of
            // 20 gives -30, which becomes 0.
            p = {std::clamp(r.origin.x + static_cast<float>(uniform(0, r.size.width)), 0.0f,
                            kScreenW),
                 std::clamp(r.origin.y + static_cast<float>(uniform(0, r.size.height)), 0.0f,
                            kScreenH)};
        }
        if (allowed(p)) return p;
    }
    return offScreen();
}

bool Monkey::allowed(Vec2 p) const {
    const engine::Scene* scene = Director::instance().getRunningScene();
    if (!scene) return true;
    // Visibility is not looked at, so even a hidden avoided picture rules out its box.
    for (const NodeView& v : viewTree(*scene)) {
        const bool avoided = named(v.picture, kAlwaysAvoided) ||
                             (options_.keepToRoom && named(v.picture, kRoomExits));
        if (avoided && v.worldBox.containsPoint(p)) return false;
    }
    return true;
}

// Picks one of the four edges and a point 1 to 200 units beyond it, such as x = 1074 for 50 past
// the right edge.
Vec2 Monkey::offScreen() {
    switch (whole(0, 3)) {
        case 0:
            return {-static_cast<float>(uniform(1, 200)), static_cast<float>(uniform(0, kScreenH))};
        case 1:
            return {kScreenW + static_cast<float>(uniform(1, 200)),
                    static_cast<float>(uniform(0, kScreenH))};
        case 2:
            return {static_cast<float>(uniform(0, kScreenW)), -static_cast<float>(uniform(1, 200))};
        default:
            return {static_cast<float>(uniform(0, kScreenW)),
                    kScreenH + static_cast<float>(uniform(1, 200))};
    }
}

TakeOver::TakeOver(std::unique_ptr<InputDriver> first, std::unique_ptr<InputDriver> then)
    : first_(std::move(first)), then_(std::move(then)) {}

bool TakeOver::beforeFrame(double frameEnd) {
    // If the first driver is done at 30, a frame ending at 30.5 reaches the second as 0.5. The
    // switching frame itself still belongs to the first.
    if (switched_) return then_->beforeFrame(frameEnd - start_);
    if (!first_->beforeFrame(frameEnd)) return false;
    if (first_->done()) {
        first_->finish();
        switched_ = true;
        start_ = frameEnd;
    }
    return true;
}

void TakeOver::finish() {
    // After a switch beforeFrame() has already finished the first driver, so it must not be
    // finished again.
    if (!switched_) first_->finish();
    then_->finish();
}

int TakeOver::exitCode() const {
    // A nonzero code from the first driver wins; otherwise the second's code counts, even if it
    // never had a turn.
    return first_->exitCode() ? first_->exitCode() : then_->exitCode();
}
