#pragma once

#include <algorithm>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Types.h"
#include "engine/scene/Node.h"

namespace engine {

class IntervalAction;

// The running steps of a composite and the clocks of the spawns around them, for a frame in
// which none of the steps ends. A few: most trees run one or two steps at a time, and a
// bigger one is walked as a tree.
struct RunningSteps {
    static constexpr uint32_t kMost = 4;
    IntervalAction* timed[kMost];
    float* clocks[kMost];
    uint32_t timedCount = 0, clockCount = 0;
    bool add(IntervalAction* a) {
        if (timedCount == kMost) return false;
        timed[timedCount++] = a;
        return true;
    }
    bool addClock(float* clock) {
        if (clockCount == kMost) return false;
        clocks[clockCount++] = clock;
        return true;
    }
    // Advances them all by dt, unless that ends one: then changes nothing and says so.
    inline bool advanceUnended(float dt);
};

// An action changes its target node over time. Composite actions carry time that one
// step did not use into the next, and instant steps run in the frame they are reached.
class Action : public NodeAction {
  public:
    // Advances by dt seconds; returns the part of dt not used once the action is done.
    virtual float advance(float dt) = 0;
    bool isTimed() const { return timed_; }
    // Seconds; infinity for endless actions.
    virtual float duration() const = 0;
    void step(float dt) override { advance(dt); }
    // advance() without a virtual call for the timed actions most composites hold.
    float advanceStep(float dt);
    // Adds the timed steps running now, and the spawns whose clocks run with them, in the
    // order an advance reaches them; false when some running step is of another kind.
    virtual bool listRunning(RunningSteps&) { return false; }

  protected:
    bool timed_ = false;  // an IntervalAction
};

using ActionPtr = std::unique_ptr<Action>;

class IntervalAction : public Action {
  public:
    explicit IntervalAction(float d) : duration_(d > 0 ? d : 0) { timed_ = true; }
    void startWithTarget(Node* target) override;
    float advance(float dt) final;
    void step(float dt) final { IntervalAction::advance(dt); }
    float duration() const override { return duration_; }
    // t in [0, 1]; t = 1 must set the exact end value.
    virtual void update(float t) = 0;
    bool listRunning(RunningSteps& out) override;
    // Whether dt more would end it, and the advance by dt that does not: advance's two
    // halves, apart so that a frame can ask first.
    bool endsWithin(float dt) const { return elapsed_ + dt >= duration_ - kTimeEpsilon; }
    void advanceUnended(float dt) {
        elapsed_ += dt;
        update(elapsed_ / duration_);
    }

  protected:
    float duration_;
    float elapsed_ = 0;
};

inline float IntervalAction::advance(float dt) {
    if (done_) return dt;
    if (!endsWithin(dt)) {
        advanceUnended(dt);
        return 0;
    }
    elapsed_ += dt;
    update(1);
    done_ = true;
    return std::max(0.0f, elapsed_ - duration_);
}

inline float Action::advanceStep(float dt) {
    return timed_ ? static_cast<IntervalAction*>(this)->IntervalAction::advance(dt) : advance(dt);
}

inline bool RunningSteps::advanceUnended(float dt) {
    bool ends = false;
    for (uint32_t i = 0; i < timedCount; ++i) ends |= timed[i]->endsWithin(dt);
    if (ends) return false;
    for (uint32_t i = 0; i < timedCount; ++i) timed[i]->advanceUnended(dt);
    for (uint32_t i = 0; i < clockCount; ++i) *clocks[i] += dt;
    return true;
}

ActionPtr moveTo(float duration, Vec2 to);
ActionPtr moveBy(float duration, Vec2 delta);
ActionPtr place(Vec2 at);
ActionPtr jumpTo(float duration, Vec2 to, float height, int jumps);
ActionPtr scaleTo(float duration, float scale);
ActionPtr scaleTo(float duration, float scaleX, float scaleY);
ActionPtr rotateTo(float duration, float degrees);
ActionPtr rotateBy(float duration, float degrees);
ActionPtr rotateXTo(float duration, float degrees);
ActionPtr fadeIn(float duration);
ActionPtr fadeOut(float duration);
ActionPtr fadeTo(float duration, int opacity);
ActionPtr show();
ActionPtr hide();
ActionPtr delay(float duration);
ActionPtr callFunc(std::function<void()> fn);
// Shows the pictures one after another, delayPerFrame seconds each.
ActionPtr animate(std::vector<std::string> pictures, float delayPerFrame);
// A null step is left out of a sequence or a spawn, and a repeat or an easing of none is
// none; each with one log line.
ActionPtr sequenceOf(std::vector<ActionPtr> steps);
ActionPtr spawnOf(std::vector<ActionPtr> steps);
ActionPtr repeat(ActionPtr action, int times);
ActionPtr repeatForever(ActionPtr action);
// Back easing with overshoot 1.70158; only interval actions can be eased.
ActionPtr easeBackIn(ActionPtr action);
ActionPtr easeBackOut(ActionPtr action);

template <class... A>
ActionPtr sequence(A... steps) {
    std::vector<ActionPtr> v;
    v.reserve(sizeof...(A));
    (v.push_back(std::move(steps)), ...);
    return sequenceOf(std::move(v));
}

template <class... A>
ActionPtr spawn(A... steps) {
    std::vector<ActionPtr> v;
    v.reserve(sizeof...(A));
    (v.push_back(std::move(steps)), ...);
    return spawnOf(std::move(v));
}

}  // namespace engine
