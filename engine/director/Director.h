#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/GameClock.h"
#include "engine/core/Types.h"
#include "engine/scene/Node.h"

namespace engine {

class Scene;
struct DrawList;

inline constexpr int kKeyBack = 6;

// Runs the frame loop: one scene on stage, scene changes with a fade, input dispatch,
// timers and actions, and the draw list. Everything but runOnMainThread is main-thread only.
class Director {
  public:
    static Director& instance();
    // Back to a fresh director (tests).
    void reset();

    // --- scenes ---
    void runWithScene(std::unique_ptr<Scene> scene);
    // Takes effect at the start of the next frame. With fade > 0 the old scene fades to
    // black for fade/2 and the new one in from black for fade/2; input is ignored meanwhile.
    void replaceScene(std::unique_ptr<Scene> scene, float fadeSeconds = 0);
    Scene* getRunningScene() const { return running_.get(); }
    bool isInTransition() const { return transition_.active; }
    bool hasPendingScene() const { return static_cast<bool>(pending_); }
    // Called when a scene is put on stage (the start of its transition).
    void setSceneObserver(std::function<void(Scene&)> fn) { sceneObserver_ = std::move(fn); }

    // --- view ---
    Size getVisibleSize() const { return kDesignSize; }
    Vec2 getVisibleOrigin() const { return {0, 0}; }
    Size getWinSize() const { return kDesignSize; }
    GLView* getOpenGLView() const { return view_.get(); }
    void setOpenGLView(std::unique_ptr<GLView> view) { view_ = std::move(view); }
    void setDisplayStats(bool on) { displayStats_ = on; }
    void setAnimationInterval(double seconds) { animationInterval_ = seconds; }
    double getAnimationInterval() const { return animationInterval_; }

    // --- loop ---
    void pause() { paused_ = true; }
    void resume() { paused_ = false; }
    bool isPaused() const { return paused_; }
    void end() { ended_ = true; }
    bool hasEnded() const { return ended_; }
    // The only thread-safe call: fn runs at the start of the next frame.
    void runOnMainThread(std::function<void()> fn);

    // --- front end entry points ---
    void queueTouchBegan(int id, Vec2 screen) { queueInput({Input::Began, id, screen, 0}); }
    void queueTouchMoved(int id, Vec2 screen) { queueInput({Input::Moved, id, screen, 0}); }
    void queueTouchEnded(int id, Vec2 screen) { queueInput({Input::Ended, id, screen, 0}); }
    void queueKeyReleased(int keyCode) { queueInput({Input::Key, 0, {}, keyCode}); }
    // The touch being followed, if a finger is down: its id and where it was last.
    bool touchDown(int& id, Vec2& at) const {
        id = activeTouch_;
        at = activePoint_;
        return activeTouch_ != -1;
    }
    // One frame of dt seconds; nothing happens while paused.
    void frame(float dt);
    // What the screen shows now, in draw order, in screen design coordinates.
    void buildDrawList(DrawList& list) const;
    // The scene that shows once the fade has turned black, while the one before it still
    // shows; null when none is coming. A front end loads its pictures meanwhile.
    const Scene* sceneComing() const;
    // What a tree shows, as buildDrawList gives it for the scene on screen.
    static void buildDrawList(const Node& root, DrawList& list);
    // Stands for what buildDrawList would give: while it stays equal, so does the picture
    // (the scenes on stage, their nodes' counts of drawn changes, the fade), and a front
    // end need not draw or show anything.
    struct ScreenStamp {
        uint64_t scene = 0, sceneChanges = 0;
        uint64_t outgoing = 0, outgoingChanges = 0;
        float fade = 0;
        uint64_t overlayChanges = 0;
        bool operator==(const ScreenStamp&) const = default;
    };
    ScreenStamp screenStamp() const;

    double gameTime() const { return GameClock::time(); }
    uint64_t frameNumber() const { return GameClock::frame(); }

    // A node tree above every scene (advertisement and message cards); always on stage.
    Node& overlay();
    // While blocked, input events are dropped (a card covers the game).
    void setInputBlocked(bool blocked) { inputBlocked_ = blocked; }
    bool isInputBlocked() const { return inputBlocked_; }

  private:
    Director();
    struct Input {
        enum Kind { Began, Moved, Ended, Key } kind;
        int id;
        Vec2 point;
        int key;
    };
    struct Transition {
        bool active = false;
        float duration = 0;
        float elapsed = 0;
        std::unique_ptr<Scene> outgoing;
    };

    // The nodes with work, and those of them with updates, timers and actions, gathered
    // before any runs. Kept between frames so that a frame allocates nothing for them.
    struct TickLists {
        std::vector<Node*> all, updating, timing, acting;
        // The tree and its change count when gathered: a tree that did not change since
        // (nothing added, removed or destroyed, no work begun or ended) is not walked again.
        const Node* root = nullptr;
        uint64_t changes = 0;
        void gather(Node& tree);
        void collect(Node& n);
        void note(Node& n) {
            if (!n.hasWork()) return;
            all.push_back(&n);
            if (n.wantsUpdate()) updating.push_back(&n);
            if (n.hasTimers()) timing.push_back(&n);
            if (n.hasActions()) acting.push_back(&n);
        }
    };

    void queueInput(const Input& in) { inputs_.push_back(in); }
    void applyPendingScene();
    void retireScene(std::unique_ptr<Scene> scene);
    void dispatch(const Input& in);
    void tickTree(Node& root, TickLists& t, float dt);
    void advanceTransition(float dt);
    void putOnStage();

    std::unique_ptr<Scene> running_;
    std::unique_ptr<Scene> pending_;
    float pendingFade_ = 0;
    Transition transition_;
    std::function<void(Scene&)> sceneObserver_;
    std::unique_ptr<GLView> view_;
    std::unique_ptr<Node> overlay_;
    bool sceneRetired_ = false;
    std::deque<Input> inputs_;
    std::mutex tasksMutex_;
    std::vector<std::function<void()>> tasks_;
    // The touch being followed: its id and the listeners that claimed it.
    int activeTouch_ = -1;
    Vec2 activePoint_;
    std::vector<WeakRef<Node>> claimers_;
    TickLists sceneTicks_, overlayTicks_;
    double animationInterval_ = 1.0 / 60;
    bool displayStats_ = false;
    bool paused_ = false;
    bool ended_ = false;
    bool inputBlocked_ = false;
};

}  // namespace engine
