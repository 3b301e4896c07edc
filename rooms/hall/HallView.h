#pragma once

#include <memory>

#include "toolkit/StandardTasks.h"
#include "toolkit/TimerArmedRoom.h"

// Level 5: four cleaning tools sliding in from the left, the phone back in its pocket, the
// toy and the lamp put right, and the cracked wall mended in a close-up.
class HallView : public TimerArmedRoom, public standard::DustingRunIds {
  public:
    // After the dusting run's tools; the dirt is the run's.
    enum Item { Phone = kRunItems, Cover, Toy, Lamp, WallCrack };
    enum Popup { WallRepair };

    static constexpr RoomSetup kSetup = timerArmedSetup(
        {.level = 5, .next = {.level = 6}, .background = "HV_Bg.jpg", .btnShift = 100});

    HallView();
    static std::unique_ptr<engine::Scene> createScene();

    engine::Layer* wallPopup = nullptr;

  protected:
    void buildLayout() override;

  private:
    void buildWallPopup();
};
