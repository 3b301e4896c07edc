#include "rooms/gym/Gym.h"

#include "frame/Router.h"
#include "toolkit/SpriteHelper.h"
#include "toolkit/StandardTasks.h"

using namespace engine;
using namespace standard;

namespace {

// Scenery, in creation order.
constexpr Placement kGymScenery[] = {
    {"Gym_BagTable.png", {302, 326}},  {"Gym_Light.png", {512, 725}},
    {"Gym_Cycle2.png", {148, 347}},    {"Gym_Cycle1.png", {16, 251}},
    {"Gym_Ball1.png", {1003, 299}},    {"Gym_Ball2.png", {5, 62}},
    {"Gym_Dumble.png", {955, 79}},     {"Gym_Dumble2.png", {1097, 310}},
    {"Gym_TreadMill.png", {611, 240}},
};

// Tear k here is the same tear as entry k of the close-up's tears and patches, since applyGlue
// uses one index for all three. Keep the order when moving them.
constexpr Vec2 kBeltTearsAt[] = {{511, 195}, {723, 138}};

constexpr Placement kLeaves[] = {
    {"BathRoom_Leaf.png", {235, 116}},
    {"BathRoom_Leaf.png", {926, 216}},
    {"BathRoom_Leaf.png", {618, 159}},
};
constexpr Placement kWallStains[] = {
    {"BathRoom_WallDust.png", {67, 226}},
    {"BathRoom_WallDust.png", {821, 194}},
    {"BathRoom_WDust1.png", {550, 147}},
    {"BathRoom_WDust2.png", {496, 628}},
};
constexpr Placement kDustSpots[] = {
    {"BathRoom_BathDust.png", {376, 452}}, {"BathRoom_Dust1.png", {21, 497}},
    {"BathRoom_Dust2.png", {880, 615}},    {"BathRoom_Dust3.png", {164, 655}},
    {"BathRoom_Dust4.png", {345, 660}},    {"BathRoom_Dust5.png", {566, 360}},
    {"BathRoom_Dust6.png", {872, 442}},
};
// The first item lies left of the design area: the layer's 0.8 squeeze shows it.
constexpr Placement kGarbage[] = {
    {"Kitchen_Garbage0.png", {-56, 334}}, {"Kitchen_Garbage1.png", {365, 177}},
    {"Kitchen_Garbage2.png", {177, 212}}, {"Kitchen_Garbage3.png", {121, 68}},
    {"Kitchen_Garbage4.png", {848, 283}}, {"Kitchen_Garbage5.png", {913, 147}},
    {"Kitchen_Garbage6.png", {363, 52}},  {"Kitchen_Garbage7.png", {229, 136}},
    {"Kitchen_Garbage8.png", {695, 181}}, {"Kitchen_Garbage9.png", {515, 212}},
};
constexpr Placement kSpiderNets[] = {
    {"BathRoom_SpiderNet.png", {99, 712}},
    {"BathRoom_SpiderNet.png", {954, 703}},
    {"BathRoom_SpiderNet.png", {1084, 388}},
};
// The one at (577, 591) is also the spray's trigger; the towel wipes them all.
constexpr Placement kTowelStains[] = {
    {"Gym_WallDust1.png", {1023, 587}},      {"Gym_WallDust2.png", {418, 553}},
    {"Gym_WallDust3.png", {1014, 638}},      {"Gym_WallDust4.png", {577, 591}},
    {"BathRoom_TowelDust5.png", {312, 487}}, {"BathRoom_TowelDust6.png", {518, 89}},
};
constexpr Placement kFloorMarks[] = {
    {"Gym_WipeDust1.png", {938, 218}},      {"Gym_WipeDust2.png", {118, 42}},
    {"BathRoom_WiperDust6.png", {290, 77}}, {"Gym_WipeDust4.png", {80, 178}},
    {"Gym_WipeDust5.png", {319, 238}},      {"Gym_WipeDust6.png", {218, 180}},
};

// The dirt's groups in creation order.
constexpr GroupPlacements kDirt[] = {
    {Gym::Leaves, kLeaves},         {Gym::WallStains, kWallStains},
    {Gym::DustSpots, kDustSpots},   {Gym::Garbage, kGarbage},
    {Gym::SpiderNets, kSpiderNets}, {Gym::TowelStains, kTowelStains},
    {Gym::FloorMarks, kFloorMarks},
};
// Ties the table to Gym::Group at compile time: a new group needs both an enum entry and a row
// above.
static_assert(eachGroupOnce(kDirt, Gym::kGroupCount));

// GymRepair.cpp has its own kTrayAt with the same value and slides the tray, tube and brush there.
// The rests in the rows below must match it, so change both together.
constexpr Vec2 kTrayAt{1070, 384};

// After the cleaning run.
constexpr TaskRow kAfterTheRun[] = {
    // Back over the treadmill's belt.
    kMopFloor.on(Gym::Wiper, Gym::FloorMarks).thenTapTargetAt(Gym::kSetup.tapTargetAt),
    kTapOnTapTarget,
    {.kind = TaskKind::Contact,
     .item = Gym::GlueTube,
     .rest = kTrayAt,
     .toolOffset = {-50, -15},
     .probeOffset = {-100, -50},
     .heldPicture = "Gym_GlueU.png",
     .restPicture = "Gym_GlueP.png",
     .hint = Hint::RestToTapTarget},
    {.kind = TaskKind::Own,
     .item = Gym::PaintBrush,
     .rest = kTrayAt,
     .toolOffset = {-10, 50},
     .probeOffset = {-15, 100},
     .sound = kMopSound,
     .hint = Hint::RestToTapTarget},
};
constexpr auto kGymTasks = afterCleaningRun({.sprayTrigger = 3}, kAfterTheRun);
static_assert(std::size(kGymTasks) == Gym::kTaskCount && Gym::rowsAreWhole(kGymTasks));

// The spray can's run: three puffs at these spots, then home.
constexpr Vec2 kSprayStops[] = {{605, 630}, {1087, 648}, {376, 309}};
constexpr SprayRun kSpray{.stops = kSprayStops, .burstAt = {311, 297}};

}  // namespace

const OwnTask Gym::kOwnTasks[] = {
    {.task = SprayWall, .touched = &Gym::sprayWall},
    {.task = TapTreadmill, .tapped = &Gym::openCloseUp},
    {.task = GlueTears, .touched = &Gym::runGlue},
    {.task = PaintPatches, .move = &Gym::applyPaintMove},
};

Gym::Gym() : ToolPanelRoom(kSetup, kGymTasks, kOwnTasks) {}

std::unique_ptr<Scene> Gym::createScene() {
    return makeScene<Gym>();
}

void Gym::buildLayout() {
    buildPlacements(kGymScenery);
    for (size_t k = 0; k < beltTears.size(); ++k)
        beltTears[k] = SH.GetSprite(this, 1, "Gym_Cut1.png", kBeltTearsAt[k]);
    addGroups(kDirt);
    addRowItems();
    buildCloseUp();
}

void Gym::sprayWall(int task) {
    runSpray(task, kSpray);
}
