#include "engine/director/Director.h"

#include <algorithm>

#include "engine/fx/ParticleSystem.h"
#include "engine/media/AssetFolder.h"
#include "engine/scene/DrawList.h"
#include "engine/scene/Sprite.h"

namespace engine {

Director::Director() {
    AssetFolder::readAheadWith(".plist", ParticleSystem::readAhead);
}

Director& Director::instance() {
    static Director d;
    return d;
}

void Director::retireScene(std::unique_ptr<Scene> scene) {
    if (!scene) return;
    Node::retire(std::move(scene));
    sceneRetired_ = true;
}

void Director::reset() {
    // Destroy scenes first: their nodes may retire children while they go.
    transition_ = {};
    pending_.reset();
    if (running_) running_->exitStage();
    running_.reset();
    overlay_.reset();
    Node::destroyRetired();
    inputs_.clear();
    {
        std::lock_guard lock(tasksMutex_);
        tasks_.clear();
    }
    activeTouch_ = -1;
    claimers_.clear();
    sceneTicks_ = {};
    overlayTicks_ = {};
    GameClock::reset();
    paused_ = ended_ = inputBlocked_ = sceneRetired_ = false;
    sceneObserver_ = nullptr;
    view_.reset();
}

Node& Director::overlay() {
    if (!overlay_) {
        overlay_ = Node::create();
        overlay_->enterStage();
    }
    return *overlay_;
}

void Director::runWithScene(std::unique_ptr<Scene> scene) {
    if (running_) return replaceScene(std::move(scene));
    running_ = std::move(scene);
    putOnStage();
}

void Director::replaceScene(std::unique_ptr<Scene> scene, float fadeSeconds) {
    if (!scene) return;
    pending_ = std::move(scene);
    pendingFade_ = fadeSeconds;
}

void Director::putOnStage() {
    if (!running_) return;
    running_->enterStage();
    if (sceneObserver_) sceneObserver_(*running_);
}

void Director::applyPendingScene() {
    if (!pending_) return;
    if (transition_.outgoing) retireScene(std::move(transition_.outgoing));
    transition_ = {};
    std::unique_ptr<Scene> old = std::move(running_);
    if (old) old->exitStage();
    running_ = std::move(pending_);
    activeTouch_ = -1;
    claimers_.clear();
    putOnStage();
    if (pendingFade_ > 0 && old) {
        transition_.active = true;
        transition_.duration = pendingFade_;
        transition_.outgoing = std::move(old);
    } else if (old) {
        retireScene(std::move(old));
    }
}

void Director::runOnMainThread(std::function<void()> fn) {
    std::lock_guard lock(tasksMutex_);
    tasks_.push_back(std::move(fn));
}

void Director::frame(float dt) {
    if (paused_ || ended_) return;
    applyPendingScene();
    std::vector<std::function<void()>> tasks;
    {
        std::lock_guard lock(tasksMutex_);
        tasks.swap(tasks_);
    }
    for (auto& t : tasks) t();

    GameClock::advance(dt);

    while (!inputs_.empty()) {
        const Input in = inputs_.front();
        inputs_.pop_front();
        if (!transition_.active && !inputBlocked_) {
            dispatch(in);
        } else if (in.kind == Input::Ended && in.id == activeTouch_) {
            // A finger lifted while input was held back must not stay down for good.
            activeTouch_ = -1;
            claimers_.clear();
        }
    }

    if (running_) tickTree(*running_, sceneTicks_, dt);
    if (overlay_) tickTree(*overlay_, overlayTicks_, dt);
    advanceTransition(dt);
    Node::destroyRetired();
    if (sceneRetired_) {
        // Pictures of the scene that left go, unless a live scene or a preload holds them.
        sceneRetired_ = false;
        AssetFolder::releaseUnused();
    }
    AssetFolder::readAhead();
}

void Director::tickTree(Node& root, TickLists& t, float dt) {
    // A snapshot: nodes added during this frame start next frame, and removed nodes stay
    // alive (retired) until the frame ends, so every pointer here is valid. Timers and
    // actions started during the frame wait for the next one, so only the nodes that had
    // some when the frame began need a look.
    if (t.root != &root || t.changes != Node::treeChangeCount()) t.gather(root);
    // An update may schedule another node's update, which then runs in this frame if that
    // node comes later: from then on every node with work is asked.
    const uint64_t scheduled = Node::updatesScheduled();
    for (Node* n : t.updating) {
        n->tickUpdate(dt);
        if (Node::updatesScheduled() == scheduled) continue;
        auto rest = std::find(t.all.begin(), t.all.end(), n);
        for (++rest; rest != t.all.end(); ++rest) (*rest)->tickUpdate(dt);
        break;
    }
    const uint64_t frame = GameClock::frame();
    for (Node* n : t.timing) n->tickTimers(dt, frame);
    for (size_t i = 0; i < t.acting.size(); ++i) {
        if (i + Node::kPrefetchAhead < t.acting.size())
            t.acting[i + Node::kPrefetchAhead]->prefetch();
        t.acting[i]->tickActions(dt, frame);
    }
}

void Director::TickLists::gather(Node& tree) {
    all.clear();
    updating.clear();
    timing.clear();
    acting.clear();
    if (tree.hasWorkBelow()) collect(tree);
    root = &tree;
    changes = Node::treeChangeCount();
}

void Director::TickLists::collect(Node& n) {
    note(n);
    for (size_t i = 0, count = n.getChildrenCount(); i < count; ++i) {
        Node& child = *n.getChildAt(i);
        if (!child.hasWorkBelow()) continue;
        // Most busy nodes are leaves: no call of their own.
        if (child.getChildrenCount() == 0)
            note(child);
        else
            collect(child);
    }
}

void Director::advanceTransition(float dt) {
    if (!transition_.active) return;
    transition_.elapsed += dt;
    if (transition_.outgoing && transition_.elapsed >= transition_.duration / 2)
        retireScene(std::move(transition_.outgoing));
    if (transition_.elapsed >= transition_.duration - kTimeEpsilon) transition_ = {};
}

namespace {

void collectListeners(Node* n, std::vector<Node*>& out, bool touch) {
    if (!n->isRunning()) return;
    // The dispatcher walks the list backwards, so that the front-most node hears first.
    n->walkDrawOrder([&](Node& child) { collectListeners(&child, out, touch); },
                     [&] {
                         if (touch ? n->isTouchEnabled() : n->isKeyboardEnabled()) out.push_back(n);
                     });
}

}  // namespace

void Director::dispatch(const Input& in) {
    if (!running_) return;
    if (in.kind == Input::Key) {
        std::vector<Node*> listeners;
        collectListeners(running_.get(), listeners, false);
        std::vector<WeakRef<Node>> refs;
        for (Node* n : listeners) refs.push_back(n->weak());
        for (auto& r : refs)
            if (Node* n = r.get(); n && n->isRunning()) n->onKeyReleased(in.key);
        return;
    }
    Touch touch{in.id, in.point};
    if (in.kind == Input::Began) {
        if (activeTouch_ != -1) return;  // a second finger is ignored
        activeTouch_ = in.id;
        activePoint_ = in.point;
        claimers_.clear();
        std::vector<Node*> listeners;
        collectListeners(running_.get(), listeners, true);
        std::vector<WeakRef<Node>> refs;
        for (auto it = listeners.rbegin(); it != listeners.rend(); ++it)
            refs.push_back((*it)->weak());
        for (auto& r : refs) {
            Node* n = r.get();
            if (!n || !n->isRunning()) continue;
            if (n->onTouchBegan(touch)) {
                claimers_.push_back(r);
                if (n->swallowsTouches()) break;
            }
        }
        return;
    }
    if (in.id != activeTouch_) return;
    activePoint_ = in.point;
    const std::vector<WeakRef<Node>> claimers = claimers_;
    if (in.kind == Input::Ended) {
        activeTouch_ = -1;
        claimers_.clear();
    }
    for (const auto& r : claimers) {
        Node* n = r.get();
        if (!n || !n->isRunning()) continue;
        if (in.kind == Input::Moved)
            n->onTouchMoved(touch);
        else
            n->onTouchEnded(touch);
    }
}

namespace {

void visit(const Node& n, const Affine& parentWorld, DrawList& list);

// Most nodes are leaves, drawn here without a call of their own.
[[gnu::always_inline]] inline void visitChild(const Node& child, const Affine& world,
                                              DrawList& list) {
    if (!child.isVisible()) return;
    if (child.getChildrenCount() != 0) return visit(child, world, list);
    if (child.drawsSpriteQuad())
        static_cast<const Sprite&>(child).drawQuad(list, world);
    else
        child.draw(list, world * child.nodeToParentTransform());
}

void visit(const Node& n, const Affine& parentWorld, DrawList& list) {
    const Affine world = parentWorld * n.nodeToParentTransform();
    n.walkDrawOrder([&](const Node& child) { visitChild(child, world, list); },
                    [&] { n.draw(list, world); });
}

}  // namespace

const Scene* Director::sceneComing() const {
    return transition_.active && transition_.outgoing ? running_.get() : nullptr;
}

void Director::buildDrawList(const Node& root, DrawList& list) {
    list.clear();
    if (root.isVisible()) visit(root, Affine{}, list);
}

Director::ScreenStamp Director::screenStamp() const {
    ScreenStamp s;
    // A node's arrival is unique for the run: a new scene where an old one was is new.
    if (running_) s = {running_->arrival(), running_->drawnChanges()};
    if (transition_.active) {
        s.fade = transition_.elapsed;
        if (transition_.outgoing) {
            s.outgoing = transition_.outgoing->arrival();
            s.outgoingChanges = transition_.outgoing->drawnChanges();
        }
    }
    if (overlay_) s.overlayChanges = overlay_->drawnChanges();
    return s;
}

void Director::buildDrawList(DrawList& list) const {
    list.clear();
    float shade = 0;
    const Scene* shown = running_.get();
    if (transition_.active) {
        const float half = transition_.duration / 2;
        if (transition_.outgoing) {
            shown = transition_.outgoing.get();
            shade = std::min(1.0f, transition_.elapsed / half);
        } else {
            shade = std::clamp(1.0f - (transition_.elapsed - half) / half, 0.0f, 1.0f);
        }
    }
    if (shown && shown->isVisible()) visit(*shown, Affine{}, list);
    if (shade > 0) {
        DrawQuad q;
        q.width = kDesignSize.width;
        q.height = kDesignSize.height;
        q.color = {0, 0, 0, 1};
        q.opacity = static_cast<uint8_t>(std::lround(shade * 255));
        list.quads.push_back(q);
    }
    if (overlay_ && overlay_->isVisible()) visit(*overlay_, Affine{}, list);
}

}  // namespace engine
