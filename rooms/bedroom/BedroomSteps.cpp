#include <optional>

#include "rooms/bedroom/BedroomView.h"
#include "toolkit/StandardTasks.h"

using namespace engine;

namespace {

// A cleaning step: the tool's own picture rubs its dirt away.
struct Cleaning {
    int step;
    BedroomView::Item tool;
    BedroomView::Group dirt;
    Vec2 toolOffset;
    int nextTool = TaskRow::kNone;
    float rearmAfter = 1.5f;
};
TaskRow cleaning(const Cleaning& c, Vec2 rest) {
    return {.step = c.step,
            .item = c.tool,
            .targets = c.dirt,
            .rest = rest,
            .toolOffset = c.toolOffset,
            .itemIsProbe = true,
            .sound = standard::kTowelSound,
            .nextTool = c.nextTool,
            .next = c.step + 1,
            .rearmAfter = c.rearmAfter,
            .hint = Hint::ItemToFirstTarget};
}

// A tap that sets a thing right and locks the room until the next hint.
TaskRow tapping(int step, BedroomView::Item thing, const char* tidy) {
    return {.step = step,
            .kind = TaskKind::Tap,
            .item = thing,
            .tappedPicture = tidy,
            .tapLocks = true,
            .next = step + 1,
            .rearmAfter = 0.6f,
            .hint = Hint::PulseOnItem};
}

// A thing put away on the drop zone (tapTarget, moved to `zone`) and left standing where it
// lands. The hand points at the zone, or at `aim` when given.
struct PutAway {
    int step;
    BedroomView::Item thing;
    const char* held = nullptr;  // its picture while carried
    const char* home = nullptr;  // and the one it gets back when let go
    Vec2 rest;
    Vec2 landAt;
    Vec2 zone;
    int next;
    std::optional<Vec2> aim{};
};
TaskRow puttingAway(const PutAway& p) {
    return {.step = p.step,
            .kind = TaskKind::Place,
            .item = p.thing,
            .onto = TaskRow::kTapTarget,
            .rest = p.rest,
            .itemIsProbe = true,
            .heldPicture = p.held,
            .restPicture = p.home,
            .landAt = p.landAt,
            .parksOnLanding = false,
            .next = p.next,
            .rearmAfter = 0.7f,
            .hint = p.aim ? Hint::ItemToPoint : Hint::ItemToTapTarget,
            .hintAt = p.aim.value_or(Vec2{}),
            .tapTargetAt = p.zone};
}

}  // namespace

std::vector<TaskRow> BedroomView::mainSteps(int s) {
    const auto fs = static_cast<float>(s);
    const Vec2 rest = toolRestFor(s);
    std::vector<TaskRow> rows = {
        {.step = kGarbageStep,
         .kind = TaskKind::Own,
         .item = Dustbin,
         .targets = Garbage,
         .rest = rest,
         .nextTool = CobwebTool,
         .next = 2,
         .rearmAfter = 1.5f},
        cleaning({.step = 2,
                  .tool = CobwebTool,
                  .dirt = Cobwebs,
                  .toolOffset = {-19, 43},
                  .nextTool = DustTool},
                 rest),
        cleaning({.step = 3,
                  .tool = DustTool,
                  .dirt = DustPatches,
                  .toolOffset = {-5, 43},
                  .nextTool = StainTool},
                 rest),
        cleaning({.step = 4, .tool = StainTool, .dirt = Stains, .nextTool = WaterTool}, rest),
        cleaning({.step = 5,
                  .tool = WaterTool,
                  .dirt = WaterSpots,
                  .toolOffset = {-51, -93},
                  .nextTool = LeafTool},
                 rest),
        cleaning({.step = 6,
                  .tool = LeafTool,
                  .dirt = Leaves,
                  .toolOffset = {-14, -89},
                  .rearmAfter = 1.0f},
                 rest),
        tapping(7, Cookies, "BedRoom_Cookies1.png"),
        tapping(8, Frame1, "BedRoom_Frame1_1.png"),
        tapping(9, Frame2, "BedRoom_Frame2_1.png"),
        {.step = 10,
         .kind = TaskKind::Place,
         .item = Phone,
         .onto = Cover,
         .rest = {554, 288},
         .itemIsProbe = true,
         .placedPicture = "BedRoom_Covr2.png",
         .next = 11,
         .rearmAfter = 0.7f,
         .hint = Hint::ItemToOnto},
        // Carried with its wings folded, and it keeps them so if let go.
        {.step = 11,
         .kind = TaskKind::Place,
         .item = Butterfly,
         .onto = WallButterfly,
         .rest = {604, 288},
         .itemIsProbe = true,
         .heldPicture = "ButterFly_Use.png",
         .landAt = Vec2{496, 678},
         .parksOnLanding = false,
         .next = 12,
         .rearmAfter = 0.7f,
         .hint = Hint::ItemToPoint,
         .hintAt = {494, 678}},
    };
    // The book, the clock and the robot go on the board by the right window; the hand aims a
    // little below the zone's middle.
    const Vec2 shelf{882 + fs, 492};
    const Vec2 aim{887 + fs, 472};
    const PutAway putAways[] = {
        {.step = 12,
         .thing = Book,
         .rest = {106 - fs, 355},
         .landAt = shelf,
         .zone = shelf,
         .next = 13,
         .aim = aim},
        {.step = 13,
         .thing = Clock,
         .held = "Clock_Use.png",
         .home = "Clock_Tool.png",
         .rest = {533, 156},
         .landAt = {821 + fs, 510},
         .zone = shelf,
         .next = 14,
         .aim = aim},
        {.step = 14,
         .thing = Toy3,
         .held = "Toy3_Use.png",
         .home = "Toy3_Tool.png",
         .rest = {650, 183},
         .landAt = {902 + fs, 480},
         .zone = shelf,
         .next = 15,
         .aim = aim},
        {.step = 15,
         .thing = Lamp,
         .held = "Lamp_Use.png",
         .home = "Lamp_Tool.png",
         .rest = {844 + fs, 248},
         .landAt = {735 + fs, 460},
         .zone = {737 + fs, 428},
         .next = 16},
        {.step = 16,
         .thing = Lamp2,
         .held = "Lamp2_Use.png",
         .home = "Lamp2_Tool.png",
         .rest = {341, 162},
         .landAt = {45 - fs, 381},
         .zone = {32 - fs, 318},
         .next = 17},
        {.step = 17,
         .thing = Toy2,
         .held = "Toy2_Use.png",
         .home = "Toy2_Tool.png",
         .rest = {678 + fs, 263},
         .landAt = {934 + fs, 180},
         .zone = {925 + fs, 163},
         .next = 18},
        {.step = 18,
         .thing = Toy,
         .held = "Toy_Use.png",
         .home = "Toy_Tool.png",
         .rest = {567, 80},
         .landAt = {854 + fs, 190},
         .zone = {925 + fs, 163},
         .next = kBlanketStep},
    };
    for (const PutAway& p : putAways) rows.push_back(puttingAway(p));
    // Armed at 251 and tapped through tapTarget lying on it, not through its own box.
    rows.push_back({.step = kBlanketStep,
                    .kind = TaskKind::Own,
                    .item = Blanket,
                    .armedAt = kBlanketArmed,
                    .next = 19,
                    .rearmAfter = 0.75f,
                    .hint = Hint::PulseOnTapTarget,
                    .tapTargetAt = Vec2{400, 280}});
    addRepairSteps(rows, s);
    return rows;
}
