#pragma once

#include <functional>
#include <span>
#include <vector>

#include "toolkit/LeftSlide.h"
#include "toolkit/RepairPopup.h"
#include "toolkit/Room.h"
#include "toolkit/RoomParts.h"
#include "toolkit/StepRow.h"

// The timer-armed family (hall, bedroom, laundry): progress in one step number, items
// usable only at their armed opacity, AllTouchSet as the one re-arming timer. The rules
// are driven by the room's step rows; a room supplies its layout, its rows and its own
// steps through the hooks.
class TimerArmedRoom : public Room {
  public:
    static constexpr int kArmed = 254;
    static constexpr int kWorkedFrom = 10;  // a target under this is left alone
    static constexpr float kSlideTime = left_slide::kSlideTime;
    static constexpr float kHomeTime = left_slide::kHomeTime;
    static constexpr float kReleaseRearm = 0.7f;
    static constexpr float kPlacedRearm = 0.5f;

    TimerArmedRoom(const RoomSetup& setup, RowTable<StepRow> steps);
    // For a room whose rows depend on the screen; it gives them through setSteps.
    explicit TimerArmedRoom(const RoomSetup& setup);

    // Unlocks, arms the current step's item and points at it; only run by the re-arm timer.
    void AllTouchSet(float);

    int taskStep = 0;
    engine::Sprite* pieceCarrier = nullptr;

    // The row of a step number; null for a number without one.
    const StepRow* rowFor(int step) const;
    int rowCount() const { return static_cast<int>(steps_.size()); }
    const StepRow& row(int index) const { return steps_[static_cast<size_t>(index)]; }
    // The item of that number (tapTarget for kTapTarget). What the rows name is checked as
    // the room starts, so it is there.
    engine::Sprite& item(int index) const;
    // For a number a row may leave unset (kNone), or that names nothing: null.
    engine::Sprite* itemOrNull(int index) const;
    const std::vector<engine::Sprite*>& group(int index) const;
    // The close-up of that index, checked like the items.
    RepairPopup& popup(int index);
    const RepairPopup& popup(int index) const;
    const RepairPopup* popupOrNull(int index) const;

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

    // For rooms whose rows depend on the screen (positions that move with a wide-screen
    // shift): the rows made in the room's constructor. Checked here, as they are not constant.
    void setSteps(std::span<const StepRow> steps);
    // The room's own steps, routed before the shared rules.
    void setOwnSteps(std::vector<OwnStep> own) { ownSteps_ = std::move(own); }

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

    // The shared rules, for hooks that build on them.
    bool isArmed(const engine::Sprite* s, int armedAt, engine::Vec2 p) const;
    // The row's item at its armed opacity.
    void armItem(int index);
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

  private:
    const OwnStep* ownStep(int index) const;
    bool rowIsWhole(int index) const;
    // The close-up a row works; there for every row that runs (checked as the room starts).
    RepairPopup& closeUp(int index) { return popups_[static_cast<size_t>(row(index).popup)]; }
    int heldRow() const;

    std::span<const StepRow> steps_;
    RoomParts parts_;  // the items and the groups
    std::vector<RepairPopup> popups_;
    std::vector<OwnStep> ownSteps_;
};
