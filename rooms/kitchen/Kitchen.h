#pragma once

#include <memory>

#include "toolkit/RepairPanelRoom.h"
#include "toolkit/StandardTasks.h"

// Level 8: the bathroom's tools (without the tub brush) handed in one at a time, then the
// cooker hood, the lychees and the oven set right and the window mended in a close-up.
// Leads to the laundry.
class Kitchen : public RepairPanelRoom, public standard::CleaningRunIds {
  public:
    // Task numbers minus one, in the order they must be done, after the cleaning run.
    enum Task { MopFloor = kRunTasks, SetThingsRight, OpenWindowCloseUp, MendWindow, kTaskCount };
    enum Item { Wiper = kRunItems, WindowCloseUp };
    // After the cleaning run's groups.
    enum Group { FloorStains = kRunGroups, WindowSlots, WindowPieces };

    static constexpr RoomSetup kSetup =
        repairPanelSetup({.level = 8, .next = {.level = 9}, .background = "Kitchen_BG.png"});

    Kitchen();
    static std::unique_ptr<engine::Scene> createScene();

    engine::Sprite* window = nullptr;
    engine::Sprite* windowCrack = nullptr;
    engine::Sprite* chimney = nullptr;
    engine::Sprite* lichi = nullptr;
    engine::Sprite* oven = nullptr;
    // The window inside the close-up.
    engine::Sprite* windowPicture = nullptr;

  protected:
    void buildLayout() override;

  private:
    static const PuzzleRow kPuzzles[];

    void buildCloseUp();
    void closeWindow(int task);
};
