#pragma once

#include <functional>
#include <optional>
#include <span>

#include "engine/scene/Sprite.h"

// How a step of a timer-armed room is worked.
enum class StepKind {
    Clean,      // a tool rubbed over a target group until every target is gone
    Place,      // an item dragged onto another item
    Tap,        // a tap on an item changes its picture
    OpenPopup,  // a tap on an item (or tapTarget) opens a repair close-up
    Repair,     // the close-up's pieces dragged into their slots
    Own,        // the room's own rules, through its OwnStep handlers
};

// Where AllTouchSet points the hand.
enum class StepHint {
    None,
    ToolToFirstLive,  // item -> first target of the group whose opacity is not 0
    ItemToItem,       // item -> the row's `onto` item
    ItemToPoint,      // item -> hintAt
    ItemToTapTarget,  // item -> tapTarget
    TapOnItem,        // pulsing hand on the item
    TapOnTapTarget,   // pulsing hand on tapTarget
    TapOnPoint,       // pulsing hand at hintAt
    PieceToSlot,      // first piece whose slot is still empty -> that slot
};

// One step of a timer-armed room, numbered by taskStep. Items, groups and popups are
// indices into the room's lists.
struct StepRow {
    static constexpr int kNone = -1;
    static constexpr int kTapTarget = -2;  // the frame's tap zone, used as an item

    int step = 0;
    StepKind kind = StepKind::Clean;
    int item = kNone;   // the tool, item or tap zone the step arms
    int armedAt = 254;  // its opacity while it can be used; a pick or tap takes one off
    int group = kNone;  // Clean: the targets
    // From the finger: where the held tool or item sits, and where the probe tests.
    engine::Vec2 toolOffset;
    engine::Vec2 probeOffset;
    // Where the picked item jumps from the finger, if not to toolOffset.
    std::optional<engine::Vec2> pickOffset;
    // The held thing's own box meets the targets instead of the probe's.
    bool itemIsProbe = false;
    engine::Vec2 rest;                      // where a released tool or item goes back to
    const char* sound = "HV_TowelSnd.mp3";  // Clean: looped while dirt is worked
    int nextTool = kNone;                   // Clean: the tool the hand-over brings in
    int onto = kNone;                       // Place: the item it is dropped on
    // Place: where it lands (default: on `onto`) and whether it is then parked off screen.
    std::optional<engine::Vec2> landAt;
    bool parksOnLanding = true;
    const char* placedPicture = nullptr;  // Place: `onto`'s picture once the item is in
    const char* tappedPicture = nullptr;  // Tap: the item's picture once tapped
    bool tapLocks = false;                // Tap: the tap also sets isBusy
    bool tapBurst = true;                 // Tap: a particle burst and a praise at the item
    const char* heldPicture = nullptr;    // Place: the item's picture while it is held
    const char* homePicture = nullptr;    // and the one it gets back when let go (none: keeps it)
    int popup = kNone;                    // OpenPopup, Repair
    // taskStep once the step is done (0 after a repair: the level is complete), and the
    // wait before the next AllTouchSet.
    int next = 0;
    float rearmAfter = 0;
    StepHint hint = StepHint::None;
    engine::Vec2 hintAt;
    std::optional<engine::Vec2> tapTargetAt;  // AllTouchSet moves tapTarget here first
};

// Each step number stands once, and each step leads to one of the table (or to 0, the
// level complete): the rows find one another by these numbers.
constexpr bool stepsChain(std::span<const StepRow> rows) {
    auto has = [rows](int step) {
        int n = 0;
        for (const StepRow& r : rows) n += r.step == step;
        return n;
    };
    for (const StepRow& r : rows)
        if (has(r.step) != 1 || (r.next != 0 && has(r.next) != 1)) return false;
    return true;
}

// The rules of a room's own step, found by its step number; members of the room bound to it
// (std::bind_front). An empty one leaves that part to the shared rule of the row's kind.
struct OwnStep {
    int step;
    std::function<void(int index)> arm;
    std::function<void(int index)> hint;
    std::function<bool(int index, engine::Vec2 p)> pick;
    std::function<void(int index, engine::Vec2 p)> move;
    std::function<void(int index)> end;
};
