#pragma once

#include <array>
#include <span>
#include <string>
#include <vector>

#include "engine/scene/Sprite.h"
#include "toolkit/Marks.h"
#include "toolkit/Placement.h"
#include "toolkit/RoomParts.h"
#include "toolkit/Rubbing.h"
#include "toolkit/TaskRow.h"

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

class Room;

// A member function of a room, named in the room's table as it is (`&Garden::layPlate`) and
// called on that room through the frame.
template <class Ret, class... Args>
struct RoomMember {
    using Fn = Ret (Room::*)(Args...);
    Fn fn = nullptr;

    constexpr RoomMember() = default;
    // Not explicit: a table names the member as it is. It is only ever called on the room
    // whose table names it, which derives from Room.
    template <class R>
    constexpr RoomMember(Ret (R::*f)(Args...)) : fn(static_cast<Fn>(f)) {}
    explicit operator bool() const { return fn != nullptr; }
};

// A task worked in part or in whole by the room's own members, found by its number: a
// tool-panel room's task (the row's index), a timer-armed room's step. A part left out is
// the shared rule of the row's kind. Each member takes the row's index.
struct OwnTask {
    int task;
    RoomMember<void, int> arm{};                 // timer armed: instead of arming the row's item
    RoomMember<void, int> hint{};                // instead of the row's hint
    RoomMember<bool, int, engine::Vec2> pick{};  // true: the touch took it
    RoomMember<void, int, engine::Vec2> move{};
    RoomMember<void, int> end{};      // the finger lifts off what it holds
    RoomMember<void, int> tapped{};   // after the tap's shared rule: what else the tap starts
    RoomMember<void, int> touched{};  // tool panel: the run a contact starts
};

// The skeleton every room is built on: listeners, wide-screen rule, banner hide, hit boxes,
// background, top buttons, Back key, the single re-arm timer and the level-complete
// sequence; and what both families keep alike: the room's task rows, its numbered items and
// groups, and the hints. Rooms add their layout and their task rules.
class Room : public engine::Layer {
  public:
    static constexpr const char* kRearmKey = "rearm";
    static constexpr const char* kPickSound = "ToolTapSFX.mp3";

    Room(const RoomSetup& setup, std::span<const TaskRow> rows,
         std::span<const OwnTask> ownTasks = {});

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

    // The task rows, by their index in the table.
    const TaskRow& row(int index) const { return rows_[static_cast<size_t>(index)]; }
    int rowCount() const { return static_cast<int>(rows_.size()); }
    // The item of that number (tapTarget for kTapTarget). What the rows name is checked as
    // the room starts, so it is there.
    engine::Sprite& item(int index) const;
    // For a number a row may leave unset (kNone), or that names nothing: null.
    engine::Sprite* itemOrNull(int index) const;
    // A group's targets in the order they were made; an empty list for a number without one.
    const std::vector<engine::Sprite*>& group(int index) const;
    // The row's item, checked like the items; for a row that may name none, null then.
    engine::Sprite& itemOf(int index) const { return item(row(index).item); }
    engine::Sprite* itemOfOrNull(int index) const { return itemOrNull(row(index).item); }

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

    // For rows made when the room is (a timer-armed room's that move with the wide screen).
    void setRows(std::span<const TaskRow> rows) { rows_ = rows; }
    // A room whose rows name what it never made runs none of them.
    void dropRows() { rows_ = {}; }
    // The room's own members for task `number` (see OwnTask), or null.
    const OwnTask* ownTask(int number) const;
    // Calls the member on this room.
    template <class Ret, class... Args>
    Ret call(const RoomMember<Ret, Args...>& member, Args... args) {
        return (this->*member.fn)(args...);
    }

    // Layout: sprites of no number, numbered items and groups of targets.
    void buildPlacements(std::span<const Placement> rows, engine::Node* parent = nullptr);
    engine::Sprite* addItem(int index, const Placement& at, engine::Node* parent = nullptr);
    void addItems(std::span<const ItemPlacement> items, engine::Node* parent = nullptr);
    // A sprite made otherwise, known from now on by that number.
    void setItem(int index, engine::Sprite* sprite);
    void addGroup(int index, std::span<const Placement> targets);
    // The groups in the table's order, which is the order their sprites are made in.
    void addGroups(std::span<const GroupPlacements> groups);
    // A target made elsewhere in the creation order joins the end of a group.
    void addToGroup(int index, engine::Sprite* target);

    // The row's hint, shown with the hand; positions are the layer's, wherever the sprites
    // sit.
    void showRowHint(int index);
    // What the family calls a target gone (hidden, or rubbed down to nothing).
    virtual bool isGone(const engine::Sprite* target) const = 0;
    // What a contact task's probe must meet (and its hint points at); by default the row's
    // trigger target, or tapTarget for a row without a group.
    virtual const engine::Node* triggerOf(int index) const;
    // A repair's hint: from the first piece not yet in to its slot.
    virtual void showPieceHint(int /*index*/) {}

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
    std::span<const TaskRow> rows_;
    std::span<const OwnTask> ownTasks_;
    RoomParts parts_;  // the items and the groups
};
