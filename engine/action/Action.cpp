#include "engine/action/Action.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/EventLog.h"
#include "engine/scene/Sprite.h"

namespace engine {

namespace {

constexpr float kBackOvershoot = 1.70158f;
constexpr float kForever = std::numeric_limits<float>::infinity();

}  // namespace

void IntervalAction::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    // Repeat starts the same object again for each round, so the clock has to go back to zero
    // here.
    elapsed_ = 0;
}

// A timed action is a leaf of the running list. A false result is passed up to frameStep(), which
// then walks the tree.
bool IntervalAction::listRunning(RunningSteps& out) {
    return out.add(this);
}

namespace {

class InstantAction : public Action {
  public:
    float advance(float dt) override {
        if (!done_) {
            // Set before run(), so that a callback that leads back here does not run the action a
            // second time.
            done_ = true;
            run();
        }
        return dt;
    }
    float duration() const override { return 0; }
    virtual void run() = 0;
};

class MoveTo : public IntervalAction {
  public:
    MoveTo(float d, Vec2 to, bool relative) : IntervalAction(d), to_(to), relative_(relative) {}
    void startWithTarget(Node* t) override {
        IntervalAction::startWithTarget(t);
        start_ = t->getPosition();
        end_ = relative_ ? start_ + to_ : to_;
    }
    void update(float t) override {
        target_->setPosition(t == 1 ? end_ : start_ + (end_ - start_) * t);
    }

  private:
    Vec2 to_, start_, end_;
    bool relative_;
};

class JumpTo : public IntervalAction {
  public:
    JumpTo(float d, Vec2 to, float height, int jumps)
        : IntervalAction(d), to_(to), height_(height), jumps_(std::max(1, jumps)) {}
    void startWithTarget(Node* t) override {
        IntervalAction::startWithTarget(t);
        start_ = t->getPosition();
    }
    void update(float t) override {
        if (t >= 1) {
            target_->setPosition(to_);
            return;
        }
        const float frac = std::fmod(t * static_cast<float>(jumps_), 1.0f);
        const float lift = height_ * 4 * frac * (1 - frac);
        target_->setPosition(start_ + (to_ - start_) * t + Vec2{0, lift});
    }

  private:
    Vec2 to_, start_;
    float height_;
    int jumps_;
};

class ScaleTo : public IntervalAction {
  public:
    ScaleTo(float d, float sx, float sy) : IntervalAction(d), endX_(sx), endY_(sy) {}
    void startWithTarget(Node* t) override {
        IntervalAction::startWithTarget(t);
        startX_ = t->getScaleX();
        startY_ = t->getScaleY();
    }
    void update(float t) override {
        if (t == 1) return target_->setScale(endX_, endY_);
        target_->setScale(startX_ + (endX_ - startX_) * t, startY_ + (endY_ - startY_) * t);
    }

  private:
    float endX_, endY_, startX_ = 1, startY_ = 1;
};

// Rotation about the z axis (to or by) or about the x axis (to).
class Rotate : public IntervalAction {
  public:
    enum class Kind { To, By, XTo };
    Rotate(float d, float deg, Kind kind) : IntervalAction(d), deg_(deg), kind_(kind) {}
    void startWithTarget(Node* t) override {
        IntervalAction::startWithTarget(t);
        start_ = kind_ == Kind::XTo ? t->getRotationX() : t->getRotation();
        if (kind_ == Kind::By) {
            end_ = start_ + deg_;
        } else {
            // The shorter way round, as a turning knob would.
            float diff = std::fmod(deg_ - start_, 360.0f);
            if (diff > 180) diff -= 360;
            if (diff < -180) diff += 360;
            end_ = start_ + diff;
        }
    }
    void update(float t) override {
        float value = t == 1 ? end_ : start_ + (end_ - start_) * t;
        if (t == 1 && kind_ != Kind::By) value = deg_;
        if (kind_ == Kind::XTo)
            target_->setRotationX(value);
        else
            target_->setRotation(value);
    }

