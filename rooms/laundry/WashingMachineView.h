#pragma once

#include <functional>
#include <memory>
#include <string>

#include "toolkit/StandardTasks.h"
#include "toolkit/TimerArmedRoom.h"

// Level 9: four cleaning tools sliding in from the left, then a whole wash: the clothes
// from the basket into the machine, powder, the wash itself, the clean clothes back into
// the basket and out onto the line. The last level: its next-level button goes back to
// the level selection.
class WashingMachineView : public TimerArmedRoom, public standard::DustingRunIds {
  public:
    // After the dusting run's tools.
    enum Item {
        Machine = kRunItems,
        Door,
        StartButton,
        PowderBox,
        WashAnimation,
        Powder,
        Basket,
        BasketFront,
    };
    // After the dusting run's dirt.
    enum Group {
        MachineClothes = kRunGroups,
        BasketClothes,
        LineSpots,
        Pegs,
    };

    // The steps that are the laundry's own.
    static constexpr int kLoadStep = 6;
    static constexpr int kPowderStep = 9;
    static constexpr int kStartStep = 11;
    static constexpr int kStopStep = 12;
    static constexpr int kUnloadStep = 14;
    static constexpr int kHangStep = 16;
    static constexpr int kClothes = 6;
    static constexpr int kWashFrames = 41;
    static constexpr float kWashFrameTime = 0.1f;
    static constexpr float kWashTime = kWashFrames * kWashFrameTime;

    static constexpr RoomSetup kSetup = timerArmedSetup({.level = 9,
                                                         .next = {.level = 10, .firstPage = true},
                                                         .background = "WV_Bg.jpg",
                                                         .btnShift = 120});

    WashingMachineView();
    static std::unique_ptr<engine::Scene> createScene();

    int clothIndex = 0;  // number (from 1) of the cloth in the hand

  protected:
    void buildLayout() override;

  private:
    static const OwnTask kOwnTasks[];

    void buildMachine();
    void buildBasket();

    // The wash: what the start button sets going and what stopping it shows.
    void startWash(int step);
    void stopWash(int step);

    // Cloth k (from 1) of a group, or null.
    engine::Sprite* cloth(Group clothes, int k) const;
    // The number of the lowest visible cloth of a group; 0 when none is left.
    int lowestVisible(Group clothes) const;
    // What the finger takes is marked used and hidden; pieceCarrier shows it instead.
    void takeIntoHand(int index, engine::Sprite* armed, engine::Sprite* taken,
                      const std::string& picture, engine::Vec2 p);
    // pieceCarrier flies to a point of the layer, parks and then runs `then`.
    void flyCarrier(engine::Vec2 to, std::function<void()> then);
    // Let go outside its drop zone: back to where it was taken from, which shows again.
    void returnToPlace(int index, engine::Sprite* home);

    void armMachineClothes(int index);
    void hintUnload(int index);
    void hintHang(int index);
    void returnBasketCloth(int index);
    void returnPowder(int index);
    void returnMachineCloth(int index);
    void unhangCloth(int index);
    bool pickBasketCloth(int index, engine::Vec2 p);
    bool pickMachineCloth(int index, engine::Vec2 p);
    bool pickHangingCloth(int index, engine::Vec2 p);
    bool pickPowder(int index, engine::Vec2 p);
    void dropIntoMachine(int index, engine::Vec2 p);
    void dropIntoBasket(int index, engine::Vec2 p);
    void dropOnLine(int index, engine::Vec2 p);
    void pourPowder(int index, engine::Vec2 p);
    void countCloth(const TaskRow& r);
    void clothLoaded(int index);
    void clothUnloaded(int index);
    void clothHung();
};
