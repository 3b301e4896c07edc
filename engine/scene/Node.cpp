#include "engine/scene/Node.h"

#include <cxxabi.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <typeinfo>

#include "engine/core/GameClock.h"

namespace engine {

namespace {
uint64_t nextArrival = 1;
uint64_t updateCalls = 0;
uint64_t treeChanges = 0;

// Bit for bit: -0 and 0 turn a node the same but give zeros of different signs.
bool sameBits(float a, float b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}
}  // namespace

Node::Node() : arrival_(nextArrival++) {}

Node::~Node() {
    ++treeChanges;
    // Weak references share this cell and may outlive the node. It is nulled before the children
    // go, so their destructors already see this node as gone.
    if (alive_) *alive_ = nullptr;
    // Children die before their parent's fields.
    children_.clear();
}

void Node::addChildNode(std::unique_ptr<Node> child, int z) {
    if (!child) return;
    Node* raw = child.get();
    raw->parent_ = this;
    raw->z_ = z;
    // Replaces the number from construction: ties in z follow the order of adding, not of
    // creation.
    raw->arrival_ = nextArrival++;
    children_.push_back(std::move(child));
    orderDirty_ = true;
    noteDrawnChange();
    ++treeChanges;
    // The child brings its whole subtree's count: one with 3 busy nodes raises this node and each
    // ancestor by 3.
    addBusy(raw->busyNodes_);
    if (running_) raw->enterStage();
}

std::unique_ptr<Node> Node::detach(Node* child) {
    auto it = std::find_if(children_.begin(), children_.end(),
                           [child](const std::unique_ptr<Node>& c) { return c.get() == child; });
    if (it == children_.end()) return nullptr;
    std::unique_ptr<Node> owned = std::move(*it);
    children_.erase(it);
    orderDirty_ = true;
    noteDrawnChange();
    ++treeChanges;
    addBusy(-int64_t{owned->busyNodes_});
    // Runs while parent_ is still set, so onExit can reach the old parent, although that parent no
    // longer lists this node.
    if (owned->running_) owned->exitStage();
    owned->parent_ = nullptr;
    return owned;
}

namespace {
std::vector<std::unique_ptr<Node>>& retired() {
    static std::vector<std::unique_ptr<Node>> nodes;
    return nodes;
}
}  // namespace

void Node::retire(std::unique_ptr<Node> node) {
    if (node) retired().push_back(std::move(node));
}

void Node::destroyRetired() {
    retired().clear();
}

void Node::removeChild(Node* child) {
    if (auto owned = detach(child)) retire(std::move(owned));
}

void Node::removeChildByTag(int tag) {
    if (Node* child = getChildByTag(tag)) removeChild(child);
}

void Node::removeAllChildren() {
    while (!children_.empty()) removeChild(children_.back().get());
}

void Node::removeFromParent() {
    if (parent_) parent_->removeChild(this);
}

// Searches direct children in the order they were added, not drawn; with duplicate tags the
// earliest added wins.
Node* Node::getChildByTag(int tag) const {
    for (const auto& c : children_)
        if (c->tag_ == tag) return c.get();
    return nullptr;
}

const std::vector<Node*>& Node::sortChildren() const {
    drawOrder_.clear();
    for (const auto& c : children_) drawOrder_.push_back(c.get());
    // Arrivals are unique, so the order is total and a plain sort is stable.
    std::sort(drawOrder_.begin(), drawOrder_.end(), [](const Node* a, const Node* b) {
        return a->z_ != b->z_ ? a->z_ < b->z_ : a->arrival_ < b->arrival_;
    });
    orderDirty_ = false;
    return drawOrder_;
}

void Node::setLocalZOrder(int z) {
    z_ = z;
    // A new arrival even for an unchanged z: the node moves in front of its siblings with equal z.
    arrival_ = nextArrival++;
    if (parent_) parent_->orderDirty_ = true;
    noteDrawnChange();
}

void Node::setOpacity(int opacity) {
    opacity_ = std::clamp(opacity, 0, 255);
    noteDrawnChange();
}

void Node::noteDrawnChange() {
    for (Node* n = this; n; n = n->parent_) ++n->drawnChanges_;
}

const Affine& Node::computeTransform() const {
    const Vec2 anchorPts{anchor_.x * contentSize_.width, anchor_.y * contentSize_.height};
    Vec2 pos = position_;
    // For content 100 x 50, anchor (0.5, 0.5) and position (10, 20), the pivot becomes (60, 45),
    // which puts the unscaled corner back at (10, 20).
    if (ignoreAnchor_) pos += anchorPts;
    // Most nodes move or pulse without turning: the sine and cosine of the same angle (the
    // same bits) are not worked out again.
    if (!sameBits(rotation_, turnedBy_)) {
        const float rad = rotation_ * std::numbers::pi_v<float> / 180.0f;
        cos_ = std::cos(rad);
        sin_ = std::sin(rad);
        turnedBy_ = rotation_;
    }
    // A tilt of 60 degrees halves the height; past 90 the cosine is negative and the content is
    // mirrored vertically.
    if (!sameBits(rotationX_, tiltedBy_)) {
        squash_ = std::cos(rotationX_ * std::numbers::pi_v<float> / 180.0f);
        tiltedBy_ = rotationX_;
    }
    const float cs = cos_, sn = sin_;
    const float sx = scaleX_, sy = scaleY_ * squash_;
    // T(pos) * R(clockwise) * S * T(-anchor)
    Affine m{cs * sx, -sn * sx, sn * sy, cs * sy, 0, 0};
    // Chooses the translation that lands the anchor on pos. With a 90 degree turn, scale 1, anchor
    // point (50, 25) and pos (60, 45), tx is 60 - 25 = 35 and ty is 45 + 50 = 95.
    m.tx = pos.x - (m.a * anchorPts.x + m.c * anchorPts.y);
    m.ty = pos.y - (m.b * anchorPts.x + m.d * anchorPts.y);
    toParent_ = m;
    transformDirty_ = false;
    return toParent_;
}

Affine Node::nodeToWorldTransform() const {
    Affine m = nodeToParentTransform();
    // Ancestors multiply from the left, so each applies after the transforms below it.
    for (const Node* p = parent_; p; p = p->parent_) m = p->nodeToParentTransform() * m;
    return m;
}

Vec2 Node::convertToNodeSpace(Vec2 world) const {
    return nodeToWorldTransform().inverse().apply(world);
}

Vec2 Node::convertToWorldSpace(Vec2 local) const {
    return nodeToWorldTransform().apply(local);
}

Rect Node::getBoundingBox() const {
    return nodeToParentTransform().applyToRect({{0, 0}, contentSize_});
}

void Node::addBusy(int64_t delta) {
    if (delta == 0) return;
    for (Node* n = this; n; n = n->parent_)
        n->busyNodes_ = static_cast<uint32_t>(n->busyNodes_ + delta);
}

// An unscheduled timer still counts here until tickTimers sweeps it out.
unsigned Node::workKinds() const {
    return (wantsUpdate_ ? 1u : 0u) | (timers_.empty() ? 0u : 2u) | (actions_.empty() ? 0u : 4u);
}

void Node::workChanged(unsigned before) {
    const unsigned now = workKinds();
    if (now == before) return;
    ++treeChanges;
    // The busy count moves only between no work and some: adding a timer to a node with an update
    // (1 to 3) changes treeChanges alone.
    if ((now != 0) != (before != 0)) addBusy(now ? 1 : -1);
}

// --- actions ---

void Node::runAction(NodeActionPtr action) {
    if (!action) return;
    action->startWithTarget(this);
    const unsigned had = workKinds();
    actions_.push_back({std::move(action), GameClock::frame()});
    workChanged(had);
}

void Node::stopAllActions() {
    // Clearing the list during a tick would destroy the action whose step is still on the call
    // stack, so entries are only marked.
    if (tickingActions_) {
        for (auto& a : actions_) {
            a.stopped = true;
            a.action->abort();
        }
    } else {
        const unsigned had = workKinds();
        actions_.clear();
        workChanged(had);
    }
}

size_t Node::getNumberOfRunningActions() const {
    return std::count_if(actions_.begin(), actions_.end(),
                         [](const RunningAction& a) { return !a.stopped; });
}

void Node::tickEachAction(float dt, uint64_t frame) {
    if (actions_.empty()) return;
    tickingActions_ = true;
    bool finished = false;
    const size_t n = actions_.size();
    for (size_t i = 0; i < n && running_; ++i) {
        if (actions_[i].stopped || actions_[i].frameAdded == frame) continue;
        NodeAction* a = actions_[i].action.get();
        a->step(dt);
        if (a->isDone()) actions_[i].stopped = finished = true;
    }
    tickingActions_ = false;
    // No action stays marked between frames, and stopAllActions marks the front one too:
    // most frames nothing ended and there is nothing to remove.
    if (finished || actions_.front().stopped) removeStoppedActions();
}

void Node::removeStoppedActions() {
    const unsigned had = workKinds();
    std::erase_if(actions_, [](const RunningAction& a) { return a.stopped; });
    workChanged(had);
}

// --- timers ---

void Node::scheduleOnce(std::function<void()> fn, float delay, const std::string& key) {
    const uint64_t frame = GameClock::frame();
    for (Timer& t : timers_) {
        if (t.key == key && t.fn) {
            t.remaining = delay;
            t.fn = std::move(fn);
            t.frameScheduled = frame;
            return;
        }
    }
    const unsigned had = workKinds();
    timers_.push_back({key, delay, std::move(fn), frame});
    workChanged(had);
}

void Node::unschedule(const std::string& key) {
    // Only emptied, not erased, since a timer callback may call this while tickTimers walks the
    // list.
    for (Timer& t : timers_)
        if (t.key == key) t.fn = nullptr;
}

bool Node::isScheduled(const std::string& key) const {
    return std::any_of(timers_.begin(), timers_.end(),
                       [&](const Timer& t) { return t.key == key && t.fn; });
}

void Node::tickTimers(float dt, uint64_t frame) {
    if (timers_.empty()) return;
    const size_t n = timers_.size();
    for (size_t i = 0; i < n && running_; ++i) {
        if (!timers_[i].fn || timers_[i].frameScheduled == frame) continue;
        timers_[i].remaining -= dt;
        // A 0.5 s delay takes 30 frames of 1/60 s; a leftover of 0.00003 then still fires on the
        // 30th, not the 31st.
        if (timers_[i].remaining > kTimeEpsilon) continue;
        // Moved out first, so the running function survives a reallocation of timers_ by its own
        // callback.
        std::function<void()> fn = std::move(timers_[i].fn);
        // A moved-from function has an unspecified state; the sweep below needs it empty.
        timers_[i].fn = nullptr;
        fn();
    }
    // Read after the callbacks, which have already reported their own changes.
    const unsigned had = workKinds();
    std::erase_if(timers_, [](const Timer& t) { return !t.fn; });
    workChanged(had);
}

void Node::scheduleUpdate() {
    ++updateCalls;
    const unsigned had = workKinds();
    wantsUpdate_ = true;
    workChanged(had);
}

void Node::unscheduleUpdate() {
    const unsigned had = workKinds();
    wantsUpdate_ = false;
    workChanged(had);
}

uint64_t Node::updatesScheduled() {
    return updateCalls;
}

uint64_t Node::treeChangeCount() {
    return treeChanges;
}

void Node::update(float) {}

// --- stage ---

void Node::enterStage() {
    running_ = true;
    onEnter();
    for (size_t i = 0; i < children_.size(); ++i) children_[i]->enterStage();
}

void Node::exitStage() {
    for (size_t i = 0; i < children_.size(); ++i) children_[i]->exitStage();
    // Cleared before onExit, so a child added there does not enter the stage.
    running_ = false;
    onExit();
}

std::string Node::className() const {
    const char* mangled = typeid(*this).name();
    int status = 0;
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : mangled;
    // The demangler allocates with malloc and returns null on failure, which free accepts.
    std::free(demangled);
    if (auto pos = name.rfind("::"); pos != std::string::npos) name = name.substr(pos + 2);
    return name;
}

const std::string& Node::pictureName() const {
    static const std::string none;
    return none;
}

void Node::draw(DrawList&, const Affine&) const {}

}  // namespace engine
