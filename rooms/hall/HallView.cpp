#include "rooms/hall/HallView.h"

#include <iterator>

#include "frame/Router.h"
#include "toolkit/SpriteHelper.h"

using namespace engine;

namespace {

// Scenery, in creation order.
constexpr Placement kHallScenery[] = {
    {"HV_TvTable.png", {408, 455}}, {"HV_LampTable.png", {742, 347}},
    {"HV_Freez.png", {892, 469}},   {"HV_Sofa.png", {-12, 257}},
    {"HV_Carpet.png", {391, 209}},  {"HV_FoodTable.png", {522, 104}},
};

struct ItemSpot {
    HallView::Item item;
    Placement at;
};

constexpr Vec2 kPhoneHome{517, 467};
constexpr ItemSpot kHallItems[] = {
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

// The tools wait 500 left of their rests; the first one slides in at once.
constexpr Vec2 kToolRest{-72, 102};
constexpr Vec2 kWaterToolRest{-62, 120};
constexpr ItemSpot kTools[] = {
    {HallView::CobwebTool, {"Spider_Tool.png", {-572, 102}}},
    {HallView::DustTool, {"CleanView_UseTool3.png", {-572, 102}}},
    {HallView::StainTool, {"CleanView_UseTool4.png", {-572, 102}}},
    {HallView::WaterTool, {"CleanView_UseTool5.png", {-562, 120}}},
};

// The backdrop of the wall close-up; the rest of it is the family's.
constexpr Placement kWallBackdrop[] = {
    {"HV_WallBg.jpg", {512, 384}},
};

constexpr StepRow kHallSteps[] = {
    CleanStep{.step = 1,
              .tool = HallView::CobwebTool,
              .targets = HallView::Cobwebs,
              .toolOffset = {-19, 43},
              .probeOffset = {-29, 81},
              .rest = kToolRest,
              .nextTool = HallView::DustTool,
              .next = 2,
              .rearmAfter = 1.5f,
              .hint = StepHint::ToolToFirstLive},
    CleanStep{.step = 2,
              .tool = HallView::DustTool,
              .targets = HallView::DustPatches,
              .toolOffset = {-5, 43},
              .probeOffset = {2, 100},
              .rest = kToolRest,
              .nextTool = HallView::StainTool,
              .next = 3,
              .rearmAfter = 1.5f,
              .hint = StepHint::ToolToFirstLive},
    CleanStep{.step = 3,
              .tool = HallView::StainTool,
              .targets = HallView::Stains,
              .rest = kToolRest,
              .nextTool = HallView::WaterTool,
              .next = 4,
              .rearmAfter = 1.5f,
              .hint = StepHint::ToolToFirstLive},
    CleanStep{.step = 4,
              .tool = HallView::WaterTool,
              .targets = HallView::WaterSpots,
              .toolOffset = {-51, -93},
              .probeOffset = {-52, -205},
              .rest = kWaterToolRest,
              .next = 5,
              .rearmAfter = 0.5f,
              .hint = StepHint::ToolToFirstLive},
    // Picked, the phone jumps where the water tool would; the first move brings it under
    // the finger, where it stays while dragged.
    PlaceStep{.step = 5,
              .item = HallView::Phone,
              .pickOffset = Vec2{-51, -93},
              .rest = kPhoneHome,
              .onto = HallView::Cover,
              .placedPicture = "BedRoom_Covr2.png",
              .next = 6,
              .rearmAfter = 0.7f,
              .hint = StepHint::ItemToItem},
    TapStep{.step = 6,
            .item = HallView::Toy,
            .tappedPicture = "Toy3_Use.png",
            .next = 7,
            .rearmAfter = 0.5f,
            .hint = StepHint::TapOnItem},
    TapStep{.step = 7,
            .item = HallView::Lamp,
            .tappedPicture = "Lamp_Use.png",
            .next = 8,
            .rearmAfter = 0.5f,
            .hint = StepHint::TapOnItem},
    PopupStep{.step = 8,
              .item = StepRow::kTapTarget,
              .popup = HallView::WallRepair,
              .next = 9,
              .rearmAfter = 1.0f,
              .hint = StepHint::TapOnTapTarget,
              .tapTargetAt = Vec2{593, 565}},  // over the crack
    RepairStep{.step = 9,
               .popup = HallView::WallRepair,
               .next = 0,  // the last step: the level is complete
               .hint = StepHint::PieceToSlot},
};
static_assert(stepsChain(kHallSteps) && stepsNameTheirThings(kHallSteps));

}  // namespace

HallView::HallView() : TimerArmedRoom(kSetup, kHallSteps) {}

std::unique_ptr<Scene> HallView::createScene() {
    return makeScene<HallView>();
}

void HallView::buildLayout() {
    buildPlacements(kHallScenery);
    for (const ItemSpot& s : kHallItems) addItem(s.item, s.at);
    addGroup(DustPatches, kDustPatches);
    addGroup(Cobwebs, kCobwebs);
    addGroup(WaterSpots, kWaterSpots);
    addGroup(Stains, kStains);
    for (const ItemSpot& s : kTools) addItem(s.item, s.at);
    buildWallPopup();
    // Made after the close-up, so the piece in the hand is drawn over it.
    pieceCarrier = SH.GetSprite(this);
}

void HallView::buildWallPopup() {
    wallPopup = addWallRepair(kWallBackdrop, std::size(kWallBackdrop), &item(WallCrack));
}
