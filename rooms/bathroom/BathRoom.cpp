#include "rooms/bathroom/BathRoom.h"

#include "frame/Router.h"
#include "toolkit/SpriteHelper.h"
#include "toolkit/StandardTasks.h"

using namespace engine;
using namespace standard;

namespace {

// Scenery before the mirror and the clock, in creation order.
constexpr Placement kWallAndFloor[] = {
    {"BathRoom_WallTool.png", {235, 605}},
    {"BathRoom_Carpet.png", {540, 100}},
    {"BathRoom_TowelRack.png", {1110, 555}},
};
constexpr Vec2 kMirrorAt{940, 585};
// Used twice: for the clock's sprite and, in the mopping row, as the place of the tap target for
// the next task. Moving the clock moves both.
constexpr Vec2 kWatchAt{460, 665};
// The tap target travels from task to task: from the clock to this point, and then to the tub when
// the toilet's close-up closes.
constexpr Vec2 kToiletTapAt{-35, 220};  // on the toilet's foot, once both are set right
// Measured in the tub's own space, because both marks are its children; they move along if the tub
// is moved.
constexpr Vec2 kTubMarksAt{215, 105};   // the crack and the cut on the tub's side

constexpr Placement kFloorStains[] = {
    {"BathRoom_WiperDust1.png", {1004, 211}}, {"BathRoom_WiperDust2.png", {515, 106}},
    {"BathRoom_WiperDust3.png", {1035, 60}},  {"BathRoom_WiperDust4.png", {814, 181}},
    {"BathRoom_WiperDust5.png", {698, 86}},   {"BathRoom_WiperDust6.png", {356, 200}},
    {"BathRoom_WiperDust7.png", {663, 197}},  {"BathRoom_WiperDust8.png", {534, 198}},
};
constexpr Placement kTubStains[] = {
    {"BathRoom_BathTubDust.png", {497, 355}},
    {"BathRoom_BathTubDust.png", {-45, 285}},
};
// The last one is also the spray's trigger; the towel rubs them all.
constexpr Placement kTowelStains[] = {
    {"BathRoom_TowelDust1.png", {812, 258}}, {"BathRoom_TowelDust2.png", {812, 437}},
    {"BathRoom_TowelDust3.png", {530, 352}}, {"BathRoom_TowelDust4.png", {196, 434}},
    {"BathRoom_TowelDust5.png", {-23, 355}}, {"BathRoom_TowelDust6.png", {546, 326}},
    {"BathRoom_TowelDust7.png", {942, 337}},
};
constexpr Placement kSpiderNets[] = {
    {"BathRoom_SpiderNet.png", {951, 698}}, {"BathRoom_SpiderNet.png", {588, 554}},
    {"BathRoom_SpiderNet.png", {446, 650}}, {"BathRoom_SpiderNet.png", {216, 553}},
    {"BathRoom_SpiderNet.png", {17, 504}},  {"BathRoom_SpiderNet.png", {942, 496}},
    {"BathRoom_SpiderNet.png", {658, 208}},
};
constexpr Placement kGarbage[] = {
    {"BathRoom_Garbage0.png", {859, 132}},  {"BathRoom_Garbage1.png", {822, 62}},
    {"BathRoom_Garbage2.png", {647, 99}},   {"BathRoom_Garbage3.png", {774, 293}},
    {"BathRoom_Garbage4.png", {486, 226}},  {"BathRoom_Garbage5.png", {207, 269}},
    {"BathRoom_Garbage6.png", {348, 283}},  {"BathRoom_Garbage7.png", {384, 99}},
    {"BathRoom_Garbage8.png", {192, 77}},   {"BathRoom_Garbage9.png", {139, 301}},
    {"BathRoom_Garbage10.png", {368, 236}},
};
constexpr Placement kDustSpots[] = {
    {"BathRoom_BathDust.png", {667, 633}}, {"BathRoom_Dust1.png", {774, 156}},
    {"BathRoom_Dust2.png", {283, 695}},    {"BathRoom_Dust3.png", {934, 403}},
    {"BathRoom_Dust4.png", {434, 504}},    {"BathRoom_Dust5.png", {948, 653}},
    {"BathRoom_Dust6.png", {40, 606}},
};
constexpr Placement kWallStains[] = {
    {"BathRoom_WallDust.png", {984, 624}},
    {"BathRoom_WDust1.png", {-10, 576}},
    {"BathRoom_WDust2.png", {482, 359}},
};
constexpr Placement kLeaves[] = {
    {"BathRoom_Leaf.png", {199, 141}},
    {"BathRoom_Leaf.png", {989, 236}},
    {"BathRoom_Leaf.png", {532, 100}},
};

// The dirt's groups in creation order; the close-ups' are made after them.
constexpr GroupPlacements kDirt[] = {
    {BathRoom::FloorStains, kFloorStains}, {BathRoom::TubStains, kTubStains},
    {BathRoom::TowelStains, kTowelStains}, {BathRoom::SpiderNets, kSpiderNets},
    {BathRoom::Garbage, kGarbage},         {BathRoom::DustSpots, kDustSpots},
    {BathRoom::WallStains, kWallStains},   {BathRoom::Leaves, kLeaves},
};
// ToiletSlots is the first group number after the dirt, so it serves as the bound here: six groups
// of the cleaning run and the two of this room make the eight rows. A new dirt group belongs
// before it in the enum and needs a row above.
static_assert(eachGroupOnce(kDirt, BathRoom::ToiletSlots));

// After the cleaning run.
constexpr TaskRow kAfterTheRun[] = {
    {.item = BathRoom::Brush,
     .targets = BathRoom::TubStains,
     .rest = kRest,
     .toolOffset = {0, -50},
     .probeOffset = {0, -100},
     .sound = "BathRoom_WritingSnd.mp3",
     .finish = kHigh,
     .itemPicture = "BathRoom_Brush.png",
     .itemZ = kToolZ,
     .hint = Hint::ItemToFirstTarget},
    kMopFloor.on(BathRoom::Wiper, BathRoom::FloorStains).thenTapTargetAt(kWatchAt),
    kTapOnTapTarget,
    kOpenCloseUp,
    kMendInCloseUp,
    kOpenCloseUp,
    kMendInCloseUp,
};
constexpr auto kBathTasks = afterCleaningRun({.sprayTrigger = 6}, kAfterTheRun);
static_assert(std::size(kBathTasks) == BathRoom::kTaskCount && BathRoom::rowsAreWhole(kBathTasks));

}  // namespace