  private:
    float deg_, start_ = 0, end_ = 0;
    Kind kind_;
};

class FadeTo : public IntervalAction {
  public:
    FadeTo(float d, int opacity) : IntervalAction(d), end_(std::clamp(opacity, 0, 255)) {}
    void startWithTarget(Node* t) override {
        IntervalAction::startWithTarget(t);
        start_ = t->getOpacity();
    }
    void update(float t) override {
        if (t == 1) return target_->setOpacity(end_);
        target_->setOpacity(static_cast<int>(std::lround(start_ + (end_ - start_) * t)));
    }

  private:
    int end_, start_ = 255;
};

class Place : public InstantAction {
  public:
    explicit Place(Vec2 at) : at_(at) {}
    void run() override { target_->setPosition(at_); }

  private:
    Vec2 at_;
};

class SetVisible : public InstantAction {
  public:
    explicit SetVisible(bool v) : visible_(v) {}
    void run() override { target_->setVisible(visible_); }

  private:
    bool visible_;
};

class CallFunc : public InstantAction {
  public:
    explicit CallFunc(std::function<void()> fn) : fn_(std::move(fn)) {}
    void run() override {
        // Calling an empty std::function would throw, so it is passed over.
        if (fn_) fn_();
    }

  private:
    std::function<void()> fn_;
};

class Delay : public IntervalAction {
  public:
    using IntervalAction::IntervalAction;
    // Only the clock of IntervalAction matters here; the target is left alone.
    void update(float) override {}
};

class Animate : public IntervalAction {
  public:
    Animate(std::vector<std::string> pictures, float perFrame)
        : IntervalAction(perFrame * static_cast<float>(pictures.size())),
          pictures_(std::move(pictures)) {}
    void update(float t) override {
        auto* sprite = dynamic_cast<Sprite*>(target_);
        if (!sprite || pictures_.empty()) return;
        const size_t n = pictures_.size();
        const size_t i = std::min(n - 1, static_cast<size_t>(t * static_cast<float>(n)));
        if (i != shown_) {
            shown_ = i;
            sprite->setTexture(pictures_[i]);
        }
    }
    void startWithTarget(Node* t) override {
        IntervalAction::startWithTarget(t);
        shown_ = static_cast<size_t>(-1);
    }

  private:
    std::vector<std::string> pictures_;
    size_t shown_ = static_cast<size_t>(-1);
};

// An action made of others, which it owns.
class Composite : public Action {
  public:
    explicit Composite(std::vector<ActionPtr> steps) : steps_(std::move(steps)) {}

    // A frame in which no running step ends changes nothing but their elapsed times and
    // the clocks of the spawns around them: it advances those directly, in the order the
    // walk would, with the walk's own arithmetic. A frame in which one ends walks the tree.
    // A timed step's update only sets its target's fields, so nothing stops the actions
    // midway through.
    void step(float dt) final {
        if (listed_ && listed_->advanceUnended(dt)) return;
        listOrWalk(dt);
    }

  protected:
    void forgetRunning() { listed_ = nullptr; }

    std::vector<ActionPtr> steps_;

  private:
    void listOrWalk(float dt);

    RunningSteps running_;
    // The running steps while they hold, for a frame in which none of them ends; null
    // otherwise.
    RunningSteps* listed_ = nullptr;
};

class Sequence : public Composite {
  public:
    explicit Sequence(std::vector<ActionPtr> steps) : Composite(std::move(steps)) {
        done_ = steps_.empty();
    }
    void startWithTarget(Node* t) override {
        Action::startWithTarget(t);
        forgetRunning();
        index_ = 0;
        done_ = steps_.empty();
        if (!done_) steps_[0]->startWithTarget(t);
    }
    bool listRunning(RunningSteps& out) override {
        return index_ < steps_.size() && !steps_[index_]->isDone() &&
               steps_[index_]->listRunning(out);
    }
    float advance(float dt) override {
        while (index_ < steps_.size()) {
            Action* step = steps_[index_].get();
            const float left = step->advanceStep(dt);
            if (aborted_) return 0;
            if (!step->isDone()) return 0;
            dt = left;
            if (++index_ < steps_.size())
                steps_[index_]->startWithTarget(target_);
            else
                done_ = true;
        }
        return dt;
    }
    float duration() const override {
        float d = 0;
        for (const ActionPtr& s : steps_) d += s->duration();
        return d;
    }

