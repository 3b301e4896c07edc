#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <span>

#include "engine/core/Types.h"
#include "toolkit/Marks.h"

// Enough for the bedroom's 23 steps.
inline constexpr int kMaxTasks = 32;

// How a task is worked. Both families speak these; each family works the kinds its rooms
// need, and its rowsAreWhole refuses a row of another.
enum class TaskKind {
    Clean,      // the item (a tool) rubbed over its targets until every one is gone
    Carry,      // tool panel: the targets carried one by one onto the item (the bin)
    Place,      // timer armed: the item dragged onto another one, `onto`
    Contact,    // tool panel: the item's first contact with its trigger starts the room's run
    Tap,        // a tap on the item (tool panel: without one, on tapTarget)
    OpenPopup,  // a tap opens a repair close-up (timer armed: the row's popup)
    Repair,     // the close-up's pieces dragged into their slots
    Own,        // the room's own rules, through its own task handlers
};

// Where the hand points once the task is armed.
enum class Hint {
    None,
    ItemToFirstTarget,  // item -> the first of its targets not yet gone
    TargetToItem,       // the first target not yet carried -> the item (the bin)
    ItemToTrigger,      // item -> the target whose contact starts the run
    ItemToOnto,         // item -> the item it goes onto
    ItemToPoint,        // item -> hintAt
    ItemToTapTarget,    // item -> tapTarget
    RestToTapTarget,    // the item's rest -> tapTarget
    PieceToSlot,        // the first piece not yet in its slot -> that slot
    PulseOnItem,        // pulsing hand on the item
    PulseOnTapTarget,   // pulsing hand on tapTarget
    PulseOnPoint,       // pulsing hand at hintAt
};

// One task of a room's table, in both families. Items, groups and popups are numbers of the
// room's lists (its Item, Group and Popup). A field is read only by the kinds or the family
// its comment names; the rest keep their defaults.
struct TaskRow {
    static constexpr int kNone = -1;
    static constexpr int kTapTarget = -2;  // the frame's tap zone, used as an item

    // Timer armed: the task's number in taskStep (the tool panel goes by the table's order).
    int step = 0;
    TaskKind kind = TaskKind::Clean;
    int item = kNone;      // what the finger picks, drags or taps
    int armedAt = kArmed;  // timer armed: the item answers only at this opacity
    int targets = kNone;   // Clean: the group rubbed away; Carry: the group carried
    int trigger = kNone;   // Contact: the target of the group that starts it (none: tapTarget)
    int onto = kNone;      // Place: the item it goes onto
    int popup = kNone;     // OpenPopup, Repair (timer armed): the close-up
    engine::Vec2 rest;     // where the item waits, and glides back to when let go
    // From the finger while it is held: where the item sits and where the probe tests.
    engine::Vec2 toolOffset;
    engine::Vec2 probeOffset;
    std::optional<engine::Vec2> pickOffset;  // where it jumps on the pick, if not toolOffset
    bool itemIsProbe = false;     // the item's own box meets the targets instead of the probe's
    const char* sound = nullptr;  // looped while dirt is worked
    const char* heldPicture = nullptr;  // the item's while held (a bin's: while one is carried)
    const char* restPicture = nullptr;  // and once it is back (none: it keeps the held one)
    std::optional<int> heldZ;           // tool panel: its z-order while held, over a close-up
    // Place: where it lands (default: on `onto`), whether it is parked there, and `onto`'s
    // picture once it is in.
    std::optional<engine::Vec2> landAt;
    bool parksOnLanding = true;
    const char* placedPicture = nullptr;
    // Tap (timer armed): the item's picture once tapped; whether the tap also locks the room,
    // and whether a burst and a praise mark it.
    const char* tappedPicture = nullptr;
    bool tapLocks = false;
    bool tapBurst = true;
    // Tool panel: where the item glides when the task is done (a carried target's landing),
    // and where the hand-over after it moves tapTarget.
    engine::Vec2 finish;
    std::optional<engine::Vec2> tapTargetAfter;
    // Tool panel: an item the rows bring along (addRowItems): its picture and z-order.
    const char* itemPicture = nullptr;
    int itemZ = 0;
    // Timer armed: the tool that slides in once this one is done, the step this one leads to
    // (0: the level is complete) and the wait before the next AllTouchSet.
    int nextTool = kNone;
    int next = 0;
    float rearmAfter = 0;
    Hint hint = Hint::None;
    engine::Vec2 hintAt;
    // Timer armed: where AllTouchSet moves tapTarget before arming the step.
    std::optional<engine::Vec2> tapTargetAt;

    // A shared row given the room's own item and group.
    constexpr TaskRow on(int itemIndex, int group) const {
        TaskRow r = *this;
        r.item = itemIndex;
        r.targets = group;
        return r;
    }
    constexpr TaskRow triggeredBy(int target) const {
        TaskRow r = *this;
        r.trigger = target;
        return r;
    }
    constexpr TaskRow pointing(Hint h) const {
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
    // A shared timer-armed row as step `number`, leading to the next one, with `tool` sliding
    // in once it is done.
    constexpr TaskRow asStep(int number, int tool) const {
        TaskRow r = *this;
        r.step = number;
        r.nextTool = tool;
        r.next = number + 1;
        return r;
    }
};

// A room's constant table of rows. One longer than the frame's flags hold does not compile.
struct TaskTable {
    template <size_t N>
    // Not explicit: a room hands its table over as it is.
    constexpr TaskTable(const TaskRow (&table)[N]) : rows(table) {
        static_assert(N <= kMaxTasks, "more rows than the frame's flags hold");
    }
    template <size_t N>
    constexpr TaskTable(const std::array<TaskRow, N>& table) : rows(table) {
        static_assert(N <= kMaxTasks, "more rows than the frame's flags hold");
    }
    std::span<const TaskRow> rows;
};
