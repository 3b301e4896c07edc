/*
 * Builds the bedroom's list of steps, from picking up the garbage to the last repair. Each row
 * carries its own number and the number of the step that follows, so the level is a chain of
 * numbers. Three helpers fill in what the cleaning, tapping and putting-away rows have in common,
 * and rows that differ are written out in full. The repair steps are appended at the end by
 * addRepairSteps.
 */
#include <optional>

#include "rooms/bedroom/BedroomView.h"

using namespace engine;

namespace {

using B = BedroomView;

// The cleaning steps: the tool's own picture rubs the dirt away.
StepRow cleaning(int step, B::Item tool, B::Group dirt, Vec2 offset, int nextTool, float rearm,
                 Vec2 rest) {
    // The next step is worked out, but the next tool is named by the caller, and the two must
    // agree: cleaning(3, ...) leads to step 4 and passes StainTool, the tool of row 4. The last
    // cleaning row passes kNone, because a tapping step follows.
    return CleanStep{.step = step,
                     .tool = tool,
                     .targets = dirt,
                     .toolOffset = offset,
                     .toolIsProbe = true,
                     .rest = rest,
                     .nextTool = nextTool,
                     .next = step + 1,
                     .rearmAfter = rearm,
                     .hint = StepHint::ToolToFirstLive};
}

StepRow tapping(int step, B::Item thing, const char* tidy) {
    // Fits only items that lead to the following number, as 7, 8 and 9 do.
    return TapStep{.step = step,
                   .item = thing,
                   .tappedPicture = tidy,
                   .locks = true,
                   .next = step + 1,
                   .rearmAfter = 0.6f,
                   .hint = StepHint::TapOnItem};
}

// Put away on the drop zone (tapTarget) and left standing where it lands. The hand points
// at the zone, or at `aim` when given.
StepRow puttingAway(int step, B::Item thing, const char* held, const char* home, Vec2 rest,
                    Vec2 landAt, Vec2 zone, int next, std::optional<Vec2> aim = std::nullopt) {
    // The zone and the resting place are separate: with s = 10 the clock is brought to x = 892 but
    // ends up standing at x = 831. Without `aim` the hint is of the kind that points at the zone,
    // and the zero point in hintAt is only a filler.
    return PlaceStep{.step = step,
                     .item = thing,
                     .itemIsProbe = true,
                     .rest = rest,
                     .onto = StepRow::kTapTarget,
                     .landAt = landAt,
                     .parksOnLanding = false,
                     .heldPicture = held,
                     .homePicture = home,
                     .next = next,
                     .rearmAfter = 0.7f,
                     .hint = aim ? StepHint::ItemToPoint : StepHint::ItemToTapTarget,
                     .hintAt = aim.value_or(Vec2{}),
                     .tapTargetAt = zone};
}

}  // namespace

// `s` shifts positions outward: it is added to x on the right side of the room and subtracted on
// the left. With s = 10 the shelf moves from 882 to 892 and the second lamp's place from 45 to 35.
std::vector<StepRow> BedroomView::mainSteps(int s) {
    // A float copy, because a braced Vec2 does not accept a sum of ints that is known only at run
    // time.
    const auto fs = static_cast<float>(s);
    // One resting place shared by the six cleaning tools.
    const Vec2 rest = toolRestFor(s);
    std::vector<StepRow> rows = {
        own(CleanStep{.step = kGarbageStep,
                      .tool = Dustbin,
                      .targets = Garbage,
                      .rest = rest,
                      .nextTool = CobwebTool,
                      .next = 2,
                      .rearmAfter = 1.5f}),
        cleaning(2, CobwebTool, Cobwebs, {-19, 43}, DustTool, 1.5f, rest),
        cleaning(3, DustTool, DustPatches, {-5, 43}, StainTool, 1.5f, rest),
        cleaning(4, StainTool, Stains, {0, 0}, WaterTool, 1.5f, rest),
        cleaning(5, WaterTool, WaterSpots, {-51, -93}, LeafTool, 1.5f, rest),
        cleaning(6, LeafTool, Leaves, {-14, -89}, StepRow::kNone, 1.0f, rest),
        tapping(7, Cookies, "BedRoom_Cookies1.png"),
        tapping(8, Frame1, "BedRoom_Frame1_1.png"),
        tapping(9, Frame2, "BedRoom_Frame2_1.png"),
        PlaceStep{.step = 10,
                  .item = Phone,
                  .itemIsProbe = true,
                  .rest = {554, 288},
                  .onto = Cover,
                  .placedPicture = "BedRoom_Covr2.png",
                  .next = 11,
                  .rearmAfter = 0.7f,
                  .hint = StepHint::ItemToItem},
        // Carried with its wings folded, and it keeps them so if let go.
        PlaceStep{.step = 11,
                  .item = Butterfly,
                  .itemIsProbe = true,
                  .rest = {604, 288},
                  .onto = WallButterfly,
                  .landAt = Vec2{496, 678},
                  .parksOnLanding = false,
                  .heldPicture = "ButterFly_Use.png",
                  .next = 12,
                  .rearmAfter = 0.7f,
                  .hint = StepHint::ItemToPoint,
                  .hintAt = {494, 678}},
    };
    // The book, the clock and the robot go on the board by the right window; the hand aims a
    // little below the zone's middle.
    const Vec2 shelf{882 + fs, 492};
    const Vec2 aim{887 + fs, 472};
    // The book stands exactly on the zone's point, while the clock and the robot use the same zone
    // but land to its left and right, so the three do not cover each other.
    rows.push_back(puttingAway(12, Book, nullptr, nullptr, {106 - fs, 355}, shelf, shelf, 13, aim));
    rows.push_back(puttingAway(13, Clock, "Clock_Use.png", "Clock_Tool.png", {533, 156},
                               {821 + fs, 510}, shelf, 14, aim));
    rows.push_back(puttingAway(14, Toy3, "Toy3_Use.png", "Toy3_Tool.png", {650, 183},
                               {902 + fs, 480}, shelf, 15, aim));
    // From here on no `aim` is given, so the hand points at the zone itself, which lies below the
    // spot where the item will stand: 428 against 460 for this lamp.
    rows.push_back(puttingAway(15, Lamp, "Lamp_Use.png", "Lamp_Tool.png", {844 + fs, 248},
                               {735 + fs, 460}, {737 + fs, 428}, 16));
    rows.push_back(puttingAway(16, Lamp2, "Lamp2_Use.png", "Lamp2_Tool.png", {341, 162},
                               {45 - fs, 381}, {32 - fs, 318}, 17));
    rows.push_back(puttingAway(17, Toy2, "Toy2_Use.png", "Toy2_Tool.png", {678 + fs, 263},
                               {934 + fs, 180}, {925 + fs, 163}, 18));
    // Shares its zone with the step before but lands 80 further left, beside the other toy. Its
    // next step is given by name, as the blanket's row is not made by a helper.
    rows.push_back(puttingAway(18, Toy, "Toy_Use.png", "Toy_Tool.png", {567, 80}, {854 + fs, 190},
                               {925 + fs, 163}, kBlanketStep));
    // Armed at 251 and tapped through tapTarget lying on it, not through its own box.
    rows.push_back(own(TapStep{.step = kBlanketStep,
                               .item = Blanket,
                               .armedAt = kBlanketArmed,
                               .next = 19,
                               .rearmAfter = 0.75f,
                               .hint = StepHint::TapOnTapTarget,
                               .tapTargetAt = Vec2{400, 280}}));
    // The blanket leads to step 19, which is the first row added here, so the chain would break
    // without this call.
    addRepairSteps(rows, s);
    return rows;
}
