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
    // The steps, by their number in taskStep.
    enum Step {
        GarbageIntoBin = 1,
        NetLeaves,
        BrushDust,
        WipeStains,
        OpenUmbrella,
        CapOn,
        DrainWater,
        OpenWallRepair,
        MendWall,
        OpenChairRepair,
        ToolToChair,
        MendChair,
        FillWater,
        BallOnWater,
        TubeOnWater,
    };
    enum Popup { WallRepair, ChairRepair };

    static constexpr int kMarked = 251;  // the current task's target
    static constexpr int kNormal = kOpaque;
    static constexpr int kRepairTaps = 8;

    // The tool panel's frame (its wide-screen rule, creation order and first re-arm); the
    // tasks follow the timer-armed rules.
    static constexpr RoomSetup kSetup{.level = 4,
                                      .next = {.level = 10, .firstPage = true},
                                      .background = "SW_BG.jpg",
                                      .hidesBanner = false};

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
    bool pickStep(int index, engine::Vec2 p) override;

  private:
    static const OwnTask kOwnTasks[];

    void buildScenery();
    void buildTargets();
    void buildWallPopup();
    void buildChairPopup();

    // The cleaning tasks.
    bool pickGarbage(int index, engine::Vec2 p);
    void moveGarbage(int index, engine::Vec2 p);
    void garbageThrown();
    void returnGarbage(int index);
    void hintGarbage(int index);
    void moveNet(int index, engine::Vec2 p);
    bool pickTool(int index, engine::Vec2 p);
    void hintTool(int index);
    void applyRub(int index, engine::Vec2 p);
    void rubToolHome(int index);
    void toolLeaves(Item tool, int nextTool);

    // The repairs and the finish.
    bool grab(int index, engine::Vec2 p, bool keepsMarker = false);
    bool grabCap(int index, engine::Vec2 p);
    bool grabArmed(int index, engine::Vec2 p);
    void moveCap(int index, engine::Vec2 p);
    bool turnValve(int index, engine::Vec2 p);
    bool pickRepairTool(int index, engine::Vec2 p);
    void moveRepairTool(int index, engine::Vec2 p);
    void returnRepairTool(int index);
    bool repairTap(int index, engine::Vec2 p);
    void moveFloater(int index, engine::Vec2 p);
    void bob(engine::Sprite* floater);
    void goHome(int index);

    std::array<engine::Sprite*, 9> garbage_{};
    std::array<engine::Sprite*, 4> netCatch_{};
    std::array<engine::Sprite*, 9> dust_{};
    std::array<engine::Sprite*, 5> stains_{};
};
