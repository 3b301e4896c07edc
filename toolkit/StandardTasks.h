#pragma once

#include <array>
#include <cstddef>

#include "toolkit/Placement.h"
#include "toolkit/TaskRow.h"

// The cleaning tasks the rooms of a family share: the tool-panel rooms' cleaning run, and the
// dusting run of the hall and the laundry.
//
// The tool-panel rooms' cleaning tasks. A room's table names them with its own
// item and group: `kSweepLeaves.on(Gym::Broom, Gym::Leaves)`.
namespace standard {

constexpr const char* kBroomSound = "BathRoom_BroomSnd.mp3";
constexpr const char* kMopSound = "BathRoom_MopSnd.mp3";
// The tools' places at the right edge.
constexpr engine::Vec2 kRest{1040, 150};
constexpr engine::Vec2 kHigh{1040, 200};
constexpr engine::Vec2 kOverTheBin{1035, 195};
constexpr int kToolZ = 5;
constexpr int kBinZ = 1;  // the bin stays below the rubbish dropped into it

constexpr TaskRow kSweepLeaves{.rest = kRest,
                               .toolOffset = {0, -75},
                               .probeOffset = {0, -150},
                               .sound = kBroomSound,
                               .finish = kRest,
                               .itemPicture = "BathRoom_Broom.png",
                               .itemZ = kToolZ,
                               .hint = Hint::ItemToFirstTarget};
constexpr TaskRow kScrubWall{.rest = kHigh,
                             .toolOffset = {25, -50},
                             .probeOffset = {20, -125},
                             .sound = kBroomSound,
                             .finish = kHigh,
                             .itemPicture = "BathRoom_WallBrush.png",
                             .itemZ = kToolZ,
                             .hint = Hint::ItemToFirstTarget};
// The bin comes next: tapTarget moves over it.
constexpr TaskRow kBrushDust{.rest = kRest,
                             .toolOffset = {0, 25},
                             .probeOffset = {0, 50},
                             .sound = kBroomSound,
                             .finish = kHigh,
                             .tapTargetAfter = kOverTheBin,
                             .itemPicture = "BathRoom_BrushU.png",
                             .itemZ = kToolZ,
                             .hint = Hint::ItemToFirstTarget};
constexpr TaskRow kGarbageIntoBin{.kind = TaskKind::Carry,
                                  .rest = kRest,
                                  .heldPicture = "BathRoom_DustUse2.png",
                                  .restPicture = "BathRoom_DustUse1.png",
                                  .finish = {1035, 190},
                                  .itemPicture = "BathRoom_DustUse1.png",
                                  .itemZ = kBinZ,
                                  .hint = Hint::TargetToItem};
constexpr TaskRow kRemoveNets{.rest = kRest,
                              .toolOffset = {-30, 60},
                              .probeOffset = {-45, 85},
                              .sound = kBroomSound,
                              .finish = kHigh,
                              .itemPicture = "BathRoom_NetRemover.png",
                              .itemZ = kToolZ,
                              .hint = Hint::ItemToFirstTarget};
// Sprays the room on the first contact with its trigger (`triggeredBy`); the room runs it.
constexpr TaskRow kSprayRoom{.kind = TaskKind::Contact,
                             .rest = kRest,
                             .probeOffset = {-25, 50},
                             .finish = kRest,
                             .itemPicture = "BathRoom_SpayUse.png",
                             .itemZ = kToolZ,
                             .hint = Hint::ItemToTrigger};
constexpr TaskRow kRubWithTowel{.rest = kRest,
                                .sound = "BathRoom_TowelRubSnd.mp3",
                                .finish = kHigh,
                                .itemPicture = "BathRoom_Towel.png",
                                .itemZ = kToolZ,
                                .hint = Hint::ItemToFirstTarget};
constexpr TaskRow kMopFloor{.rest = kRest,
                            .toolOffset = {-50, -100},
                            .probeOffset = {-50, -200},
                            .sound = kMopSound,
                            .finish = kHigh,
                            .itemPicture = "BathRoom_Wiper.png",
                            .itemZ = kToolZ,
                            .hint = Hint::ItemToFirstTarget};

// A tap where tapTarget lies, the hand pulsing on it; the room's own member does the rest
// (a repair room's fixByTaps sets its things right one tap at a time).
constexpr TaskRow kTapOnTapTarget{.kind = TaskKind::Tap, .hint = Hint::PulseOnTapTarget};
// A repair room's close-up, opened with a tap on tapTarget, and its pieces put into their
// slots (the room's PuzzleRow names both tasks).
constexpr TaskRow kOpenCloseUp{.kind = TaskKind::OpenPopup, .hint = Hint::PulseOnTapTarget};
constexpr TaskRow kMendInCloseUp{.kind = TaskKind::Repair, .hint = Hint::PieceToSlot};

// The numbers of the cleaning run the gym, the bathroom and the kitchen open with. Such a
// room takes them over; its own tasks, items and groups number on from kRunTasks, kRunItems
// and kRunGroups. The order the groups are made in is the room's dirt table's, not this one.
struct CleaningRunIds {
    enum RunTask {
        SweepLeaves,
        ScrubWall,
        BrushDust,
        GarbageIntoBin,
        RemoveNets,
        SprayRoom,
        RubWithTowel,
        kRunTasks
    };
    enum RunItem {
        Broom,
        WallBrush,
        UprightBrush,
        Dustbin,
        NetRemover,
        SprayCan,
        Towel,
        kRunItems
    };
    enum RunGroup { Leaves, WallStains, DustSpots, Garbage, SpiderNets, TowelStains, kRunGroups };
};

// Where the room's cleaning run differs: the target of the towel's stains whose contact
// starts the spray.
struct CleaningRun {
    int sprayTrigger;
};

// The cleaning run's rows, then the room's own.
template <size_t N>
constexpr std::array<TaskRow, CleaningRunIds::kRunTasks + N> afterCleaningRun(
    CleaningRun run, const TaskRow (&own)[N]) {
    using Id = CleaningRunIds;
    std::array<TaskRow, Id::kRunTasks + N> rows{
        kSweepLeaves.on(Id::Broom, Id::Leaves),
        kScrubWall.on(Id::WallBrush, Id::WallStains),
        kBrushDust.on(Id::UprightBrush, Id::DustSpots),
        kGarbageIntoBin.on(Id::Dustbin, Id::Garbage),
        kRemoveNets.on(Id::NetRemover, Id::SpiderNets),
        kSprayRoom.on(Id::SprayCan, Id::TowelStains).triggeredBy(run.sprayTrigger),
        kRubWithTowel.on(Id::Towel, Id::TowelStains),
    };
    for (size_t k = 0; k < N; ++k) rows[Id::kRunTasks + k] = own[k];
    return rows;
}

// The dusting run the hall and the laundry open with: four tools from the left, one after
// the other, each over its own dirt. Such a room takes its numbers over; its own items and
// groups number on from kRunItems and kRunGroups, its own steps from kRunSteps + 1.
struct DustingRunIds {
    enum RunItem { CobwebTool, DustTool, StainTool, WaterTool, kRunItems };
    enum RunGroup { Cobwebs, DustPatches, Stains, WaterSpots, kRunGroups };
    static constexpr int kRunSteps = 4;
};

constexpr const char* kTowelSound = "HV_TowelSnd.mp3";
// The dusting tools rest at the left edge and wait 500 further left; the first one slides
// in at once, each next one as the last leaves.
constexpr engine::Vec2 kLeftRest{-72, 102};
constexpr engine::Vec2 kWaterToolRest{-62, 120};
inline constexpr ItemPlacement kDustingTools[] = {
    {DustingRunIds::CobwebTool, {"Spider_Tool.png", {-572, 102}}},
    {DustingRunIds::DustTool, {"CleanView_UseTool3.png", {-572, 102}}},
    {DustingRunIds::StainTool, {"CleanView_UseTool4.png", {-572, 102}}},
    {DustingRunIds::WaterTool, {"CleanView_UseTool5.png", {-562, 120}}},
};

constexpr TaskRow kClearCobwebs{.rest = kLeftRest,
                                .toolOffset = {-19, 43},
                                .probeOffset = {-29, 81},
                                .sound = kTowelSound,
                                .rearmAfter = 1.5f,
                                .hint = Hint::ItemToFirstTarget};
constexpr TaskRow kWipeDust{.rest = kLeftRest,
                            .toolOffset = {-5, 43},
                            .probeOffset = {2, 100},
                            .sound = kTowelSound,
                            .rearmAfter = 1.5f,
                            .hint = Hint::ItemToFirstTarget};
constexpr TaskRow kWipeStains{
    .rest = kLeftRest, .sound = kTowelSound, .rearmAfter = 1.5f, .hint = Hint::ItemToFirstTarget};
constexpr TaskRow kDryWaterSpots{.rest = kWaterToolRest,
                                 .toolOffset = {-51, -93},
                                 .probeOffset = {-52, -205},
                                 .sound = kTowelSound,
                                 .rearmAfter = 1.5f,
                                 .hint = Hint::ItemToFirstTarget};

// Where the room's dusting run differs: what slides in after the water tool, and the wait
// from its last spot to the next hint.
struct DustingRun {
    int thenTool = TaskRow::kNone;
    float lastRearm = 1.5f;
};

// The dusting run's steps 1 to 4, then the room's own.
template <size_t N>
constexpr std::array<TaskRow, DustingRunIds::kRunSteps + N> afterDustingRun(
    DustingRun run, const TaskRow (&own)[N]) {
    using Id = DustingRunIds;
    TaskRow water = kDryWaterSpots.on(Id::WaterTool, Id::WaterSpots).asStep(4, run.thenTool);
    water.rearmAfter = run.lastRearm;
    std::array<TaskRow, Id::kRunSteps + N> rows{
        kClearCobwebs.on(Id::CobwebTool, Id::Cobwebs).asStep(1, Id::DustTool),
        kWipeDust.on(Id::DustTool, Id::DustPatches).asStep(2, Id::StainTool),
        kWipeStains.on(Id::StainTool, Id::Stains).asStep(3, Id::WaterTool),
        water,
    };
    for (size_t k = 0; k < N; ++k) rows[Id::kRunSteps + k] = own[k];
    return rows;
}

}  // namespace standard