const PuzzleRow BathRoom::kPuzzles[] = {
    {.openTask = OpenToiletCloseUp,
     .pieceTask = MendToilet,
     .closeUp = ToiletCloseUp,
     .pieces = ToiletPieces,
     .slots = ToiletSlots,
     .mended = &BathRoom::closeToilet},
    {.openTask = OpenTubCloseUp,
     .pieceTask = MendTub,
     .closeUp = TubCloseUp,
     .pieces = TubPieces,
     .slots = TubSlots,
     .mended = &BathRoom::closeTub},
};

BathRoom::BathRoom() : RepairPanelRoom(kSetup, kBathTasks, kPuzzles) {}

std::unique_ptr<Scene> BathRoom::createScene() {
    return makeScene<BathRoom>();
}

void BathRoom::buildLayout() {
    buildPlacements(kWallAndFloor);
    mirror = SH.GetSprite(this, 1, "BathRoom_Mirror1.png", kMirrorAt);
    watch = SH.GetSprite(this, 1, "BathRoom_Watch1.png", kWatchAt);
    SH.GetSprite(this, 1, "BathRoom_WashBase.png", {955, 395});
    bathTub = SH.GetSprite(this, 1, "BathRoom_BathTub.png", {550, 450});
    SH.GetSprite(bathTub, 1, "BathRoom_BathTubIn.png", SH.GetMid(bathTub));
    tubCrack = SH.GetSprite(bathTub, 1, "BathRoom_BathTubCrack.png", kTubMarksAt);
    tubCut = SH.GetSprite(bathTub, 1, "BathRoom_BathTubCut.png", kTubMarksAt);
    toilet = SH.GetSprite(this, 1, "BathRoom_Toilet.png", {52, 365});
    toiletCrack = SH.GetSprite(toilet, 1, "BathRoom_ToiletCrack.png", {95, 75});
    addGroups(kDirt);
    addRowItems();
    buildCloseUps();
    fixByTaps(SetWatchAndMirror, {{watch, "BathRoom_Watch2.png"}, {mirror, "BathRoom_Mirror2.png"}},
              kToiletTapAt);
}
