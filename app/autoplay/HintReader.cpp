#include "app/autoplay/HintReader.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/director/Director.h"

namespace autoplay {

using engine::Vec2;

namespace {
// Below this a hand has not moved: the fingertip of a pulsing hand stays put exactly.
constexpr float kMoveEpsilon = 2.0f;
constexpr float kScaleEpsilon = 0.01f;
}  // namespace

std::string Hint::describe() const {
    char text[96];
    if (kind == Kind::Tap)
        std::snprintf(text, sizeof text, "tap (%.0f,%.0f)", from.x, from.y);
    else
        std::snprintf(text, sizeof text, "drag (%.0f,%.0f)->(%.0f,%.0f)", from.x, from.y, to.x,
                      to.y);
    return text;
}

void HintReader::observe(const ScreenView& view, double now) {
    const SeenSprite* hand = view.hand();
    if (tracking_ && (!hand || !hand->sameNode(hand_))) {
        // A hand that hid after moving finished one cycle; a removed hand (the room took it
        // away when a task started) tells nothing.
        if (hand_.alive()) finishMove(now);
        // A tap is asked for only while its hand is there.
        if (latest_ && latest_->kind == Hint::Kind::Tap) latest_.reset();
        tracking_ = false;
    }
    if (hand && !tracking_ && !onScreen(hand->box)) {
        // A hand off the screen that stands still is parked there (a moving hint's hand
        // waits so before its first cycle): no hint until it moves, and then from where it
        // went.
        const bool moved = parked_.sameNode(*hand) && parked_.anchor.distance(hand->anchor) > 0;
        parked_ = *hand;
        if (!moved) hand = nullptr;
    } else {
        parked_ = {};
    }
    if (!hand) {
        everSeen_ = true;
        return;
    }
    if (!tracking_) {
        tracking_ = true;
        joinedLate_ = !everSeen_;
        everSeen_ = true;
        hand_ = *hand;
        first_ = last_ = beforeLast_ = hand->anchor;
        firstScale_ = hand->scale;
        pulsed_ = false;
        appearedAt_ = now;
        ++appearances_;
        return;
    }
    hand_ = *hand;
    beforeLast_ = last_;
    last_ = hand->anchor;
    if (first_.distance(last_) > kMoveEpsilon) return;
    if (std::abs(hand->scale.x - firstScale_.x) > kScaleEpsilon ||
        std::abs(hand->scale.y - firstScale_.y) > kScaleEpsilon)
        pulsed_ = true;
    if (pulsed_ || now - appearedAt_ >= kStillTap)
        latest_ = Hint{Hint::Kind::Tap, hand->anchor, hand->anchor, appearedAt_, now};
}

engine::Vec2 HintReader::endOnScreen() const {
    // Last seen off the screen, a fast hand ends within its next step, which the screen
    // cuts: the end is taken where that step comes onto it.
    if (onScreen({last_, {0, 0}})) return last_;
    const Vec2 step = last_ - beforeLast_;
    const engine::Size screen = engine::kDesignSize;
    float enter = 0, leave = 1;
    const auto clip = [&](float start, float delta, float low, float high) {
        if (delta == 0) return start >= low && start <= high;
        float a = (low - start) / delta, b = (high - start) / delta;
        if (a > b) std::swap(a, b);
        enter = std::max(enter, a);
        leave = std::min(leave, b);
        return enter <= leave;
    };
    if (!clip(last_.x, step.x, 0, screen.width) || !clip(last_.y, step.y, 0, screen.height))
        return last_;
    return last_ + step * enter;
}

void HintReader::finishMove(double now) {
    // Both ends are as drawn: at most one frame of the hand's motion short of the true
    // ones, well inside what the finger has to hit.
    if (joinedLate_ || first_.distance(last_) <= kMoveEpsilon) return;
    latest_ = Hint{Hint::Kind::Drag, first_, endOnScreen(), appearedAt_, now};
}

}  // namespace autoplay
