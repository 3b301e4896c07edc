#include "rooms/hall/HallView.h"

#include "frame/Router.h"
#include "toolkit/SpriteHelper.h"
#include "toolkit/StandardTasks.h"

using namespace engine;
using namespace standard;

namespace {

// Scenery, in creation order.
constexpr Placement kHallScenery[] = {
    {"HV_TvTable.png", {408, 455}}, {"HV_LampTable.png", {742, 347}},
    {"HV_Freez.png", {892, 469}},   {"HV_Sofa.png", {-12, 257}},
    {"HV_Carpet.png", {391, 209}},  {"HV_FoodTable.png", {522, 104}},
};

constexpr Vec2 kPhoneHome{517, 467};
constexpr ItemPlacement kHallItems[] = {
    {HallView::Cover, {"BedRoom_Covr.png", {217, 501}}},
    {HallView::Phone, {"Mob_Tool.png", kPhoneHome}},
    {HallView::Toy, {"Toy3_Tool.png", {67, 137}}},
    {HallView::Lamp, {"Lamp_Tool.png", {737, 451}}},
    {HallView::WallCrack, {"BedRoom_CrackWall.png", {597, 558}}},
};

// Some lie left of 0: the layer's 0.8 squeeze shows x from -128.
constexpr Placement kDustPatches[] = {
    {"Dust1.png", {-123, 609}}, {"Dust2.png", {331, 380}}, {"Dust3.png", {117, 678}},
    {"Dust4.png", {888, 414}},  {"Dust5.png", {596, 623}},
};
constexpr Placement kCobwebs[] = {
    {"Bedroom_SpiderNet.png", {71, 537}},
    {"Bedroom_SpiderNet.png", {928, 605}},
    {"Bedroom_SpiderNet.png", {650, 417}},
};
constexpr Placement kWaterSpots[] = {
    {"WaterDst1.png", {261, 319}},
    {"WaterDst2.png", {623, 348}},
    {"WaterDst3.png", {938, 298}},
    {"WaterDst4.png", {757, 300}},
};
constexpr Placement kStains[] = {
    {"SpreyDust1.png", {236, 440}},
    {"SpreyDust2.png", {890, 519}},
    {"SpreyDust3.png", {597, 544}},
};

// The dirt's groups in creation order.
constexpr GroupPlacements kDirt[] = {
    {HallView::DustPatches, kDustPatches},
    {HallView::Cobwebs, kCobwebs},
    {HallView::WaterSpots, kWaterSpots},
    {HallView::Stains, kStains},
};
static_assert(eachGroupOnce(kDirt, HallView::kRunGroups));

// The backdrop of the wall close-up; the rest of it is the family's.
constexpr Placement kWallBackdrop[] = {
    {"HV_WallBg.jpg", {512, 384}},
};

// After the dusting run.
constexpr TaskRow kAfterTheRun[] = {
    // Picked, the phone jumps where the water tool would; the first move brings it under
    // the finger, where it stays while dragged.
    {.step = 5,
     .kind = TaskKind::Place,
     .item = HallView::Phone,
     .onto = HallView::Cover,
     .rest = kPhoneHome,
     .pickOffset = Vec2{-51, -93},
     .placedPicture = "BedRoom_Covr2.png",
     .next = 6,
     .rearmAfter = 0.7f,
     .hint = Hint::ItemToOnto},
    {.step = 6,
     .kind = TaskKind::Tap,
     .item = HallView::Toy,
     .tappedPicture = "Toy3_Use.png",
     .next = 7,
     .rearmAfter = 0.5f,
     .hint = Hint::PulseOnItem},
    {.step = 7,
     .kind = TaskKind::Tap,
     .item = HallView::Lamp,
     .tappedPicture = "Lamp_Use.png",
     .next = 8,
     .rearmAfter = 0.5f,
     .hint = Hint::PulseOnItem},
    {.step = 8,
     .kind = TaskKind::OpenPopup,
     .item = TaskRow::kTapTarget,
     .popup = HallView::WallRepair,
     .next = 9,
     .rearmAfter = 1.0f,
     .hint = Hint::PulseOnTapTarget,
     .tapTargetAt = Vec2{593, 565}},  // over the crack
    {.step = 9,
     .kind = TaskKind::Repair,
     .popup = HallView::WallRepair,
     .next = 0,  // the last step: the level is complete
     .hint = Hint::PieceToSlot},
};
constexpr auto kHallSteps = afterDustingRun({.lastRearm = 0.5f}, kAfterTheRun);
static_assert(HallView::rowsAreWhole(kHallSteps));

}  // namespace

HallView::HallView() : TimerArmedRoom(kSetup, kHallSteps) {}

std::unique_ptr<Scene> HallView::createScene() {
    return makeScene<HallView>();
}

void HallView::buildLayout() {
    buildPlacements(kHallScenery);
    addItems(kHallItems);
    addGroups(kDirt);
    addItems(kDustingTools);
    buildWallPopup();
    // Made after the close-up, so the piece in the hand is drawn over it.
    pieceCarrier = SH.GetSprite(this);
}

void HallView::buildWallPopup() {
    wallPopup = addWallRepair(kWallBackdrop, &item(WallCrack));
}
