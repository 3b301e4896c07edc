#pragma once

#include <span>

#include "toolkit/Room.h"

// The spray can's automatic run once it touches its trigger: a puff at each stop, then home
// (the row's finish) and a burst.
struct SprayRun {
    std::span<const engine::Vec2> stops;
    engine::Vec2 burstAt;
};

// The tool-panel family: one tool at a time slides in from the right, is dragged over its
// targets and slides out. The rules are driven by the room's task rows; a room supplies its
// layout, its rows and its own tasks' members.
class ToolPanelRoom : public Room {
  public:
    static constexpr float kHomeTime = 0.5f;
    static constexpr float kHandOverRearm = 1.5f;
    static constexpr float kReturnRearm = 0.5f;
    static constexpr float kNextItemRearm = 0.75f;
    static constexpr float kSprayMove = 0.5f;
    static constexpr float kSprayPause = 1.0f;

    ToolPanelRoom(const RoomSetup& setup, TaskTable tasks, std::span<const OwnTask> own = {});

    // The kinds this family works, each row naming what its kind needs: a row that cleans or
    // carries names its item and its group; a contact names its item.
    static constexpr bool rowsAreWhole(std::span<const TaskRow> rows) {
        for (const TaskRow& r : rows) {
            const bool needsGroup = r.kind == TaskKind::Clean || r.kind == TaskKind::Carry;
            const bool needsItem = needsGroup || r.kind == TaskKind::Contact;
            if (r.kind == TaskKind::Place || (needsItem && r.item == TaskRow::kNone) ||
                (needsGroup && r.targets == TaskRow::kNone))
                return false;
        }
        return true;
    }

    // Clears the lock and points at the current task; only ever run by the re-arm timer.
    void SetAllTouch();
    // Sends a held, unfinished tool or item home at touch end.
    void moveback();

    // The first task not yet done; the number of tasks when all are.
    int currentTask() const;

  protected:
    void touchBegan(engine::Vec2 p) override;
    void touchMoved(engine::Vec2 p) override;
    void touchEnded(engine::Vec2 p) override;
    void rearm() override { SetAllTouch(); }
    void startRoom() override;
    bool isGone(const engine::Sprite* target) const override { return !target->isVisible(); }

    // The shared rules by the row's kind, where the room's own members leave a part to them
    // (and for members that build on them); the family's own kinds of room extend them.
    virtual bool pickTask(int task, engine::Vec2 p);
    virtual void moveTask(int task, engine::Vec2 p);
    virtual void returnTask(int task);
    virtual void showHint(int task) { showRowHint(task); }
    // A contact task's run, started on the probe's first contact (the task is done by then).
    virtual void onContact(int /*task*/) {}
    // A tap task's action, after the tap sound, the hint cleared and the lock set; it must
    // end in a re-arm (or the level-complete sequence), or the room stays locked.
    virtual void onTap(int /*task*/) {}
    // What a task that needs an item or a close-up finds made.
    virtual bool taskIsWhole(int task) const;

    // Makes, in row order, the items the rows bring their picture for, off screen; an item
    // named by two rows is made once.
    void addRowItems();

    // The shared rules, for hooks that build on them.
    void pickTool(int task, engine::Vec2 p);
    void placeToolAndProbe(int task, engine::Vec2 p);
    bool probeTouches(const engine::Node* target) const;
    void handOver(int task);
    void sendToolHome(int task);
    // Contact task `task`'s spray run with its tool; the task is handed over at its end.
    void runSpray(int task, const SprayRun& spray);

  private:
    bool pickCarried(int task, engine::Vec2 p);
    void applyCleaningMove(int task, engine::Vec2 p);
    void applyCarryMove(int task, engine::Vec2 p);
    void applyContactMove(int task, engine::Vec2 p);
    void dropCallback(int task);
    void returnCarried(int task);
    engine::Sprite* carried(int task) const;
    int heldTask() const;
};
