#pragma once

#include <array>
#include <memory>

#include "toolkit/ToolPanelRoom.h"

// Level 3: four cleaning tools, the fallen pot and the broken flower bowl put together in a
// close-up, then the fence board and the bench repaired in the same close-up.
class Garden : public ToolPanelRoom {
  public:
    // Task numbers minus one, in the order they must be done.
    enum Task {
        SweepLeaves,
        GarbageIntoDustpan,
        RemoveNets,
        MopDirt,
        TapPotAndBowl,
        PlaceBowlPieces,
        OpenBoard,
        PullOldNails,
        LayPlate,
        PutBoardNails,
        HammerBoard,
        PaintBoard,
        OpenBench,
        LaySlats,
        PutBenchNails,
        HammerBench,
        PaintBench,
        kTaskCount
    };
    // The board and the bench are no tools: they are what the two open taps wait for.
    enum Tool {
        Broom,
        Dustpan,
        NetRemover,
        Wiper,
        Plucker,
        Plate,
        NailBox,
        Hammer,
        PaintBrush,
        Slat,
        BrokenBoard,
        Bench
    };
    enum Group { Leaves, Garbage, SpiderNets, Dirt, BenchCuts };

    static constexpr int kPieces = 4;
    static constexpr int kSlats = 3;

    Garden();
    static std::unique_ptr<engine::Scene> createScene();

    // The room.
    engine::Sprite* bench = nullptr;
    std::array<engine::Sprite*, 3> benchCracks{};
    engine::Sprite* brokenBoard = nullptr;
    std::array<engine::Sprite*, kPieces> bowlParts{};
    engine::Sprite* fallenPot = nullptr;

  protected:
    void buildLayout() override;
};
