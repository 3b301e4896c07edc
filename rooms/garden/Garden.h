#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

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
    // The board and the bench are what the two open taps wait for.
    enum Item {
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

    static constexpr RoomSetup kSetup{.level = 3,
                                      .next = {.level = 10, .firstPage = true},
                                      .background = "Garden_BG.png",
                                      .hidesBanner = false,
                                      .probeScale = 2,
                                      .tapTargetAt = {619, 166}};

    Garden();
    static std::unique_ptr<engine::Scene> createScene();

    // The slat whose nails are being worked on (the close-up bench's tag), 1 to 3.
    int benchSlat() const;

    // The room.
    engine::Sprite* bench = nullptr;
    std::array<engine::Sprite*, 3> benchCracks{};
    engine::Sprite* brokenBoard = nullptr;
    std::array<engine::Sprite*, kPieces> bowlParts{};
    engine::Sprite* fallenPot = nullptr;
    // The close-up.
    engine::Sprite* backdrop = nullptr;
    engine::Sprite* toolTray = nullptr;
    engine::Sprite* popup = nullptr;
    engine::Sprite* closeUpBowl = nullptr;
    std::array<engine::Sprite*, kPieces> emptyPlaces{};
    std::array<engine::Sprite*, kPieces> filledPlaces{};
    std::array<engine::Sprite*, kPieces> pieces{};
    engine::Sprite* closeUpBoard = nullptr;
    std::array<engine::Sprite*, 2> boardNails{};
    engine::Sprite* closeUpBench = nullptr;
    std::array<engine::Sprite*, kSlats> slatSlots{};
    // [slat][nail]
    std::array<std::array<engine::Sprite*, 2>, kSlats> benchNails{};

  protected:
    void buildLayout() override;
    const engine::Node* triggerOf(int task) const override;

  private:
    // A picture name from a numbered pattern ("Garden_Nail%iAn%i.png").
    static std::string picture(const char* pattern, int a, int b = 0);
    // The four frames of a nail being driven in; slat 2's nails are of kind 2.
    static std::vector<std::string> nailFrames(int kind);
    void buildBowlCloseUp();
    void buildRepairs();
    void openCloseUp(engine::Sprite* shown, engine::Sprite* hidden);
    void closeCloseUp();

    static const OwnTask kOwnTasks[];

    // The pot and the bowl.
    void tapPotOrBowl(int task);
    bool pickPiece(int task, engine::Vec2 p);
    void movePiece(int task, engine::Vec2 p);
    void piecePlaced(int piece);
    void returnPiece(int task);
    void hintPieces(int task);

    // The board.
    void openBoard(int task);
    void pullOldNails(int task);
    void layPlate(int task);
    void putBoardNail(int task);
    void hammerBoardNail(int task);
    void paintBoard(int task, engine::Vec2 p);
    void boardPainted();

    // The bench.
    void openBench(int task);
    // The slat in the hand is the piece of board that fits the next broken end.
    bool pickSlat(int task, engine::Vec2 p);
    void laySlat(int task);
    void putBenchNail(int task);
    void hammerBenchNail(int task);
    // Steps (slat, nail) on to the next bench nail, or ends the task after the last.
    void nextBenchNail(int task);
    void paintBench(int task, engine::Vec2 p);
    void benchPainted();

    engine::Sprite* boardNail(int k) const;
    engine::Sprite* slatSlot(int k) const;
    engine::Sprite* benchNail(int slat, int k) const;
};
