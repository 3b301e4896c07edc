#pragma once

#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "toolkit/Room.h"

// How a step of a timer-armed room is worked.
enum class StepKind {
    Clean,      // a tool rubbed over a target group until every target is gone
    Place,      // an item dragged onto another item
    Tap,        // a tap on an item changes its picture
    OpenPopup,  // a tap on an item (or tapTarget) opens a repair close-up
    Repair,     // the close-up's pieces dragged into their slots
    Own,        // the room's own rules, through the hooks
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

// A repair close-up: a layer shrunk to nothing until it opens, in which slot k accepts
// only piece k. A placed piece shows as its slot becoming visible.
struct RepairPopup {
    engine::Layer* layer = nullptr;
    engine::Sprite* shape = nullptr;   // the hole the slots fill
    engine::Sprite* damage = nullptr;  // the room's crack, hidden once the repair is done
    std::vector<engine::Sprite*> slots;
    std::vector<engine::Sprite*> pieces;
    std::vector<const char*> carried;  // what pieceCarrier shows while piece k is held
    int pieceIndex = 0;                // number (from 1) of the piece held
    bool slotsFade = true;             // false: the filled slots are hidden at once on closing
};

// The timer-armed family (hall, bedroom, laundry): progress in one step number, items
// usable only at their armed opacity, AllTouchSet as the one re-arming timer. The rules
// are driven by the room's step rows; a room supplies its layout, its rows and its own
// steps through the hooks.
class TimerArmedRoom : public Room {
  public:
    static constexpr int kArmed = 254;
    static constexpr int kWorkedFrom = 10;  // a target under this is left alone
    static constexpr int kClearedAt = 10;   // and one that falls to it is gone
    static constexpr int kFadePerMove = 2;
    static constexpr float kSlideTime = 0.5f;
    static constexpr float kHomeTime = 0.5f;
    static constexpr float kSlideDistance = 500;
    static constexpr float kReleaseRearm = 0.7f;
    static constexpr float kPlacedRearm = 0.5f;

    TimerArmedRoom(const RoomSetup& setup, std::span<const StepRow> steps);

    // Unlocks, arms the current step's item and points at it; only run by the re-arm timer.
    void AllTouchSet(float);

    int taskStep = 0;
    engine::Sprite* pieceCarrier = nullptr;

    // The row of a step number; null for a number without one.
    const StepRow* rowFor(int step) const;
    int rowCount() const { return static_cast<int>(steps_.size()); }
    const StepRow& row(int index) const { return steps_[static_cast<size_t>(index)]; }
    engine::Sprite* item(int index) const;
    const std::vector<engine::Sprite*>& group(int index) const;
    // The close-up of that index, or null.
    RepairPopup* popup(int index);
    const RepairPopup* popup(int index) const;

    // A point of this layer carried into the space `n` is positioned in, and back.
    engine::Vec2 toParentOf(const engine::Node* n, engine::Vec2 p) const;
    engine::Vec2 layerPosition(const engine::Node* n) const;
    engine::Rect layerBox(const engine::Node* n) const;

  protected:
    void rearm() override { AllTouchSet(0); }
    void startRoom() override;
    void touchBegan(engine::Vec2 p) override;
    void touchMoved(engine::Vec2 p) override;
    void touchEnded(engine::Vec2 p) override;

    // Hooks by row index; the defaults are the shared rules by the row's kind.
    virtual void armStep(int index);
    virtual void showHint(int index);
    virtual bool pickStep(int index, engine::Vec2 p);
    virtual void moveStep(int index, engine::Vec2 p);
    virtual void endStep(int index);
    // The first step's tool comes in from the left when the room opens.
    virtual void bringInFirstTool();
    // A finished cleaning step's tools change places.
    virtual void handOver(int index);
    // Every slot of a repair step's close-up is filled.
    virtual void onRepairDone(int index);
    // A tap step's item was tapped and changed its picture: what else the tap sets going.
    virtual void onTapped(int /*index*/) {}

    // For rooms whose rows depend on the screen (positions that move with a wide-screen
    // shift): rows made in the room's constructor replace the ones given to the base.
    void setSteps(std::span<const StepRow> steps);

    // Layout helpers.
    engine::Sprite* addItem(int index, const Placement& at, engine::Node* parent = nullptr);
    void addGroup(int index, std::span<const Placement> targets);
    // A target made elsewhere in the creation order joins the end of a group.
    void addToGroup(int index, engine::Sprite* target);
    engine::Layer* addPopupLayer();
    // The wall close-up of the hall, the bedroom and the pool: the room's backdrop, then the
    // hole, three slots, the tray and three pieces (slot k takes piece k). Returns its layer.
    engine::Layer* addWallRepair(const Placement* backdrop, size_t backdropCount,
                                 engine::Sprite* damage);
    int addPopup(RepairPopup popup);
    static engine::Sprite* addSlot(RepairPopup& popup, const Placement& at);
    static engine::Sprite* addPiece(RepairPopup& popup, const Placement& at,
                                    const char* carried = nullptr);

    // The shared rules, for hooks that build on them.
    bool isArmed(const engine::Sprite* s, int armedAt, engine::Vec2 p) const;
    void pickItem(int index, engine::Vec2 p);
    void applyStepCleaning(int index, engine::Vec2 p);
    void applyPlacing(int index, engine::Vec2 p);
    void tapItem(int index);
    void openPopup(int index);
    bool pickPiece(int index, engine::Vec2 p);
    void applyPieceDrop(int index, engine::Vec2 p);
    void piecePlaced(int index);
    void returnPiece(int index);
    void sendHome(int index);
    // Hides the damage, fades the filled slots and the hole, then shrinks the close-up.
    void closeRepair(const RepairPopup& popup, std::function<void()> then);
    static void slideIn(engine::Sprite* tool, float after);

  private:
    int heldRow() const;
    void setItemIndex(std::vector<engine::Sprite*>& list, int index, engine::Sprite* s);

    std::span<const StepRow> steps_;
    std::vector<engine::Sprite*> items_;
    std::vector<std::vector<engine::Sprite*>> groups_;
    std::vector<RepairPopup> popups_;
};
