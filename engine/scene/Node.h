#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Types.h"

namespace engine {

class Node;
struct DrawList;

// A pointer that knows when its node has been destroyed.
template <class T>
class WeakRef {
  public:
    WeakRef() = default;
    explicit WeakRef(std::shared_ptr<Node*> cell) : cell_(std::move(cell)) {}
    T* get() const { return cell_ && *cell_ ? static_cast<T*>(*cell_) : nullptr; }
    explicit operator bool() const { return get() != nullptr; }
    T* operator->() const { return get(); }

  private:
    std::shared_ptr<Node*> cell_;
};

// What a node runs over time (the actions of engine/action): started on the node, then
// stepped once a frame until it is done. The node owns it: it dies with the node.
class NodeAction {
  public:
    virtual ~NodeAction() = default;
    // Captures start values; called again when a repeat restarts the action.
    virtual void startWithTarget(Node* target) {
        target_ = target;
        aborted_ = false;
        done_ = false;
    }
    // A frame's advance.
    virtual void step(float dt) = 0;
    bool isDone() const { return done_; }
    // Set when the node stops its actions, so that composites stop mid-step.
    void abort() { aborted_ = true; }

  protected:
    Node* target_ = nullptr;
    bool aborted_ = false;
    // Kept up to date by every start and advance: composites ask it of each child in every
    // frame, so asking must not walk their children in turn.
    bool done_ = false;
};
using NodeActionPtr = std::unique_ptr<NodeAction>;

struct Touch {
    int id = 0;
    Vec2 location;  // screen design coordinates, origin bottom left
};

// A scene-graph node. Children are owned; removed nodes are kept alive until the end of
// the frame so that a call-back may remove its own node safely.
class Node {
  public:
    Node();
    virtual ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    static std::unique_ptr<Node> create() { return std::make_unique<Node>(); }

    // --- children ---
    template <class T>
    T* addChild(std::unique_ptr<T> child, int z = 0) {
        T* raw = child.get();
        addChildNode(std::unique_ptr<Node>(std::move(child)), z);
        return raw;
    }
    template <class T>
    T* addChild(std::unique_ptr<T> child, int z, int tag) {
        T* raw = addChild(std::move(child), z);
        raw->setTag(tag);
        return raw;
    }
    // Keeps a removed node alive until the end of the frame, so that a call-back may remove
    // its own node safely.
    static void retire(std::unique_ptr<Node> node);
    // The end of the frame: the nodes retired in it go.
    static void destroyRetired();
    void removeChild(Node* child);
    void removeChildByTag(int tag);  // the first match only
    void removeAllChildren();
    void removeFromParent();
    Node* getChildByTag(int tag) const;
    Node* getParent() const { return parent_; }
    size_t getChildrenCount() const { return children_.size(); }
    Node* getChildAt(size_t i) const { return children_[i].get(); }
    // Children in draw order: by z-order, ties by insertion order. Kept between frames and
    // sorted again only after a change; valid until the children or their order change.
    const std::vector<Node*>& sortedChildren() const {
        return orderDirty_ ? sortChildren() : drawOrder_;
    }
    // The draw order of the node among its children: those below zero, the node itself,
    // then the rest. Drawing, input and the tree dump all walk it; none of them changes a
    // list of children on the way.
    template <class OnChild, class OnSelf>
    void walkDrawOrder(OnChild&& onChild, OnSelf&& onSelf) const;

    // --- transform ---
    void setPosition(Vec2 p) {
        position_ = p;
        transformDirty_ = true;
        noteDrawnChange();
    }
    void setPosition(float x, float y) { setPosition({x, y}); }
    Vec2 getPosition() const { return position_; }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }
    void setScale(float s) { setScale(s, s); }
    void setScale(float sx, float sy) {
        scaleX_ = sx;
        scaleY_ = sy;
        transformDirty_ = true;
        noteDrawnChange();
    }
    void setScaleX(float s) { setScale(s, scaleY_); }
    void setScaleY(float s) { setScale(scaleX_, s); }
    float getScale() const { return scaleX_; }
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    // Degrees, clockwise.
    void setRotation(float deg) {
        rotation_ = deg;
        transformDirty_ = true;
        noteDrawnChange();
    }
    float getRotation() const { return rotation_; }
    // Rotation about the horizontal axis, drawn as a vertical squash.
    void setRotationX(float deg) {
        rotationX_ = deg;
        transformDirty_ = true;
        noteDrawnChange();
    }
    float getRotationX() const { return rotationX_; }
    void setAnchorPoint(Vec2 a) {
        anchor_ = a;
        transformDirty_ = true;
        noteDrawnChange();
    }
    Vec2 getAnchorPoint() const { return anchor_; }
    void setContentSize(Size s) {
        contentSize_ = s;
        transformDirty_ = true;
        noteDrawnChange();
    }
    Size getContentSize() const { return contentSize_; }
    // When set, the position is the bottom left corner; the anchor stays the pivot.
    void setIgnoreAnchorPointForPosition(bool ignore) {
        ignoreAnchor_ = ignore;
        transformDirty_ = true;
        noteDrawnChange();
    }

