#include "rooms/kitchen/Kitchen.h"

#include "frame/Router.h"
#include "toolkit/SpriteHelper.h"
#include "toolkit/StandardTasks.h"

using namespace engine;
using namespace standard;

namespace {

// Scenery before the window, in creation order.
constexpr Placement kCounterAndFloor[] = {
    {"Kitchen_Carpet.png", {815, 100}},
    {"Kitchen_Shelf.png", {710, 405}},
    {"Kitchen_Stand.png", {528, 648}},
};
// Read in two places: the chimney is placed here, and the mopping row names the same point for the
// tap target, so moving the chimney moves its tap with it.
constexpr Vec2 kChimneyAt{732, 721};
constexpr Vec2 kWindowTapAt{-20, 585};  // on the window, once all three are set right

constexpr Placement kFloorStains[] = {
    {"BathRoom_WiperDust1.png", {928, 161}}, {"BathRoom_WiperDust2.png", {645, 171}},
    {"BathRoom_WiperDust3.png", {536, 65}},  {"BathRoom_WiperDust4.png", {186, 170}},
    {"BathRoom_WiperDust5.png", {503, 310}}, {"BathRoom_WiperDust6.png", {764, 48}},
    {"BathRoom_WiperDust7.png", {38, 200}},  {"BathRoom_WiperDust8.png", {321, 257}},
};
// The last one is also the spray's trigger; the towel rubs them all.
constexpr Placement kTowelStains[] = {
    {"BathRoom_TowelDust1.png", {333, 326}}, {"BathRoom_TowelDust2.png", {878, 378}},
    {"BathRoom_TowelDust3.png", {134, 117}}, {"BathRoom_TowelDust4.png", {348, 460}},
    {"BathRoom_TowelDust5.png", {530, 431}}, {"BathRoom_TowelDust6.png", {742, 281}},
    {"BathRoom_TowelDust7.png", {984, 294}},
};
constexpr Placement kSpiderNets[] = {
    {"BathRoom_SpiderNet.png", {-34, 547}}, {"BathRoom_SpiderNet.png", {-89, 73}},
    {"BathRoom_SpiderNet.png", {356, 127}}, {"BathRoom_SpiderNet.png", {555, 395}},
    {"BathRoom_SpiderNet.png", {728, 709}}, {"BathRoom_SpiderNet.png", {1035, 399}},
};
// Item 18 lies on the bottom edge, 21 and 22 beyond the design area's sides: the layer's
// 0.8 squeeze shows them.
constexpr Placement kGarbage[] = {
    {"Kitchen_Garbage0.png", {524, 162}},   {"Kitchen_Garbage1.png", {169, 198}},
    {"Kitchen_Garbage2.png", {288, 209}},   {"Kitchen_Garbage3.png", {768, 202}},
    {"Kitchen_Garbage4.png", {785, 489}},   {"Kitchen_Garbage5.png", {19, 289}},
    {"Kitchen_Garbage6.png", {266, 285}},   {"Kitchen_Garbage7.png", {758, 130}},
    {"Kitchen_Garbage8.png", {26, 231}},    {"Kitchen_Garbage9.png", {692, 478}},
    {"Kitchen_Garbage10.png", {918, 188}},  {"Kitchen_Garbage11.png", {899, 470}},
    {"Kitchen_Garbage12.png", {334, 592}},  {"Kitchen_Garbage13.png", {155, 354}},
    {"Kitchen_Garbage14.png", {635, 69}},   {"Kitchen_Garbage15.png", {641, 128}},
    {"Kitchen_Garbage16.png", {641, 191}},  {"Kitchen_Garbage17.png", {486, 39}},
    {"Kitchen_Garbage18.png", {894, 0}},    {"Kitchen_Garbage19.png", {865, 94}},
    {"Kitchen_Garbage20.png", {527, 117}},  {"Kitchen_Garbage21.png", {-46, 248}},
    {"Kitchen_Garbage22.png", {1056, 472}},
};
constexpr Placement kDustSpots[] = {
    {"BathRoom_BathDust.png", {167, 164}}, {"BathRoom_Dust1.png", {348, 429}},
    {"BathRoom_Dust2.png", {534, 680}},    {"BathRoom_Dust3.png", {736, 555}},
    {"BathRoom_Dust4.png", {642, 591}},    {"BathRoom_Dust5.png", {1012, 684}},
    {"BathRoom_Dust6.png", {95, 612}},
};
// The first two share a picture; both must go before the brush leaves.
constexpr Placement kWallStains[] = {
    {"BathRoom_WallDust.png", {671, 579}},
    {"BathRoom_WallDust.png", {50, 571}},
    {"BathRoom_WDust1.png", {1033, 328}},
    {"BathRoom_WDust2.png", {300, 353}},
};
constexpr Placement kLeaves[] = {
    {"BathRoom_Leaf.png", {825, 104}},
    {"BathRoom_Leaf.png", {136, 188}},
    {"BathRoom_Leaf.png", {1017, 173}},
};

// The dirt's groups in creation order; the close-up's are made after them.
constexpr GroupPlacements kDirt[] = {
    {Kitchen::FloorStains, kFloorStains}, {Kitchen::TowelStains, kTowelStains},
    {Kitchen::SpiderNets, kSpiderNets},   {Kitchen::Garbage, kGarbage},
    {Kitchen::DustSpots, kDustSpots},     {Kitchen::WallStains, kWallStains},
    {Kitchen::Leaves, kLeaves},
};
// WindowSlots marks the end of the dirt in the Group enum, because the close-up makes the groups
// from there on itself. A new dirt group goes before WindowSlots and needs its row in kDirt.
static_assert(eachGroupOnce(kDirt, Kitchen::WindowSlots));

// After the cleaning run.
constexpr TaskRow kAfterTheRun[] = {
    kMopFloor.on(Kitchen::Wiper, Kitchen::FloorStains).thenTapTargetAt(kChimneyAt),
    kTapOnTapTarget,
    kOpenCloseUp,
    kMendInCloseUp,
};
constexpr auto kKitchenTasks = afterCleaningRun({.sprayTrigger = 6}, kAfterTheRun);
static_assert(std::size(kKitchenTasks) == Kitchen::kTaskCount &&
              Kitchen::rowsAreWhole(kKitchenTasks));

}  // namespace

