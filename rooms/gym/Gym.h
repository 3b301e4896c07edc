#pragma once

#include <array>
#include <memory>

#include "toolkit/StandardTasks.h"
#include "toolkit/ToolPanelRoom.h"

// Level 2: eight cleaning tools handed in one at a time, then the torn treadmill belt
// mended in a close-up with glue and paint.
class Gym : public ToolPanelRoom, public standard::CleaningRunIds {
  public:
    // Task numbers minus one, in the order they must be done.
    enum Task {
        SweepLeaves,
        ScrubWall,
        BrushDust,
        GarbageIntoDustpan,
        RemoveNets,
        SprayWall,
        WipeWall,
        MopFloor,
        TapTreadmill,
        GlueTears,
        PaintPatches,
        kTaskCount
    };
    // After the cleaning run's items.
    enum Item { Wiper = kRunItems, GlueTube, PaintBrush };
    // After the cleaning run's groups (the towel's stains are on the wall here).
    enum Group { FloorMarks = kRunGroups, kGroupCount };

    static constexpr RoomSetup kSetup{.level = 2,
                                      .next = {.level = 10, .firstPage = true},
                                      .background = "Gym_BG.png",
                                      .tapTargetAt = {619, 166}};

    Gym();
    static std::unique_ptr<engine::Scene> createScene();

    // The belt's tears in the room, and the close-up of the repair.
    std::array<engine::Sprite*, 2> beltTears{};
    engine::Sprite* backdrop = nullptr;
    engine::Sprite* popup = nullptr;
    engine::Sprite* closeUpTreadmill = nullptr;
    std::array<engine::Sprite*, 2> closeUpTears{};
    std::array<engine::Sprite*, 2> patches{};
    engine::Sprite* toolTray = nullptr;

  protected:
    void buildLayout() override;

  private:
    static const OwnTask kOwnTasks[];

    void buildCloseUp();
    void sprayWall(int task);
    void openCloseUp(int task);
    void runGlue(int task);
    void applyGlue(int tear);
    void glueDone();
    void applyPaintMove(int task, engine::Vec2 p);
    void paintDone();
};