    void setLocalZOrder(int z);
    int getLocalZOrder() const { return z_; }
    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }
    // 0..255, not cascaded to children.
    void setOpacity(int opacity);
    int getOpacity() const { return opacity_; }
    void setVisible(bool v) {
        visible_ = v;
        noteDrawnChange();
    }
    bool isVisible() const { return visible_; }

    const Affine& nodeToParentTransform() const {
        return transformDirty_ ? computeTransform() : toParent_;
    }
    Affine nodeToWorldTransform() const;
    Vec2 convertToNodeSpace(Vec2 world) const;
    Vec2 convertToWorldSpace(Vec2 local) const;
    // The content rectangle after this node's own transform, in the parent's space.
    Rect getBoundingBox() const;

    // --- actions ---
    void runAction(NodeActionPtr action);
    void stopAllActions();
    size_t getNumberOfRunningActions() const;

    // --- timers ---
    // One-shot timer keyed by name; scheduling a pending key restarts it with the new delay.
    void scheduleOnce(std::function<void()> fn, float delay, const std::string& key);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    void scheduleUpdate();
    void unscheduleUpdate();
    virtual void update(float dt);

    // --- input (scene-graph priority, front-most first) ---
    void setTouchEnabled(bool enabled, bool swallow = true) {
        touchEnabled_ = enabled;
        swallowTouches_ = swallow;
    }
    bool isTouchEnabled() const { return touchEnabled_; }
    bool swallowsTouches() const { return swallowTouches_; }
    void setKeyboardEnabled(bool enabled) { keyboardEnabled_ = enabled; }
    bool isKeyboardEnabled() const { return keyboardEnabled_; }
    virtual bool onTouchBegan(const Touch&) { return false; }
    virtual void onTouchMoved(const Touch&) {}
    virtual void onTouchEnded(const Touch&) {}
    virtual void onKeyReleased(int /*keyCode*/) {}

    // --- life on stage ---
    bool isRunning() const { return running_; }
    template <class T = Node>
    WeakRef<T> weak() const {
        // Made on first use: most nodes are never referred to weakly, and a scene builds
        // hundreds of them in one frame.
        if (!alive_) alive_ = std::make_shared<Node*>(const_cast<Node*>(this));
        return WeakRef<T>(alive_);
    }

    // The class name of the most derived type, without namespaces.
    std::string className() const;
    // The picture shown, for sprites; empty otherwise.
    virtual const std::string& pictureName() const;

    // --- engine internals ---
    virtual void draw(DrawList& list, const Affine& world) const;
    // Drawn as a sprite's quad and nothing else: the walk writes it without the call.
    bool drawsSpriteQuad() const { return spriteQuad_; }
    void enterStage();
    void exitStage();
    void tickUpdate(float dt) {
        if (wantsUpdate_ && running_) update(dt);
    }
    void tickTimers(float dt, uint64_t frame);
    inline void tickActions(float dt, uint64_t frame);
    bool hasWork() const { return wantsUpdate_ || !timers_.empty() || !actions_.empty(); }
    bool wantsUpdate() const { return wantsUpdate_; }
    bool hasTimers() const { return !timers_.empty(); }
    bool hasActions() const { return !actions_.empty(); }
    // Whether this node or one below it has work: the frame's walk skips idle branches.
    bool hasWorkBelow() const { return busyNodes_ != 0; }
    // Counts the calls of scheduleUpdate, so the frame notices one made while it runs.
    static uint64_t updatesScheduled();
    // Counts the changes of any tree's shape and of which kinds of work its nodes have, so
    // that the frame can keep what it gathered from a tree that did not change.
    static uint64_t treeChangeCount();
    uint64_t arrival() const { return arrival_; }
    // Goes up whenever what is drawn of this node or of any node below it may have changed
    // (a transform, picture, opacity, visibility or list of children): a reader of the
    // screen keeps what it read of a branch whose count stayed.
    uint64_t drawnChanges() const { return drawnChanges_; }
    // Asks for the fields a frame reads, ahead of a walk reaching this node.
    void prefetch() const {
        const char* p = reinterpret_cast<const char*>(this);
        // Unrolled: a loop of six costs the walk more than the six requests themselves.
#pragma GCC unroll 8
        for (size_t at = 0; at < kPrefetchBytes; at += kCacheLine) __builtin_prefetch(p + at);
    }
    static constexpr size_t kCacheLine = 64;
    // How many nodes ahead a long walk asks the memory for: a frame is mostly waiting for it.
    static constexpr size_t kPrefetchAhead = 4;
    // Steps of a line from the node's start reach every line of a sprite's fields, wherever
    // in a line `new` starts it, when they run a line less its alignment past their end
    // (Sprite.h checks it).
    static constexpr size_t kPrefetchBytes = 328;

  protected:
    void noteDrawnChange();
    void drawAsSpriteQuad() {
        spriteQuad_ = true;
    }
    virtual void onEnter() {}
    virtual void onExit() {}

  private:
    const std::vector<Node*>& sortChildren() const;
    const Affine& computeTransform() const;
    void addChildNode(std::unique_ptr<Node> child, int z);
    std::unique_ptr<Node> detach(Node* child);
    // A bit each for an update, timers and actions.
    unsigned workKinds() const;
    // Call after a change that may have started or ended some kind of work, with the kinds
    // from before it.
    void workChanged(unsigned before);
    void addBusy(int64_t delta);
    void tickEachAction(float dt, uint64_t frame);
    // Out of line: the frame's loop over the nodes with actions stays small.
    [[gnu::noinline]] void removeStoppedActions();

    struct Timer {
        std::string key;
        float remaining;
        std::function<void()> fn;
        uint64_t frameScheduled;
    };
    struct RunningAction {
        NodeActionPtr action;
        uint64_t frameAdded;
        bool stopped = false;
    };

    // What every frame reads comes first, close together: the frame visits every node.
    Node* parent_ = nullptr;
    std::vector<std::unique_ptr<Node>> children_;
    // The nodes with work in this subtree, this one included.
    uint32_t busyNodes_ = 0;
    bool visible_ = true;
    bool running_ = false;
    bool wantsUpdate_ = false;
    bool tickingActions_ = false;
    std::vector<RunningAction> actions_;
    std::vector<Timer> timers_;
    Vec2 position_;
    float scaleX_ = 1, scaleY_ = 1;
    float rotation_ = 0, rotationX_ = 0;
    Vec2 anchor_{0, 0};
    Size contentSize_;
    int z_ = 0;
    int opacity_ = 255;
    bool ignoreAnchor_ = false;
    // Worked out again only after a setter changed them: most nodes stand still.
    mutable bool transformDirty_ = true;
    mutable bool orderDirty_ = false;
    bool spriteQuad_ = false;  // read beside the transform's flag, in a byte left over
    mutable Affine toParent_;
    // The angles the sine, cosine and squash below belong to (those of 0 to begin with).
    mutable float turnedBy_ = 0, sin_ = 0, cos_ = 1;
    mutable float tiltedBy_ = 0, squash_ = 1;
    mutable std::vector<Node*> drawOrder_;
    int tag_ = -1;
    bool touchEnabled_ = false, swallowTouches_ = true, keyboardEnabled_ = false;
    uint64_t arrival_ = 0;
    mutable std::shared_ptr<Node*> alive_;
    uint64_t drawnChanges_ = 0;
};

template <class OnChild, class OnSelf>
void Node::walkDrawOrder(OnChild&& onChild, OnSelf&& onSelf) const {
    const std::vector<Node*>& sorted = sortedChildren();
    Node* const* kids = sorted.data();
    const size_t count = sorted.size();
    size_t i = 0;
    for (; i < count && kids[i]->z_ < 0; ++i) onChild(*kids[i]);
    onSelf();
    for (; i < count; ++i) {
        if (i + kPrefetchAhead < count) kids[i + kPrefetchAhead]->prefetch();
        onChild(*kids[i]);
    }
}

inline void Node::tickActions(float dt, uint64_t frame) {
    // Most nodes run one action: the general loop's bookkeeping costs more than the action.
    if (actions_.size() != 1) return tickEachAction(dt, frame);
    tickingActions_ = true;
    if (running_ && !actions_[0].stopped && actions_[0].frameAdded != frame) {
        NodeAction* a = actions_[0].action.get();
        a->step(dt);
        // The list may have grown (and moved) meanwhile: its first entry is still this.
        if (a->isDone()) actions_[0].stopped = true;
    }
    tickingActions_ = false;
    if (actions_.front().stopped) removeStoppedActions();
}

}  // namespace engine
