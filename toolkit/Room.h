#pragma once

#include <array>
#include <span>
#include <string>

#include "engine/scene/Sprite.h"
#include "toolkit/Marks.h"
#include "toolkit/Placement.h"
#include "toolkit/Rubbing.h"

// The two ways a room runs its tasks. The frame differs in the wide-screen rule, the
// creation order, who shifts the top buttons and the first re-arm.
enum class RoomFamily {
    ToolPanel,   // tools slide in from the right; BtnPosI5/ToolPosI5 shift the edges
    TimerArmed,  // items armed by opacity; the room keeps its own btnShift
};

// The level the next-level button opens; the outdoor rooms and the laundry lead back to
// the first page, the indoor rooms chain on.
struct NextLevel {
    int level;
    bool firstPage = false;  // the button also sets LSCENENO = 1
};

// The room's own values for the frame and its shared sprites, named where the room gives
// them: `RoomSetup{.level = 2, .next = {.level = 10, .firstPage = true}, ...}`.
struct RoomSetup {
    // The tool panel's frame unless timerArmedSetup makes it the timer-armed one.
    RoomFamily family = RoomFamily::ToolPanel;
    int level = 0;
    NextLevel next{0};
    const char* background = nullptr;
    bool hidesBanner = true;
    int btnShift = 0;  // the timer-armed frame's shift of the top buttons on a wide screen
    float probeScale = 1;
    engine::Vec2 probeAt{0, 0};
    engine::Vec2 tapTargetAt{0, 0};
    float tapTargetScale = 3;
};

// The timer-armed rooms' frame: the probe and tapTarget start at the origin, tapTarget drawn
// at twice its size.
constexpr RoomSetup timerArmedSetup(RoomSetup room) {
    room.family = RoomFamily::TimerArmed;
    room.tapTargetScale = 2;
    return room;
}

// The skeleton every room is built on: listeners, wide-screen rule, banner hide, hit boxes,
// background, top buttons, Back key, the single re-arm timer and the level-complete
// sequence. Rooms add their layout and their task rules.
class Room : public engine::Layer {
  public:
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

    const RoomSetup& setup() const { return setup_; }
    RoomFamily family() const { return setup_.family; }
    // Seconds from creation to the first re-arm.
    float firstRearm() const { return family() == RoomFamily::ToolPanel ? 1.5f : 1.0f; }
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
