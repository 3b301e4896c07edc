#pragma once

// A small timer-armed room made of rows, to drive the family's shared rules: a sponge over
// two overlapping smudges, a vase put on a shelf, a lamp tapped by the room's own member,
// and the wall close-up, which ends the level. The steps are numbered out of the table's
// order: they find one another by number.

#include "frame/Router.h"
#include "toolkit/SpriteHelper.h"
#include "toolkit/TimerArmedRoom.h"

namespace toolkit_test {

enum ArmedItem { Sponge, Vase, Shelf, Lamp, Crack };
enum ArmedGroup { Smudges };
enum ArmedPopup { WallRepair };
enum ArmedStep { Wipe = 4, PutVase = 2, TapLamp = 9, OpenWall = 6, MendWall = 7 };

inline constexpr engine::Vec2 kSpongeRest{100, 120};
inline constexpr engine::Vec2 kProbeAbove{0, 100};
inline constexpr engine::Vec2 kVaseHome{500, 200};
inline constexpr engine::Vec2 kOnTheShelf{800, 520};
inline constexpr engine::Vec2 kOverTheCrack{600, 560};

inline constexpr TaskRow kArmedSteps[] = {
    {.step = Wipe,
     .item = Sponge,
     .targets = Smudges,
     .rest = kSpongeRest,
     .probeOffset = kProbeAbove,
     .sound = "HV_TowelSnd.mp3",
     .next = PutVase,
     .rearmAfter = 1.5f,
     .hint = Hint::ItemToFirstTarget},
    {.step = PutVase,
     .kind = TaskKind::Place,
     .item = Vase,
     .onto = Shelf,
     .rest = kVaseHome,
     .itemIsProbe = true,
     .landAt = kOnTheShelf,
     .parksOnLanding = false,
     .next = TapLamp,
     .rearmAfter = 0.7f,
     .hint = Hint::ItemToOnto},
    {.step = TapLamp,
     .kind = TaskKind::Own,
     .item = Lamp,
     .tappedPicture = "Lamp_Use.png",
     .next = OpenWall,
     .rearmAfter = 0.5f,
     .hint = Hint::PulseOnItem},
    {.step = OpenWall,
     .kind = TaskKind::OpenPopup,
     .item = TaskRow::kTapTarget,
     .popup = WallRepair,
     .next = MendWall,
     .rearmAfter = 1.0f,
     .hint = Hint::PulseOnTapTarget,
     .tapTargetAt = kOverTheCrack},
    {.step = MendWall, .kind = TaskKind::Repair, .popup = WallRepair, .hint = Hint::PieceToSlot},
};
static_assert(TimerArmedRoom::rowsAreWhole(kArmedSteps));

inline constexpr Placement kSmudges[] = {
    {"Dust1.png", {300, 400}},
    {"Dust2.png", {320, 400}},
};
inline constexpr Placement kWallBackdrop[] = {{"HV_WallBg.jpg", {512, 384}}};

class ArmedRoom : public TimerArmedRoom {
  public:
    // `withLamp` false: the layout leaves out what a step names.
    explicit ArmedRoom(bool withLamp = true);
    static std::unique_ptr<engine::Scene> createScene() { return makeScene<ArmedRoom>(); }

    int lampTaps = 0;

  protected:
    void buildLayout() override {
        addItem(Shelf, {"HV_LampTable.png", {800, 500}});
        addItem(Vase, {"Lamp_Tool.png", kVaseHome});
        if (withLamp_) addItem(Lamp, {"Lamp_Tool.png", {300, 150}});
        addItem(Crack, {"BedRoom_CrackWall.png", kOverTheCrack});
        addGroup(Smudges, kSmudges);
        // Waiting off the left edge, it slides in at once.
        addItem(Sponge, {"Spider_Tool.png", kSpongeRest - engine::Vec2{500, 0}});
        addWallRepair(kWallBackdrop, &item(Crack));
        pieceCarrier = SH.GetSprite(this);
    }

  private:
    bool tapLamp(int index, engine::Vec2 p) {
        if (!isArmed(&item(Lamp), row(index).armedAt, p)) return false;
        ++lampTaps;
        tapItem(index);
        return true;
    }

    static const OwnTask kOwnTasks[];
    bool withLamp_;
};

// The lamp's step is armed like a shared one; its hint is the shared one too.
inline const OwnTask ArmedRoom::kOwnTasks[] = {
    {.task = TapLamp, .arm = &ArmedRoom::armItem, .pick = &ArmedRoom::tapLamp},
};

inline ArmedRoom::ArmedRoom(bool withLamp)
    : TimerArmedRoom(
          timerArmedSetup(
              {.level = 5, .next = {.level = 6}, .background = "HV_Bg.jpg", .btnShift = 100}),
          kArmedSteps, kOwnTasks),
      withLamp_(withLamp) {}

// The same room whose layout never makes the lamp its lamp step names.
class RoomWithoutLamp : public ArmedRoom {
  public:
    RoomWithoutLamp() : ArmedRoom(false) {}
    static std::unique_ptr<engine::Scene> createScene() { return makeScene<RoomWithoutLamp>(); }
};

}  // namespace toolkit_test
