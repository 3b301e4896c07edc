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

// What a row names where it names nothing, and the frame's tap zone used as an item.
namespace step_ref {
constexpr int kNone = -1;
constexpr int kTapTarget = -2;
}  // namespace step_ref

// A room's table lists its steps by kind, each kind with only what means something for it.
// Every kind has the step's number (taskStep), the step it leads to (0 after the last: the
// level is complete), the wait before the next AllTouchSet, where the hand points and where
// AllTouchSet moves tapTarget first. Items, groups and popups are indices into the room's
// lists; an item is usable only at `armedAt`, and a pick or tap takes one off.

// A tool rubbed over a group of targets until every one is gone; the tools then change
// places (the next one slides in).
struct CleanStep {
    int step = 0;
    int tool = step_ref::kNone;
    int armedAt = 254;
    int targets = step_ref::kNone;
    // From the finger: where the held tool sits, and where the probe tests.
    engine::Vec2 toolOffset;
    engine::Vec2 probeOffset;
    bool toolIsProbe = false;  // the tool's own box meets the targets instead of the probe's
    engine::Vec2 rest;         // where a released tool goes back to
    const char* sound = "HV_TowelSnd.mp3";  // looped while dirt is worked
    int nextTool = step_ref::kNone;
    int next = 0;
    float rearmAfter = 0;
    StepHint hint = StepHint::None;
    std::optional<engine::Vec2> tapTargetAt;
};

// An item dragged onto another one.
struct PlaceStep {
    int step = 0;
    int item = step_ref::kNone;
    int armedAt = 254;
    engine::Vec2 toolOffset;
    engine::Vec2 probeOffset;
    std::optional<engine::Vec2> pickOffset;  // where it jumps from the finger, if not toolOffset
    bool itemIsProbe = false;
    engine::Vec2 rest;
    int onto = step_ref::kNone;
    // Where it lands (default: on `onto`) and whether it is then parked off screen.
    std::optional<engine::Vec2> landAt;
    bool parksOnLanding = true;
    const char* placedPicture = nullptr;  // `onto`'s picture once the item is in
    const char* heldPicture = nullptr;    // the item's picture while it is held
    const char* homePicture = nullptr;    // and the one it gets back when let go (none: keeps it)
    int next = 0;
    float rearmAfter = 0;
    StepHint hint = StepHint::None;
    engine::Vec2 hintAt;
    std::optional<engine::Vec2> tapTargetAt;
};

// A tap on an item changes its picture.
struct TapStep {
    int step = 0;
    int item = step_ref::kNone;
    int armedAt = 254;
    const char* tappedPicture = nullptr;
    bool locks = false;  // the tap also sets isBusy
    bool burst = true;   // a particle burst and a praise at the item
    int next = 0;
    float rearmAfter = 0;
    StepHint hint = StepHint::None;
    engine::Vec2 hintAt;
    std::optional<engine::Vec2> tapTargetAt;
};

// A tap on an item (or tapTarget) opens a repair close-up.
struct PopupStep {
    int step = 0;
    int item = step_ref::kNone;
    int armedAt = 254;
    int popup = step_ref::kNone;
    int next = 0;
    float rearmAfter = 0;
    StepHint hint = StepHint::None;
    std::optional<engine::Vec2> tapTargetAt;
};

// The close-up's pieces dragged into their slots.
struct RepairStep {
    int step = 0;
    int popup = step_ref::kNone;
    int armedAt = 254;
    int next = 0;
    float rearmAfter = 0;
    StepHint hint = StepHint::None;
};

// One step as the shared rules read it, made only from a row of one of the kinds above (or
// `own` of one), so a field is set only where it means something.
struct StepRow {
    static constexpr int kNone = step_ref::kNone;
    static constexpr int kTapTarget = step_ref::kTapTarget;

