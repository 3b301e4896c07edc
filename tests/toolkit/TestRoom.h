#pragma once

// A small tool-panel room made of rows, to drive the shared rules: a brush over three
// spots (two of them overlapping), two overlapping pieces of rubbish for the bin, and a
// tap, the room's own, that ends the level.

#include "frame/Router.h"
#include "toolkit/ToolPanelRoom.h"

namespace toolkit_test {

enum Item { Brush, Bin };
enum Group { Spots, Junk };
// Must keep the order of the rows in kTasks, since these values index the per-task flags.
enum Task { Sweep, Carry, Tap };

inline constexpr engine::Vec2 kBrushRest{1040, 150};
inline constexpr engine::Vec2 kBrushFinish{1040, 200};
inline constexpr engine::Vec2 kBinRest{1040, 150};
inline constexpr engine::Vec2 kDropZone{1035, 195};
// The probe hangs 150 below the finger, so to clean a spot at y 300 the finger must be at y 450.
inline constexpr engine::Vec2 kProbeBelow{0, -150};

inline constexpr TaskRow kTasks[] = {
    {.kind = TaskKind::Clean,
     .item = Brush,
     .targets = Spots,
     .rest = kBrushRest,
     .toolOffset = {0, -75},
     .probeOffset = kProbeBelow,
     .sound = "BathRoom_BroomSnd.mp3",
     .finish = kBrushFinish,
     .tapTargetAfter = kDropZone,
     .hint = Hint::ItemToFirstTarget},
    {.kind = TaskKind::Carry,
     .item = Bin,
     .targets = Junk,
     .rest = kBinRest,
     .heldPicture = "BathRoom_DustUse2.png",
     .restPicture = "BathRoom_DustUse1.png",
     .finish = {1035, 190},
     .hint = Hint::TargetToItem},
    {.kind = TaskKind::Tap, .hint = Hint::PulseOnTapTarget},
};

inline constexpr Placement kSpots[] = {
    {"BathRoom_Leaf.png", {300, 300}},
    {"BathRoom_Leaf.png", {320, 300}},
    {"BathRoom_Leaf.png", {700, 400}},
};
inline constexpr Placement kJunk[] = {
    {"Kitchen_Garbage0.png", {500, 500}},
    {"Kitchen_Garbage1.png", {520, 500}},
};

class TestRoom : public ToolPanelRoom {
  public:
    explicit TestRoom(int level = 2);
    static std::unique_ptr<engine::Scene> createScene() { return makeScene<TestRoom>(); }

    int taps = 0;

  protected:
    void buildLayout() override {
        addGroup(Spots, kSpots);
        addGroup(Junk, kJunk);
        addItem(Brush, {"BathRoom_Broom.png", kParking, 1, 5});
        addItem(Bin, {"BathRoom_DustUse1.png", kParking, 1, 1});
    }

  private:
    // The tap is the room's own: it ends the level.
    void tapped(int task) {
        ++taps;
        taskDone[static_cast<size_t>(task)] = true;
        runLevelComplete();
    }
    static const OwnTask kOwnTasks[];
};

inline const OwnTask TestRoom::kOwnTasks[] = {{.task = Tap, .tapped = &TestRoom::tapped}};

inline TestRoom::TestRoom(int level)
    : ToolPanelRoom({.level = level,
                     .next = {.level = 10, .firstPage = true},
                     .background = "Gym_BG.png",
                     .tapTargetAt = {619, 166}},
                    kTasks, kOwnTasks) {}

}  // namespace toolkit_test
