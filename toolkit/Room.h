#pragma once

#include <array>
#include <span>
#include <string>

#include "engine/scene/Sprite.h"
#include "toolkit/Rubbing.h"

// The two ways a room runs its tasks. The frame differs in the wide-screen rule, the
// creation order and who shifts the top buttons.
enum class RoomFamily {
    ToolPanel,   // tools slide in from the right; BtnPosI5/ToolPosI5 shift the edges
    TimerArmed,  // items armed by opacity; the room keeps its own btnShift
};

// What the frame needs to know about a room's family and where it leads.
struct RoomTraits {
    RoomFamily family;
    bool hidesBanner;
    int btnShift;          // timer-armed rooms only: their own shift of the top buttons
    int nextLevel;         // LEVEL set by the next-level button
    bool nextToFirstPage;  // the next-level button also sets LSCENENO = 1
    float firstRearm;      // seconds from creation to the first re-arm
};

// The level the next-level button opens; the outdoor rooms and the laundry lead back to
// the first page, the indoor rooms chain on.
struct NextLevel {
    int level;
    bool firstPage = false;
};

constexpr RoomTraits toolPanelTraits(NextLevel next, bool hidesBanner = true) {
    return {RoomFamily::ToolPanel, hidesBanner, 0, next.level, next.firstPage, 1.5f};
}
constexpr RoomTraits timerArmedTraits(NextLevel next, int btnShift) {
    return {RoomFamily::TimerArmed, true, btnShift, next.level, next.firstPage, 1.0f};
}

// The room's own values for the frame and its shared sprites.
struct RoomSetup {
    int level;
    RoomTraits traits;
    const char* background;
    float probeScale = 1;
    engine::Vec2 probeAt{0, 0};
    engine::Vec2 tapTargetAt{0, 0};
    float tapTargetScale = 3;
};

// One row per sprite of a layout table, in creation order.
struct Placement {
    const char* picture;
    engine::Vec2 position;
    float scale = 1;
    int z = 0;
};

// The skeleton every room is built on: listeners, wide-screen rule, banner hide, hit boxes,
// background, top buttons, Back key, the single re-arm timer and the level-complete
// sequence. Rooms add their layout and their task rules.
class Room : public engine::Layer {
  public:
    static constexpr engine::Vec2 kParking{1000000, 1000000};
    // Enough for the bedroom's 23 steps.
    static constexpr int kMaxTasks = 32;
    static constexpr const char* kRearmKey = "rearm";
    static constexpr const char* kPickSound = "ToolTapSFX.mp3";

    explicit Room(const RoomSetup& setup);

    bool init() final;
    bool onTouchBegan(const engine::Touch& touch) final;
    void onTouchMoved(const engine::Touch& touch) final;
    void onTouchEnded(const engine::Touch& touch) final;
    void onKeyReleased(int keyCode) override;

    // Restarts the one pending re-arm instead of adding a second.
    void scheduleRearm(float delay);
    // Reveals the next-level button (once) and starts the celebration.
    void runLevelComplete();

    const RoomTraits& traits() const { return setup_.traits; }
    const RoomSetup& setup() const { return setup_; }
    // The shift of the top buttons from the screen edges.
    int buttonShift() const;
    engine::Vec2 toLayer(const engine::Touch& touch) const;
    // A point of this layer carried into the space `n` is positioned in (a close-up's, say),
    // and back.
    engine::Vec2 toParentOf(const engine::Node* n, engine::Vec2 p) const;
    engine::Vec2 layerPosition(const engine::Node* n) const;
    engine::Rect layerBox(const engine::Node* n) const;

    // Fields shared by name across the rooms.
    bool isBusy = false;
    bool endHandled = false;
    engine::Sprite* background = nullptr;
    engine::Sprite* collisionProbe = nullptr;
    engine::Sprite* tapTarget = nullptr;
    engine::Sprite* levelButton = nullptr;
    engine::Sprite* nextLevelButton = nullptr;
    int taskCounter = 0;
    engine::Vec2 dragOrigin;
    int loopSoundOn = 0;
    unsigned loopSoundId = 0;
    std::array<bool, kMaxTasks> toolPicked{};
    std::array<bool, kMaxTasks> taskDone{};
    int btnShift = 0;

  protected:
    // The room's own sprites, made after (tool panel) or between (timer armed) the frame's.
    virtual void buildLayout() = 0;
    // Creation's last step: the first tool's entry and the first re-arm.
    virtual void startRoom();
    // The re-arm method the single timer calls (SetAllTouch or AllTouchSet).
    virtual void rearm() = 0;
    virtual void touchBegan(engine::Vec2 p) = 0;
    virtual void touchMoved(engine::Vec2 p) = 0;
    virtual void touchEnded(engine::Vec2 p) = 0;

    void buildPlacements(const Placement* rows, size_t count, engine::Node* parent = nullptr);
    template <size_t N>
    void buildPlacements(const Placement (&rows)[N], engine::Node* parent = nullptr) {
        buildPlacements(rows, N, parent);
    }
    // Every pick and tap starts alike: the hint goes, the tap sound, the lock.
    void beginPick();
    // One move's rub over a target under the tool, with the burst at burstAt once it is gone;
    // true then.
    bool rub(engine::Sprite* target, const char* sound, const RubRule& rule, engine::Vec2 burstAt);
    // Loops the current tool's cleaning sound from its first contact with dirt.
    void startLoopSound(const char* sound);
    void stopLoopSound();

  private:
    void applyWideScreen();
    void makeHitBoxes();
    void makeBackground();
    void makeButtons();
    bool tapTopButton(engine::Vec2 p);
    void pressButton(engine::Sprite* button);
    void leaveRoom();

    RoomSetup setup_;
};

// A room's constant table of rows. One longer than the frame's flags hold does not compile.
template <class Row>
struct RowTable {
    template <size_t N>
    // Not explicit: a room hands its table over as it is.
    constexpr RowTable(const Row (&table)[N]) : rows(table) {
        static_assert(N <= Room::kMaxTasks, "more rows than the frame's flags hold");
    }
    template <size_t N>
    constexpr RowTable(const std::array<Row, N>& table) : rows(table) {
        static_assert(N <= Room::kMaxTasks, "more rows than the frame's flags hold");
    }
    std::span<const Row> rows;
};