  private:
    size_t index_ = 0;
};

class Spawn : public Composite {
  public:
    explicit Spawn(std::vector<ActionPtr> steps) : Composite(std::move(steps)) {
        for (const ActionPtr& s : steps_) longest_ = std::max(longest_, s->duration());
        done_ = allDone();
    }
    void startWithTarget(Node* t) override {
        Action::startWithTarget(t);
        forgetRunning();
        elapsed_ = 0;
        for (const ActionPtr& s : steps_) s->startWithTarget(t);
        done_ = allDone();
    }
    bool listRunning(RunningSteps& out) override {
        if (!out.addClock(&elapsed_)) return false;
        for (const ActionPtr& s : steps_)
            if (!s->isDone() && !s->listRunning(out)) return false;
        return true;
    }
    float advance(float dt) override {
        elapsed_ += dt;
        bool all = true;
        for (const ActionPtr& s : steps_) {
            if (!s->isDone()) s->advanceStep(dt);
            if (aborted_) {
                done_ = allDone();
                return 0;
            }
            all = all && s->isDone();
        }
        done_ = all;
        return all ? std::max(0.0f, elapsed_ - longest_) : 0;
    }
    float duration() const override { return longest_; }

  private:
    bool allDone() const {
        return std::all_of(steps_.begin(), steps_.end(),
                           [](const ActionPtr& s) { return s->isDone(); });
    }

    float longest_ = 0;
    float elapsed_ = 0;
};

class Repeat : public Composite {
  public:
    Repeat(ActionPtr inner, int times) : Composite(only(std::move(inner))), times_(times) {
        done_ = times_ == 0;
    }
    void startWithTarget(Node* t) override {
        Action::startWithTarget(t);
        forgetRunning();
        rounds_ = 0;
        done_ = times_ == 0;
        if (!done_) inner()->startWithTarget(t);
    }
    bool listRunning(RunningSteps& out) override {
        return !inner()->isDone() && inner()->listRunning(out);
    }
    float advance(float dt) override {
        Action* inner = this->inner();
        while (!done_) {
            const float left = inner->advanceStep(dt);
            if (aborted_) return 0;
            if (!inner->isDone()) return 0;
            ++rounds_;
            done_ = times_ >= 0 && rounds_ >= times_;
            if (done_) return left;
            inner->startWithTarget(target_);
            // An iteration that took no time would spin forever within one frame.
            if (left >= dt && inner->duration() <= 0) return 0;
            dt = left;
        }
        return dt;
    }
    float duration() const override {
        return times_ < 0 ? kForever : inner()->duration() * static_cast<float>(times_);
    }

  private:
    static std::vector<ActionPtr> only(ActionPtr inner) {
        std::vector<ActionPtr> steps;
        steps.push_back(std::move(inner));
        return steps;
    }
    Action* inner() const { return steps_[0].get(); }

    int times_;  // negative: forever
    int rounds_ = 0;
};

// Reached when the steps are not listed yet, or when one of them ends in this frame.
void Composite::listOrWalk(float dt) {
    if (!listed_ && !done_) {
        running_.timedCount = running_.clockCount = 0;
        if (listRunning(running_)) {
            listed_ = &running_;
            if (running_.advanceUnended(dt)) return;
        }
    }
    forgetRunning();
    advance(dt);
}

class EaseBack : public IntervalAction {
  public:
    // Takes `inner` only once it is made: a failed allocation leaves it with the caller.
    EaseBack(ActionPtr inner, bool out)
        : IntervalAction(inner->duration()),
          interval_(static_cast<IntervalAction*>(inner.get())),
          inner_(std::move(inner)),
          out_(out) {}
    void startWithTarget(Node* t) override {
        IntervalAction::startWithTarget(t);
        interval_->startWithTarget(t);
    }
    void update(float t) override {
        if (t >= 1) return interval_->update(1);
        const float s = kBackOvershoot;
        float e;
        if (out_) {
            const float u = t - 1;
            e = u * u * ((s + 1) * u + s) + 1;
        } else {
            e = t * t * ((s + 1) * t - s);
        }
        interval_->update(e);
    }

