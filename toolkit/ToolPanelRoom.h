#pragma once

#include <optional>
#include <span>
#include <vector>

#include "toolkit/Room.h"
#include "toolkit/RoomParts.h"

// How a task is worked.
enum class TaskKind {
    Drag,     // a tool rubbed over a target group until every target is hidden
    Carry,    // the group's items are carried into the drop zone over the row's tool
    Contact,  // one contact of the probe with a trigger starts the room's own run
    Tap,      // a tap on the row's tool (a sprite of the room), else on tapTarget, starts the
              // room's own action
    Own,      // picked like a tool; the room supplies the moves
};

// Where SetAllTouch points the hand.
enum class HintKind {
    None,
    ToolToFirstVisible,  // tool -> first visible target of its group
    ItemToTool,          // first item not yet dropped -> the drop zone's tool
    ToolToTrigger,       // tool -> the trigger target
    RestToTapTarget,     // the tool's rest -> tapTarget
    PulseOnTapTarget,    // pulsing hand on tapTarget
    PulseOnTool,         // pulsing hand on the row's tool (a tap task's sprite)
};

// One task of a tool-panel room. Tools and groups are indices into the room's lists.
struct TaskRow {
    static constexpr int kNone = -1;

    TaskKind kind = TaskKind::Drag;
    int tool = kNone;
    int targets = kNone;
    // Contact tasks: the target of the group that triggers; without a group, tapTarget.
    int trigger = kNone;
    engine::Vec2 rest;
    engine::Vec2 toolOffset;
    engine::Vec2 probeOffset;
    const char* sound = nullptr;  // looping cleaning sound
    // Where the tool glides when the task is done; a carried item's landing spot.
    engine::Vec2 finish;
    HintKind hint = HintKind::None;
    const char* pickPicture = nullptr;  // the tool's picture while held
    const char* restPicture = nullptr;  // and once it is back
    std::optional<int> pickZ;           // the tool's z-order while held, over the close-up
    // Where the hand-over after this task moves tapTarget.
    std::optional<engine::Vec2> tapTargetAfter;
    // A tool the rows bring along (see addRowTools): its picture and z-order.
    const char* toolPicture = nullptr;
    int toolZ = 0;

    // A shared row given the room's own tool and group.
    constexpr TaskRow on(int toolIndex, int group) const {
        TaskRow r = *this;
        r.tool = toolIndex;
        r.targets = group;
        return r;
    }
    constexpr TaskRow triggeredBy(int target) const {
        TaskRow r = *this;
        r.trigger = target;
        return r;
    }
    constexpr TaskRow pointing(HintKind h) const {
        TaskRow r = *this;
        r.hint = h;
        return r;
    }
    constexpr TaskRow restingAt(engine::Vec2 at) const {
        TaskRow r = *this;
        r.rest = at;
        return r;
    }
    constexpr TaskRow thenTapTargetAt(engine::Vec2 at) const {
        TaskRow r = *this;
        r.tapTargetAfter = at;
        return r;
    }
};

// A row that rubs or carries names its tool and its group; a contact names its tool.
constexpr bool rowsComplete(std::span<const TaskRow> rows) {
    for (const TaskRow& r : rows) {
        const bool needsGroup = r.kind == TaskKind::Drag || r.kind == TaskKind::Carry;
        const bool needsTool = needsGroup || r.kind == TaskKind::Contact;
        if ((needsTool && r.tool == TaskRow::kNone) || (needsGroup && r.targets == TaskRow::kNone))
            return false;
    }
    return true;
}

// One target of a group: its picture and where it lies.
struct TargetSpot {
    const char* picture;
    engine::Vec2 position;
};
using TargetSpots = std::span<const TargetSpot>;
// The targets of the group of that number.
struct GroupSpots {
    int group;
    TargetSpots spots;
};

// The groups 0 to count - 1, each given once.
constexpr bool eachGroupOnce(std::span<const GroupSpots> groups, int count) {
    if (groups.size() != static_cast<size_t>(count)) return false;
    for (int g = 0; g < count; ++g) {
        int given = 0;
        for (const GroupSpots& spots : groups) given += spots.group == g ? 1 : 0;
        if (given != 1) return false;
    }
    return true;
}

