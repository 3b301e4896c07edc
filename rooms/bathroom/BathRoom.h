#pragma once

#include <memory>

#include "toolkit/RepairPanelRoom.h"
#include "toolkit/StandardTasks.h"

// Level 7: eight cleaning tools and the bin handed in one at a time, then the clock and the
// mirror set straight and the toilet and the tub mended in close-ups. Leads to the kitchen.
class BathRoom : public RepairPanelRoom, public standard::CleaningRunIds {
  public:
    // Task numbers minus one, in the order they must be done, after the cleaning run.
    enum Task {
        ScrubTub = kRunTasks,
        MopFloor,
        SetWatchAndMirror,
        OpenToiletCloseUp,
        MendToilet,
        OpenTubCloseUp,
        MendTub,
        kTaskCount
    };
    enum Item { Brush = kRunItems, Wiper, ToiletCloseUp, TubCloseUp };
    // After the cleaning run's groups.
    enum Group {
        FloorStains = kRunGroups,
        TubStains,
        ToiletSlots,
        ToiletPieces,
        TubSlots,
        TubPieces
    };

    static constexpr RoomSetup kSetup =
        repairPanelSetup({.level = 7, .next = {.level = 8}, .background = "BathRoom_BG.png"});

    BathRoom();
    static std::unique_ptr<engine::Scene> createScene();

    engine::Sprite* mirror = nullptr;
    engine::Sprite* watch = nullptr;
    engine::Sprite* bathTub = nullptr;
    engine::Sprite* tubCrack = nullptr;
    engine::Sprite* tubCut = nullptr;
    engine::Sprite* toilet = nullptr;
    engine::Sprite* toiletCrack = nullptr;
    // Inside the close-ups.
    engine::Sprite* toiletSeat = nullptr;
    engine::Sprite* toiletPuzzleBack = nullptr;
    engine::Sprite* tubBath = nullptr;
    engine::Sprite* tubPuzzleBack = nullptr;

  protected:
    void buildLayout() override;

  private:
    static const PuzzleRow kPuzzles[];

    void buildCloseUps();
    void closeToilet(int task);
    void closeTub(int task);
};
