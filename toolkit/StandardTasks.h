#pragma once

#include <array>
#include <cstddef>

#include "toolkit/ToolPanelRoom.h"

// The cleaning tasks the tool-panel rooms share. A room's table names them with its own
// tool and group: `kSweepLeaves.on(Gym::Broom, Gym::Leaves)`.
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
                               .hint = HintKind::ToolToFirstVisible,
                               .toolPicture = "BathRoom_Broom.png",
                               .toolZ = kToolZ};
constexpr TaskRow kScrubWall{.rest = kHigh,
                             .toolOffset = {25, -50},
                             .probeOffset = {20, -125},
                             .sound = kBroomSound,
                             .finish = kHigh,
                             .hint = HintKind::ToolToFirstVisible,
                             .toolPicture = "BathRoom_WallBrush.png",
                             .toolZ = kToolZ};
// The bin comes next: tapTarget moves over it.
constexpr TaskRow kBrushDust{.rest = kRest,
                             .toolOffset = {0, 25},
                             .probeOffset = {0, 50},
                             .sound = kBroomSound,
                             .finish = kHigh,
                             .hint = HintKind::ToolToFirstVisible,
                             .tapTargetAfter = kOverTheBin,
                             .toolPicture = "BathRoom_BrushU.png",
                             .toolZ = kToolZ};
constexpr TaskRow kGarbageIntoBin{.kind = TaskKind::Carry,
                                  .rest = kRest,
                                  .finish = {1035, 190},
                                  .hint = HintKind::ItemToTool,
                                  .pickPicture = "BathRoom_DustUse2.png",
                                  .restPicture = "BathRoom_DustUse1.png",
                                  .toolPicture = "BathRoom_DustUse1.png",
                                  .toolZ = kBinZ};
constexpr TaskRow kRemoveNets{.rest = kRest,
                              .toolOffset = {-30, 60},
                              .probeOffset = {-45, 85},
                              .sound = kBroomSound,
                              .finish = kHigh,
                              .hint = HintKind::ToolToFirstVisible,
                              .toolPicture = "BathRoom_NetRemover.png",
                              .toolZ = kToolZ};
// Sprays the room on the first contact with its trigger (`triggeredBy`); the room runs it.
constexpr TaskRow kSprayRoom{.kind = TaskKind::Contact,
                             .rest = kRest,
                             .probeOffset = {-25, 50},
                             .finish = kRest,
                             .hint = HintKind::ToolToTrigger,
                             .toolPicture = "BathRoom_SpayUse.png",
                             .toolZ = kToolZ};
constexpr TaskRow kRubWithTowel{.rest = kRest,
                                .sound = "BathRoom_TowelRubSnd.mp3",
                                .finish = kHigh,
                                .hint = HintKind::ToolToFirstVisible,
                                .toolPicture = "BathRoom_Towel.png",
                                .toolZ = kToolZ};
constexpr TaskRow kMopFloor{.rest = kRest,
                            .toolOffset = {-50, -100},
                            .probeOffset = {-50, -200},
                            .sound = kMopSound,
                            .finish = kHigh,
                            .hint = HintKind::ToolToFirstVisible,
                            .toolPicture = "BathRoom_Wiper.png",
                            .toolZ = kToolZ};

// The ids of the cleaning run the gym, the bathroom and the kitchen open with. Such a room
// takes them over; its own tasks, tools and groups number on from kRunTasks, kRunTools and
// kRunGroups. The order the groups are made in is the room's dirt table's, not this one.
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
    enum RunTool {
        Broom,
        WallBrush,
        UprightBrush,
        Dustbin,
        NetRemover,
        SprayCan,
        Towel,
        kRunTools
    };
    enum RunGroup { Leaves, WallStains, DustSpots, Garbage, SpiderNets, TowelStains, kRunGroups };
};

// The cleaning run's rows, then the room's own. The spray starts at target `sprayTrigger` of
// the towel's stains.
template <size_t N>
constexpr std::array<TaskRow, CleaningRunIds::kRunTasks + N> afterCleaningRun(
    int sprayTrigger, const TaskRow (&own)[N]) {
    using Id = CleaningRunIds;
    std::array<TaskRow, Id::kRunTasks + N> rows{
        kSweepLeaves.on(Id::Broom, Id::Leaves),
        kScrubWall.on(Id::WallBrush, Id::WallStains),
        kBrushDust.on(Id::UprightBrush, Id::DustSpots),
        kGarbageIntoBin.on(Id::Dustbin, Id::Garbage),
        kRemoveNets.on(Id::NetRemover, Id::SpiderNets),
        kSprayRoom.on(Id::SprayCan, Id::TowelStains).triggeredBy(sprayTrigger),
        kRubWithTowel.on(Id::Towel, Id::TowelStains),
    };
    for (size_t k = 0; k < N; ++k) rows[Id::kRunTasks + k] = own[k];
    return rows;
}

}  // namespace standard