// The spray can's automatic run once it touches its trigger: a puff at each stop, then home
// (the row's finish) and a burst.
struct SprayRun {
    std::span<const engine::Vec2> stops;
    engine::Vec2 burstAt;
};

// The tool-panel family: one tool at a time slides in from the right, is dragged over its
// targets and slides out. The rules are driven by the room's task rows; a room supplies its
// layout, its rows and its own steps through the hooks.
class ToolPanelRoom : public Room {
  public:
    static constexpr float kHomeTime = 0.5f;
    static constexpr float kHandOverRearm = 1.5f;
    static constexpr float kReturnRearm = 0.5f;
    static constexpr float kNextItemRearm = 0.75f;
    static constexpr float kSprayMove = 0.5f;
    static constexpr float kSprayPause = 1.0f;

    ToolPanelRoom(const RoomSetup& setup, RowTable<TaskRow> tasks);

    // Clears the lock and points at the current task; only ever run by the re-arm timer.
    void SetAllTouch();
    // Sends a held, unfinished tool or item home at touch end.
    void moveback();

    // The first task not yet done; the number of tasks when all are.
    int currentTask() const;
    const TaskRow& row(int task) const { return tasks_[static_cast<size_t>(task)]; }
    int taskCount() const { return static_cast<int>(tasks_.size()); }
    engine::Sprite* tool(int index) const;
    const std::vector<engine::Sprite*>& group(int index) const;
    // The task's tool. That a task which needs one names one the room made is checked as
    // the room starts.
    engine::Sprite& toolOf(int task) const;
    // For a task that may name none: null then.
    engine::Sprite* toolOfOrNull(int task) const;

  protected:
    void touchBegan(engine::Vec2 p) override;
    void touchMoved(engine::Vec2 p) override;
    void touchEnded(engine::Vec2 p) override;
    void rearm() override { SetAllTouch(); }
    void startRoom() override;

    // Hooks; the defaults are the shared rules by the row's kind.
    virtual bool pickTask(int task, engine::Vec2 p);
    virtual void moveTask(int task, engine::Vec2 p);
    virtual void returnTask(int task);
    virtual void showHint(int task);
    // A contact task's run, started on the probe's first contact (the task is done by then).
    virtual void onContact(int /*task*/) {}
    // A tap task's action, after the tap sound, the hint cleared and the lock set; it must
    // end in a re-arm (or the level-complete sequence), or the room stays locked.
    virtual void onTap(int /*task*/) {}

    // Layout helpers: a tool waits off screen; a group's targets start visible at 255.
    engine::Sprite* addTool(int index, const char* picture, int z);
    // A sprite of the layout serving as a row's tool (the sprite a tap task waits for).
    void useAsTool(int index, engine::Sprite* sprite);
    void addGroup(int group, TargetSpots spots);
    // The groups in the table's order, which is the order their sprites are made in.
    void addGroups(std::span<const GroupSpots> groups);
    // Makes, in row order, the tools the rows bring their picture for; a tool named by two
    // rows is made once.
    void addRowTools();

    // The shared rules, for hooks that build on them.
    void pickTool(int task, engine::Vec2 p);
    void placeToolAndProbe(int task, engine::Vec2 p);
    bool probeTouches(const engine::Node* target) const;
    void handOver(int task);
    void sendToolHome(int task);
    // Contact task `task`'s spray run with its tool; the task is handed over at its end.
    void runSpray(int task, const SprayRun& spray);
    // What a contact task's probe must meet (and its hint points at); by default the row's
    // trigger target, or tapTarget for a row without a group.
    virtual const engine::Node* triggerOf(int task) const;

  private:
    bool pickCarried(int task, engine::Vec2 p);
    void applyCleaningMove(int task, engine::Vec2 p);
    void applyCarryMove(int task, engine::Vec2 p);
    void applyContactMove(int task, engine::Vec2 p);
    void dropCallback(int task);
    void returnCarried(int task);
    engine::Sprite* carried(int task) const;
    int heldTask() const;
    bool taskIsWhole(int task) const;

    std::span<const TaskRow> tasks_;
    RoomParts parts_;  // the tools and the groups
};