    // Not explicit: a table lists its rows by kind.
    constexpr StepRow(const CleanStep& r)
        : step(r.step),
          kind(StepKind::Clean),
          item(r.tool),
          armedAt(r.armedAt),
          group(r.targets),
          toolOffset(r.toolOffset),
          probeOffset(r.probeOffset),
          itemIsProbe(r.toolIsProbe),
          rest(r.rest),
          sound(r.sound),
          nextTool(r.nextTool),
          next(r.next),
          rearmAfter(r.rearmAfter),
          hint(r.hint),
          tapTargetAt(r.tapTargetAt) {}
    constexpr StepRow(const PlaceStep& r)
        : step(r.step),
          kind(StepKind::Place),
          item(r.item),
          armedAt(r.armedAt),
          toolOffset(r.toolOffset),
          probeOffset(r.probeOffset),
          pickOffset(r.pickOffset),
          itemIsProbe(r.itemIsProbe),
          rest(r.rest),
          onto(r.onto),
          landAt(r.landAt),
          parksOnLanding(r.parksOnLanding),
          placedPicture(r.placedPicture),
          heldPicture(r.heldPicture),
          homePicture(r.homePicture),
          next(r.next),
          rearmAfter(r.rearmAfter),
          hint(r.hint),
          hintAt(r.hintAt),
          tapTargetAt(r.tapTargetAt) {}
    constexpr StepRow(const TapStep& r)
        : step(r.step),
          kind(StepKind::Tap),
          item(r.item),
          armedAt(r.armedAt),
          tappedPicture(r.tappedPicture),
          tapLocks(r.locks),
          tapBurst(r.burst),
          next(r.next),
          rearmAfter(r.rearmAfter),
          hint(r.hint),
          hintAt(r.hintAt),
          tapTargetAt(r.tapTargetAt) {}
    constexpr StepRow(const PopupStep& r)
        : step(r.step),
          kind(StepKind::OpenPopup),
          item(r.item),
          armedAt(r.armedAt),
          popup(r.popup),
          next(r.next),
          rearmAfter(r.rearmAfter),
          hint(r.hint),
          tapTargetAt(r.tapTargetAt) {}
    constexpr StepRow(const RepairStep& r)
        : step(r.step),
          kind(StepKind::Repair),
          armedAt(r.armedAt),
          popup(r.popup),
          next(r.next),
          rearmAfter(r.rearmAfter),
          hint(r.hint) {}

    int step = 0;
    StepKind kind = StepKind::Clean;
    int item = kNone;
    int armedAt = 254;
    int group = kNone;
    engine::Vec2 toolOffset;
    engine::Vec2 probeOffset;
    std::optional<engine::Vec2> pickOffset;
    bool itemIsProbe = false;
    engine::Vec2 rest;
    const char* sound = "HV_TowelSnd.mp3";
    int nextTool = kNone;
    int onto = kNone;
    std::optional<engine::Vec2> landAt;
    bool parksOnLanding = true;
    const char* placedPicture = nullptr;
    const char* tappedPicture = nullptr;
    bool tapLocks = false;
    bool tapBurst = true;
    const char* heldPicture = nullptr;
    const char* homePicture = nullptr;
    int popup = kNone;
    int next = 0;
    float rearmAfter = 0;
    StepHint hint = StepHint::None;
    engine::Vec2 hintAt;
    std::optional<engine::Vec2> tapTargetAt;
};

// A step worked by the room's own rules (its OwnStep handlers), laid out like the kind it
// resembles: `own(CleanStep{...})`.
constexpr StepRow own(StepRow shape) {
    shape.kind = StepKind::Own;
    return shape;
}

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

// Each row names what the shared rules of its kind work: the item picked or tapped, the
// item a placed one goes onto, the close-up. Whether the layout made them is checked as the
// room starts.
constexpr bool stepsNameTheirThings(std::span<const StepRow> rows) {
    for (const StepRow& r : rows) {
        const bool usesItem = r.kind != StepKind::Own && r.kind != StepKind::Repair;
        const bool usesPopup = r.kind == StepKind::OpenPopup || r.kind == StepKind::Repair;
        if ((usesItem && r.item == StepRow::kNone) ||
            (r.kind == StepKind::Place && r.onto == StepRow::kNone) ||
            (usesPopup && r.popup == StepRow::kNone))
            return false;
    }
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
    // A tap step's item was tapped and changed its picture: what else the tap sets going.
    std::function<void(int index)> tapped;
};