// A dragged window piece is drawn over the other pieces and the slots.
const PuzzleRow Kitchen::kPuzzles[] = {
    {.openTask = OpenWindowCloseUp,
     .pieceTask = MendWindow,
     .closeUp = WindowCloseUp,
     .pieces = WindowPieces,
     .slots = WindowSlots,
     .heldZ = 5,
     .mended = &Kitchen::closeWindow},
};

Kitchen::Kitchen() : RepairPanelRoom(kSetup, kKitchenTasks, kPuzzles) {}

std::unique_ptr<Scene> Kitchen::createScene() {
    return makeScene<Kitchen>();
}

void Kitchen::buildLayout() {
    buildPlacements(kCounterAndFloor);
    window = SH.GetSprite(this, 1, "Kitchen_Window.png", {5, 565});
    windowCrack = SH.GetSprite(window, 1, "Kitchen_WindowCrack.png", {95, 165});
    SH.GetSprite(this, 1, "Kitchen_Chair.png", {165, 210});
    chimney = SH.GetSprite(this, 1, "Kitchen_Chimni1.png", kChimneyAt);
    lichi = SH.GetSprite(this, 1, "Kitchen_Lichi1.png", {927, 524});
    oven = SH.GetSprite(this, 1, "Kitchen_Oven1.png", {555, 508});
    addGroups(kDirt);
    addRowItems();
    buildCloseUp();
    fixByTaps(SetThingsRight,
              {{chimney, "Kitchen_Chimni2.png"},
               {lichi, "Kitchen_Lichi2.png"},
               {oven, "Kitchen_Oven2.png"}},
              kWindowTapAt);
}