  private:
    IntervalAction* interval_;
    ActionPtr inner_;
    bool out_;
};

ActionPtr ease(ActionPtr action, bool out) {
    if (!action) {
        logError("easing of no action; nothing to run");
        return nullptr;
    }
    if (!action->isTimed()) {
        logError("easing needs a timed action; running it without easing");
        return action;
    }
    return std::make_unique<EaseBack>(std::move(action), out);
}

// A null step is a caller's slip: left out, so the rest of the tree still runs.
std::vector<ActionPtr> withoutNulls(std::vector<ActionPtr> steps, const char* composite) {
    const size_t dropped = std::erase(steps, nullptr);
    if (dropped) logError(std::string("a ") + composite + " of a null step; the step left out");
    return steps;
}

}  // namespace

ActionPtr moveTo(float d, Vec2 to) {
    return std::make_unique<MoveTo>(d, to, false);
}
ActionPtr moveBy(float d, Vec2 delta) {
    return std::make_unique<MoveTo>(d, delta, true);
}
ActionPtr place(Vec2 at) {
    return std::make_unique<Place>(at);
}
ActionPtr jumpTo(float d, Vec2 to, float height, int jumps) {
    return std::make_unique<JumpTo>(d, to, height, jumps);
}
ActionPtr scaleTo(float d, float s) {
    return std::make_unique<ScaleTo>(d, s, s);
}
ActionPtr scaleTo(float d, float sx, float sy) {
    return std::make_unique<ScaleTo>(d, sx, sy);
}
ActionPtr rotateTo(float d, float deg) {
    return std::make_unique<Rotate>(d, deg, Rotate::Kind::To);
}
ActionPtr rotateBy(float d, float deg) {
    return std::make_unique<Rotate>(d, deg, Rotate::Kind::By);
}
ActionPtr rotateXTo(float d, float deg) {
    return std::make_unique<Rotate>(d, deg, Rotate::Kind::XTo);
}
ActionPtr fadeIn(float d) {
    return std::make_unique<FadeTo>(d, 255);
}
ActionPtr fadeOut(float d) {
    return std::make_unique<FadeTo>(d, 0);
}
ActionPtr fadeTo(float d, int opacity) {
    return std::make_unique<FadeTo>(d, opacity);
}
ActionPtr show() {
    return std::make_unique<SetVisible>(true);
}
ActionPtr hide() {
    return std::make_unique<SetVisible>(false);
}
ActionPtr delay(float d) {
    return std::make_unique<Delay>(d);
}
ActionPtr callFunc(std::function<void()> fn) {
    return std::make_unique<CallFunc>(std::move(fn));
}
ActionPtr animate(std::vector<std::string> pictures, float perFrame) {
    return std::make_unique<Animate>(std::move(pictures), perFrame);
}
ActionPtr sequenceOf(std::vector<ActionPtr> steps) {
    return std::make_unique<Sequence>(withoutNulls(std::move(steps), "sequence"));
}
ActionPtr spawnOf(std::vector<ActionPtr> steps) {
    return std::make_unique<Spawn>(withoutNulls(std::move(steps), "spawn"));
}
ActionPtr repeat(ActionPtr action, int times) {
    if (!action) {
        logError("a repeat of no action; nothing to run");
        return nullptr;
    }
    return std::make_unique<Repeat>(std::move(action), std::max(0, times));
}
ActionPtr repeatForever(ActionPtr action) {
    if (!action) {
        logError("a repeat of no action; nothing to run");
        return nullptr;
    }
    return std::make_unique<Repeat>(std::move(action), -1);
}
ActionPtr easeBackIn(ActionPtr action) {
    return ease(std::move(action), false);
}
ActionPtr easeBackOut(ActionPtr action) {
    return ease(std::move(action), true);
}

}  // namespace engine
