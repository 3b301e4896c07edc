#include "app/autoplay/RoomPlayer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

namespace autoplay {

using engine::Vec2;

namespace {

// A finger step while dragging out and searching, in design units per frame.
constexpr float kDragStep = 24;
constexpr float kSearchStep = 18;
// Distance between the turns of the search spiral: less than a small probe plus a small
// target, so no contact is stepped over.
constexpr float kSpiralGap = 24;
constexpr float kRubRadius = 8;
constexpr float kRubDrift = 40;
// Responses farther than this from the finger are someone else's doing (idle animations).
constexpr float kResponseReach = 320;
// A sprite follows the finger when it moved by the finger's step to within this.
constexpr float kFollowTolerance = 1.0f;
// Moves after the pick to wait for the dragged thing before giving up on it.
constexpr int kPickMoves = 5;
// Two readings closer than this are the same hint again.
constexpr float kSameHint = 15;
constexpr float kGoldenAngle = 2.39996f;
constexpr engine::Size kScreen{1024, 768};
// A hand starts on the thing to drag: its picture within this of the hand's first point,
// its own place within kGrabSnap, and not a backdrop.
constexpr float kGrabReach = 12;
constexpr float kGrabSnap = 30;
constexpr float kGrabMaxArea = 0.25f * kScreen.width * kScreen.height;

float length(Vec2 v) {
    return v.length();
}

bool partlyOffScreen(const engine::Rect& box) {
    return box.minX() < 0 || box.minY() < 0 || box.maxX() > kScreen.width ||
           box.maxY() > kScreen.height;
}

bool sameHint(const Hint& a, const Hint& b) {
    return a.kind == b.kind && a.from.distance(b.from) < kSameHint &&
           a.to.distance(b.to) < kSameHint;
}

std::string pointText(Vec2 p) {
    char text[48];
    std::snprintf(text, sizeof text, "(%.0f,%.0f)", p.x, p.y);
    return text;
}

const char* stateName(RoomPlayer::State s) {
    switch (s) {
        case RoomPlayer::State::Waiting:
            return "waiting";
        case RoomPlayer::State::Tapping:
            return "tapping";
        case RoomPlayer::State::DragOut:
            return "dragging";
        case RoomPlayer::State::Searching:
            return "searching";
        case RoomPlayer::State::Rubbing:
            return "rubbing";
    }
    return "?";
}

}  // namespace

void RoomPlayer::step(const ScreenView& before, const ScreenView& now, const HintReader& hints,
                      double t) {
    progressed_ = false;
    now_ = t;
    switch (state_) {
        case State::Waiting:
            noteRestless(before, now);
            waitForHint(hints, now, t);
            return;
        case State::Tapping:
            finger_.up();
            actionEnd_ = t;
            state_ = State::Waiting;
            return;
        default:
            break;
    }

    // A finger is down on something: did it come along, and did the screen answer?
    const bool following = checkFollowers(before, now);
    // What changes with the pick itself (a tool's picture, the tool's jump to the finger)
    // is no contact yet: answers count once the dragged thing is known.
    const bool responded = !followers_.empty() && screenResponded(before, now);
    if (responded) progressed_ = true;
    if (!following) {
        if (followers_.empty()) {
            ++pickMisses_;
            return release(t, "nothing came along");
        }
        // The task took the tool away: it is done.
        progressed_ = true;
        return release(t, "let go");
    }
    if (hints.appearances() != appearancesAtStart_) return release(t, "a hand came back");

    if (responded && state_ != State::Rubbing) {
        // Only a contact found around the hand's end point says where this tool works.
        learnContact_ = state_ == State::Searching && !followerKey_.empty();
        state_ = State::Rubbing;
        centre_ = contact_ = finger_.position();
        rubAngle_ = 0;
        if (learnContact_) contactOffsets_[followerKey_] = centre_ - hint_.to;
        trace("contact at " + pointText(centre_));
    }
    switch (state_) {
        case State::DragOut:
            dragOut();
            break;
        case State::Searching:
            search();
            break;
        case State::Rubbing:
            if (responded) {
                lastResponse_ = t;
                rubbed_ = true;
                // Drift towards where the answers come from, away from the contact's edge,
                // but not off after something that keeps answering wherever the finger is.
                centre_ += (finger_.position() - centre_) * 0.3f;
                const Vec2 drift = centre_ - contact_;
                if (length(drift) > kRubDrift)
                    centre_ = contact_ + drift * (kRubDrift / length(drift));
            }
            if (t - lastResponse_ > kQuiet) return release(t, "quiet");
            rub();
            break;
        default:
            break;
    }
}

void RoomPlayer::stop(double t) {
    if (finger_.isDown()) release(t, "stop");
    state_ = State::Waiting;
    restless_.clear();
    faded_.clear();
    brightened_.clear();
}

void RoomPlayer::noteRestless(const ScreenView& before, const ScreenView& now) {
    // A picture that changes by itself is an animation; so is an opacity that goes both
    // down and up. A sprite that only fades away (a task's own ending) may still be work.
    // One that looks just as it did adds nothing: one both faded and brightened is restless
    // already.
    for (const SeenSprite& is : now.sprites()) {
        if (before.sameAsHere(is)) continue;
        const SeenSprite* was = before.match(is);
        if (!was || !was->alive() || was->isHand() || was->emitter || isRestless(*was)) continue;
        if (is.opacity < was->opacity) faded_.insert(*was);
        if (is.opacity > was->opacity) brightened_.insert(*was);
        if (is.pictureNumber != was->pictureNumber ||
            (faded_.contains(*was) && brightened_.contains(*was)))
            restless_.insert(*was);
    }
}

bool RoomPlayer::isRestless(const SeenSprite& s) const {
    return restless_.contains(s);
}

void RoomPlayer::waitForHint(const HintReader& hints, const ScreenView& now, double t) {
    const std::optional<Hint>& hint = hints.latest();
    if (!hint) return;
    if (hint->kind == Hint::Kind::Drag && hint->appearedAt > actionEnd_) {
        const Hint next = *hint;
        startDrag(next, hints, now);
        noteHint(next);
        return;
    }
    if (hint->kind == Hint::Kind::Tap && hints.handVisible()) {
        // A hand that was there before the last tap and is still there: that tap missed.
        const double wait = hint->appearedAt > actionEnd_ ? 0 : kTapRetry;
        if (t - actionEnd_ >= wait) {
            noteHint(*hint);
            startTap(*hint);
        }
    }
}

void RoomPlayer::noteHint(const Hint& hint) {
    if (!haveHint_ || !sameHint(hint, hint_)) progressed_ = true;
    hint_ = hint;
    haveHint_ = true;
}

void RoomPlayer::startTap(const Hint& hint) {
    trace(hint.describe());
    finger_.down(hint.from);
    state_ = State::Tapping;
}

Vec2 RoomPlayer::grabPoint(const ScreenView& now, Vec2 from) const {
    const SeenSprite* top = nullptr;
    for (const SeenSprite& s : now.sprites()) {
        if (s.isHand() || s.emitter || s.box.size.width * s.box.size.height > kGrabMaxArea)
            continue;
        if (distanceToBox(from, s.box) <= kGrabReach) top = &s;
    }
    return top && top->anchor.distance(from) <= kGrabSnap ? top->anchor : from;
}

void RoomPlayer::startDrag(const Hint& hint, const HintReader& hints, const ScreenView& now) {
    trace(hint.describe());
    // The hand is first drawn a little way into its move; press on the thing it started
    // on. When that did not come along, the next try presses the hand's point itself.
    if (!haveHint_ || !sameHint(hint, hint_)) pickMisses_ = 0;
    // A hand that starts off the screen may start where its tool is no more (the tool went
    // back to its place) or where it lies out of sight: each try presses the next thing
    // nearest the hand's start, or the screen's edge there.
    Vec2 far;
    if (!onScreen({hint.from, {0, 0}}) &&
        nearbyThing(now.scene(), hint.from, pickMisses_, kGrabMaxArea, far))
        finger_.down(far);
    else
        finger_.down(pickMisses_ % 2 == 0 ? grabPoint(now, hint.from) : hint.from);
    followers_.clear();
    followerKey_.clear();
    dragTarget_ = hint.to;
    appearancesAtStart_ = hints.appearances();
    rubbed_ = false;
    learnContact_ = false;
    lastResponse_ = now_;
    state_ = State::DragOut;
}

bool RoomPlayer::checkFollowers(const ScreenView& before, const ScreenView& now) {
    const Vec2 step = finger_.position() - finger_.previous();
    if (length(step) < 1) return true;  // nothing to judge by
    auto followed = [&](const SeenSprite& s) {
        // One that stood still did not come along: the finger moved by a whole step.
        if (before.sameAsHere(s)) return false;
        const SeenSprite* a = before.match(s);
        const SeenSprite* b = now.match(s);
        return a && b && length(b->anchor - a->anchor - step) < kFollowTolerance;
    };
    if (followers_.empty()) {
        // The first move after a pick may be a jump to the tool's working place.
        if (finger_.movesSinceDown() < 2) return true;
        for (const SeenSprite& s : now.sprites())
            if (!s.isHand() && !s.emitter && followed(s)) followers_.push_back(s);
        if (followers_.empty()) return finger_.movesSinceDown() < kPickMoves;
        // The tool's key is what came along at first; a probe that comes on screen later
        // joins the followers below.
        std::vector<std::string> pictures;
        for (const SeenSprite& s : followers_) pictures.emplace_back(s.picture);
        std::sort(pictures.begin(), pictures.end());
        followerKey_.clear();
        for (const std::string& p : pictures) followerKey_ += p + "|";
        dragTarget_ = learnedTarget();
        return true;
    }
    // A follower that slid off the screen's edge (or came back) tells nothing this frame;
    // one that stayed in view without coming along, or vanished in place, let go.
    bool following = false, letGo = false;
    for (const SeenSprite& f : followers_) {
        const SeenSprite* a = before.match(f);
        const SeenSprite* b = now.match(f);
        if (a && b)
            (length(b->anchor - a->anchor - step) < kFollowTolerance ? following : letGo) = true;
        else if (a && !partlyOffScreen(a->box))
            letGo = true;
    }
    if (following)
        for (const SeenSprite& s : now.sprites())
            if (!s.isHand() && !s.emitter && followed(s) && !isFollower(s)) followers_.push_back(s);
    return following || !letGo;
}

bool RoomPlayer::isFollower(const SeenSprite& s) const {
    return std::any_of(followers_.begin(), followers_.end(),
                       [&](const SeenSprite& f) { return f.node == s.node; });
}

bool RoomPlayer::screenResponded(const ScreenView& before, const ScreenView& now) const {
    const Vec2 finger = finger_.position();
    auto near = [&](const SeenSprite& s) {
        return s.emitter ? finger.distance(s.anchor) <= kResponseReach
                         : distanceToBox(finger, s.box) <= kResponseReach;
    };
    // What a sprite seen before tells: `is` is the same sprite now, or null when it is gone.
    auto answers = [&](const SeenSprite& was, const SeenSprite* is) {
        if (was.isHand() || was.emitter || isFollower(was) || !near(was) || isRestless(was))
            return false;
        // A sprite sliding off the screen's edge is not hidden.
        if (!is) return !partlyOffScreen(was.box);
        return is->opacity < was.opacity || is->pictureNumber != was.pictureNumber;
    };
    // Most sprites look just as they did and tell nothing: look at the changed ones, and at
    // every one only when some sprite is gone.
    size_t stayed = 0;
    for (const SeenSprite& is : now.sprites()) {
        if (before.sameAsHere(is) && is.alive()) {
            ++stayed;
            continue;
        }
        const SeenSprite* was = before.match(is);
        if (!was || !was->alive()) continue;
        ++stayed;
        if (answers(*was, &is)) return true;
    }
    if (stayed != before.sprites().size())
        for (const SeenSprite& was : before.sprites())
            if (answers(was, now.match(was))) return true;
    for (const SeenSprite& is : now.sprites())
        if (is.emitter && !before.match(is) && near(is)) return true;
    return false;
}

Vec2 RoomPlayer::learnedTarget() const {
    const auto it = contactOffsets_.find(followerKey_);
    return it == contactOffsets_.end() ? hint_.to : hint_.to + it->second;
}

void RoomPlayer::dragOut() {
    const Vec2 to = dragTarget_;
    const Vec2 at = finger_.position();
    // A tool picked off the screen comes to its edge in one move: step by step it could be
    // minutes away.
    const Vec2 edge{std::clamp(at.x, 0.0f, kScreen.width), std::clamp(at.y, 0.0f, kScreen.height)};
    if (edge != at) return finger_.move(edge);
    const float left = at.distance(to);
    if (left <= kDragStep) {
        finger_.move(to);
        state_ = State::Searching;
        centre_ = to;
        spiralAngle_ = 0;
        return;
    }
    finger_.move(at + (to - at) * (kDragStep / left));
}

void RoomPlayer::search() {
    // Archimedean spiral: the radius grows by kSpiralGap per turn, the finger by about
    // kSearchStep per frame; each retry starts at another angle and radius. Points off the
    // screen are passed over.
    const float offset = static_cast<float>(searchPhase_ % 3) * kSpiralGap / 3;
    const float turn = 2 * std::numbers::pi_v<float>;
    for (;;) {
        const float radius = offset + kSpiralGap * spiralAngle_ / turn;
        spiralAngle_ += kSearchStep / std::max(radius, kSearchStep);
        const float r = offset + kSpiralGap * spiralAngle_ / turn;
        if (r > kSearchRadius) {
            ++searchPhase_;
            return release(now_, "nothing found");
        }
        const float a = spiralAngle_ + static_cast<float>(searchPhase_) * kGoldenAngle;
        const Vec2 p = centre_ + Vec2{r * std::cos(a), r * std::sin(a)};
        if (p.x >= 0 && p.y >= 0 && p.x <= kScreen.width && p.y <= kScreen.height)
            return finger_.move(p);
    }
}

void RoomPlayer::rub() {
    rubAngle_ += std::numbers::pi_v<float> / 5;
    finger_.move(centre_ +
                 Vec2{kRubRadius * std::cos(rubAngle_), kRubRadius * std::sin(rubAngle_)});
}

void RoomPlayer::release(double t, const char* why) {
    trace(std::string("release (") + why + ")");
    if (state_ == State::Rubbing && rubbed_ && learnContact_)
        contactOffsets_[followerKey_] = centre_ - hint_.to;
    finger_.up();
    actionEnd_ = t;
    state_ = State::Waiting;
}

std::string RoomPlayer::describe(const ScreenView& now) const {
    std::string text = stateName(state_);
    if (haveHint_) text += ", last hint " + hint_.describe();
    if (finger_.isDown()) text += ", finger at " + pointText(finger_.position());
    if (!haveHint_) return text;
    // What lay around the place the hand pointed to.
    std::vector<const SeenSprite*> near;
    for (const SeenSprite& s : now.sprites())
        if (!s.isHand() && !s.emitter && s.box.size.width * s.box.size.height <= kGrabMaxArea &&
            distanceToBox(hint_.to, s.box) < 150)
            near.push_back(&s);
    std::sort(near.begin(), near.end(), [&](const SeenSprite* a, const SeenSprite* b) {
        return hint_.to.distance(a->box.center()) < hint_.to.distance(b->box.center());
    });
    if (near.size() > 5) near.resize(5);
    text += "; near it:";
    for (const SeenSprite* s : near) {
        // Appended piece by piece: GCC 12 at -O3 misreads `" " + std::string(...)` as an
        // overlapping copy (-Wrestrict).
        text += ' ';
        text += s->picture;
        text += '@';
        text += pointText(s->box.center());
        text += " opacity ";
        text += std::to_string(s->opacity);
    }
    return text;
}

void RoomPlayer::trace(const std::string& text) const {
    if (trace_) trace_(text);
}

}  // namespace autoplay
