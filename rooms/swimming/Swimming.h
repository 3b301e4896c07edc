#pragma once

#include <array>
#include <memory>
#include <span>

#include "toolkit/TimerArmedRoom.h"

// Level 4: garbage into the bin, leaves netted, dust brushed and water stains wiped with
// tools from the right; then the umbrella, the cap, the dirty water drained, the wall mended
// in a close-up, the chair mended with eight taps, clean water, and a ball and a tube on it.
// Progress is one step number, like the timer-armed rooms; the current target is marked
// with opacity 251.
class Swimming : public TimerArmedRoom {
  public:
    enum Item {
        Bin,
        Net,
        Brush,
        Wiper,
        Umbrella,
        Cap,
        CapInPlace,
        DrainValve,
        WallCrack,
        Chair,
        TrayTool,
        ToolInUse,
        FillValve,
        Ball,
        Tube,
        DirtyWater,
        CleanWater,
        StainPicture,
    };
    enum Group { Garbage, NetCatch, DustSpots, WaterStains };
    enum Popup { WallRepair, ChairRepair };

    static constexpr int kMarked = 251;  // the current task's target
    static constexpr int kNormal = 255;
    static constexpr int kRepairTaps = 8;

    Swimming();
    static std::unique_ptr<engine::Scene> createScene();

    // Garbage 1 to 9, leaves and flowers (in the net's order), dust 1 to 9, stains 1 to 5.
    std::span<engine::Sprite* const> targets(Group g) const;

    engine::Layer* wallPopup = nullptr;
    engine::Layer* chairPopup = nullptr;

  protected:
    void buildLayout() override;
    void bringInFirstTool() override;
    void armStep(int index) override;
    void showHint(int index) override;
    bool pickStep(int index, engine::Vec2 p) override;
    void moveStep(int index, engine::Vec2 p) override;
    void endStep(int index) override;

  private:
    void buildScenery();
    void buildTargets();
    void buildWallPopup();
    void buildChairPopup();

    // The cleaning tasks.
    bool pickGarbage(engine::Vec2 p);
    void moveGarbage(engine::Vec2 p);
    void garbageThrown();
    void returnGarbage();
    void moveNet(engine::Vec2 p);
    void applyRub(int index, engine::Vec2 p);
    void toolLeaves(Item tool, int nextTool);

    // The repairs and the finish.
    bool grab(int index, engine::Vec2 p, bool keepsMarker = false);
    void moveCap(engine::Vec2 p);
    void turnValve(Item valve);
    bool pickRepairTool(engine::Vec2 p);
    void moveRepairTool(engine::Vec2 p);
    void returnRepairTool();
    void repairTap();
    void moveFloater(int index, engine::Vec2 p);
    void bob(engine::Sprite* floater);
    void goHome(int index);

    std::array<engine::Sprite*, 9> garbage_{};
    std::array<engine::Sprite*, 4> netCatch_{};
    std::array<engine::Sprite*, 9> dust_{};
    std::array<engine::Sprite*, 5> stains_{};
};
