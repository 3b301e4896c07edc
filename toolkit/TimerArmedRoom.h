#pragma once

#include <span>
#include <vector>

#include "toolkit/LeftSlide.h"
#include "toolkit/RepairPopup.h"
#include "toolkit/Room.h"

// The timer-armed family (hall, bedroom, laundry; the pool's tasks): progress in one step
// number, items usable only at their armed opacity, AllTouchSet as the one re-arming timer.
// The rules are driven by the room's step rows; a room supplies its layout, its rows and
// its own steps' members.
class TimerArmedRoom : public Room {
  public:
    static constexpr int kWorkedFrom = 10;  // a target under this is left alone
    static constexpr float kSlideTime = left_slide::kSlideTime;
    static constexpr float kHomeTime = left_slide::kHomeTime;
    static constexpr float kReleaseRearm = 0.7f;
    static constexpr float kPlacedRearm = 0.5f;

    TimerArmedRoom(const RoomSetup& setup, TaskTable steps, std::span<const OwnTask> own = {});
    // For a room whose rows depend on the screen; it gives them through setSteps.
    TimerArmedRoom(const RoomSetup& setup, std::span<const OwnTask> own);

    // The kinds this family works, each row naming what its kind works (the item picked or
    // tapped, the item a placed one goes onto, the close-up); each step number stands once
    // and each step leads to one of the table (or to 0, the level complete): the rows find
    // one another by these numbers. Whether the layout made what they name is checked as the
    // room starts.
    static constexpr bool rowsAreWhole(std::span<const TaskRow> rows) {
        auto has = [rows](int step) {
            int n = 0;
            for (const TaskRow& r : rows) n += r.step == step;
            return n;
        };
        for (const TaskRow& r : rows) {
            const bool usesItem = r.kind != TaskKind::Own && r.kind != TaskKind::Repair;
            const bool usesPopup = r.kind == TaskKind::OpenPopup || r.kind == TaskKind::Repair;
            if (r.kind == TaskKind::Carry || r.kind == TaskKind::Contact ||
                (usesItem && r.item == TaskRow::kNone) ||
                (r.kind == TaskKind::Place && r.onto == TaskRow::kNone) ||
                (usesPopup && r.popup == TaskRow::kNone) || has(r.step) != 1 ||
                (r.next != 0 && has(r.next) != 1))
                return false;
        }
        return true;
    }

    // Unlocks, arms the current step's item and points at it; only run by the re-arm timer.
    void AllTouchSet(float);

    int taskStep = 0;
    engine::Sprite* pieceCarrier = nullptr;

    // The row of a step number; null for a number without one.
    const TaskRow* rowFor(int step) const;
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
    bool isGone(const engine::Sprite* target) const override { return target->getOpacity() == 0; }
    void showPieceHint(int index) override;

    // The shared rules by the row's kind, where the room's own members leave a part to them
    // (and for members that build on them); a room may add to them for all its steps.
    virtual void armStep(int index);
    virtual void showHint(int index) { showRowHint(index); }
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
    void setSteps(std::span<const TaskRow> steps);

    // Layout helpers.
    engine::Layer* addPopupLayer();
    // The wall close-up of the hall, the bedroom and the pool: the room's backdrop, then the
    // hole, three slots, the tray and three pieces (slot k takes piece k). Returns its layer.
    engine::Layer* addWallRepair(std::span<const Placement> backdrop, engine::Sprite* damage);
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
    // The room's own members for the step of row `index`.
    const OwnTask* ownStep(int index) const { return ownTask(row(index).step); }
    bool rowIsWhole(int index) const;
    // The close-up a row works; there for every row that runs (checked as the room starts).
    RepairPopup& closeUp(int index) { return popups_[static_cast<size_t>(row(index).popup)]; }
    int heldRow() const;

    std::vector<RepairPopup> popups_;
};
