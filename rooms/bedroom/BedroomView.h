#pragma once

#include <memory>
#include <vector>

#include "toolkit/CarriedGarbage.h"
#include "toolkit/TimerArmedRoom.h"

// Level 6: thirteen pieces of rubbish into the bin, five cleaning tools from the left, the
// cookies and two pictures put right, nine things put away, the blanket spread, and the
// cracked wall and the broken mirror mended in close-ups.
class BedroomView : public TimerArmedRoom {
  public:
    enum Item {
        Dustbin,
        CobwebTool,
        DustTool,
        StainTool,
        WaterTool,
        LeafTool,
        Cookies,
        Frame1,
        Frame2,
        Phone,
        Butterfly,
        Book,
        Clock,
        Toy3,
        Lamp,
        Lamp2,
        Toy2,
        Toy,
        Blanket,
        BlanketSpread,
        Cover,
        WallButterfly,
        WallCrack,
        MirrorCrack,
        MirrorFrame,
        Stain6,  // made early in the layout, the last of the stains
    };
    enum Group { Garbage, Cobwebs, DustPatches, Stains, WaterSpots, Leaves };
    enum Popup { WallRepair, MirrorRepair };

    static constexpr int kGarbageStep = 1;
    static constexpr int kBlanketStep = 25;
    static constexpr int kBlanketArmed = 251;

    static constexpr RoomSetup kSetup = timerArmedSetup(
        {.level = 6, .next = {.level = 7}, .background = "BedRoom_Bg.jpg", .btnShift = 100});

    BedroomView();
    static std::unique_ptr<engine::Scene> createScene();

    // Widens the layout sideways on a wide screen, as btnShift does for the buttons.
    const int toolShift;
    int garbageIndex = 0;  // number (from 1) of the rubbish in the hand
    engine::Layer* wallPopup = nullptr;
    engine::Layer* mirrorPopup = nullptr;

    // Where the dustbin and every cleaning tool wait between uses.
    engine::Vec2 toolRest() const;

  protected:
    void buildLayout() override;
    void bringInFirstTool() override;
    void handOver(int index) override;
    void onRepairDone(int index) override;

  private:
    static std::vector<TaskRow> mainSteps(int shift);
    static engine::Vec2 toolRestFor(int shift);
    static void addRepairSteps(std::vector<TaskRow>& rows, int shift);
    // A point of the layout moved sideways by the wide-screen shift: -1 left, 1 right, 0 not.
    engine::Vec2 shifted(engine::Vec2 p, int side) const;

    // The finished tool (or the bin) leaves to the left; the next one comes to the rest.
    void swapTools(engine::Sprite* done, engine::Sprite* next);

    static const OwnTask kOwnTasks[];

    CarryStyle carryStyle() const;
    engine::Sprite* heldRubbish() const;
    void armGarbage(int index);
    void hintGarbage(int index);
    bool pickGarbage(int index, engine::Vec2 p);
    void carryGarbage(int index, engine::Vec2 p);
    void garbageThrown(int index);
    void returnGarbage(int index);
    bool tapBlanket(int index, engine::Vec2 p);

    void buildWallPopup();
    void buildMirrorPopup();

    std::vector<TaskRow> rows_;
};
