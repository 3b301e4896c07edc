#include "rooms/swimming/Swimming.h"

#include <iterator>
#include <string>

#include "engine/action/Action.h"
#include "engine/media/Audio.h"
#include "frame/Router.h"
#include "toolkit/CarriedGarbage.h"
#include "toolkit/SpriteHelper.h"

using namespace engine;

namespace {

// A layout row's item number for scenery only.
constexpr int kScenery = TaskRow::kNone;

constexpr Vec2 kParked = kParking;

// Scenery and the room's objects, in creation order. The water lies under the floating toys.
constexpr ItemPlacement kPoolLayout[] = {
    {kScenery, {"SW_PoolB.png", {525, 100}}},
    {Swimming::WallCrack, {"BedRoom_CrackWall.png", {785, 210}}},
    {kScenery, {"SW_PipeE.png", {-20, 130}}},
    {kScenery, {"SW_PipeF.png", {1062, 125}}},
    {Swimming::CleanWater, {"SW_Water2.png", {530, 95}}},
    {Swimming::DirtyWater, {"SW_Water1.png", {530, 95}}},
    {Swimming::Ball, {"SW_Ball.png", kParked, 1, 5}},
    {Swimming::Tube, {"SW_Tube.png", kParked, 1, 5}},
    {Swimming::DrainValve, {"SW_ValveE.png", {-55, 180}}},
    {Swimming::FillValve, {"SW_ValveF.png", {1110, 185}}},
    {Swimming::Umbrella, {"SW_Umb1.png", {160, 500}}},
    {kScenery, {"SW_Umb2.png", {805, 485}}},
};
constexpr Placement kLeftChair{"SW_ChairU.png", {50, 400}};
constexpr ItemPlacement kPoolLayoutAfterChair[] = {
    {Swimming::Chair, {"SW_ChairT.png", {995, 405}}},
    {Swimming::Cap, {"SW_CapP.png", {80, 300}}},
    {Swimming::CapInPlace, {"SW_CapU.png", {200, 455}}},
    {kScenery, {"SW_SoundDJ.png", {530, 435}}},
};

// Where the targets lie; they are made parked, interleaved, then moved here.
constexpr Vec2 kGarbageAt[] = {{303, 407}, {552, 311}, {438, 223}, {361, 325}, {670, 311},
                               {-26, 305}, {717, 397}, {851, 437}, {813, 320}};
// Entry k belongs to dust_[k]. The placing loop runs to the size of the member array, so this
// table needs nine entries, just as the stain table needs five.
constexpr Vec2 kDustAt[] = {{-128, 194}, {233, 291}, {371, 385}, {237, 324}, {726, 381},
                            {1012, 365}, {126, 459}, {504, 392}, {915, 314}};
constexpr Vec2 kStainAt[] = {{334, 332}, {680, 323}, {712, 386}, {493, 314}, {-97, 287}};
constexpr Vec2 kLeafAt[] = {{283, 99}, {798, 104}};
constexpr Vec2 kFlowerAt[] = {{550, 145}, {246, 214}};
// Dust 1 to 6 have pictures of their own; 7 to 9 reuse two of them.
constexpr size_t kOwnDustPictures = 6;
constexpr const char* kLateDust[] = {"Dust6.png", "Dust5.png", "Dust5.png"};
constexpr const char* kFlowers[] = {"SW_Flower1.png", "SW_Flower2.png"};

// The bin stays below the garbage dropped into it.
constexpr ItemPlacement kTools[] = {
    {Swimming::Bin, {"BathRoom_DustUse1.png", kParked, 1, 1}},
    {Swimming::Brush, {"BathRoom_BrushU.png", kParked, 1, 5}},
    {Swimming::Net, {"SW_LNetP.png", kParked, 1, 5}},
    {Swimming::Wiper, {"BathRoom_Wiper.png", kParked, 1, 5}},
};

// The backdrop of the wall close-up; the rest of it is the family's.
constexpr Placement kWallBackdrop[] = {
    {"RVA_Pop_Bg.png", {512, 384}},
    {"MirrorPopupBg.jpg", {512, 384}},
};

// The chair close-up.
constexpr Placement kChairBackdrop{"MirrorPopupBg.jpg", {512, 384}};
constexpr ItemPlacement kChairParts[] = {
    {Swimming::StainPicture, {"SW_NidA1.png", {512, 384}}},
    {kScenery, {"MirrorToolPanel.png", {513, 90}}},
    {Swimming::TrayTool, {"SW_NidP.png", {494, 86}}},
    {Swimming::ToolInUse, {"SW_NidU.png", kParked}},
};

// moveGarbage throws the piece in once the probe at the finger meets the tap target's box. The
// point lies close to the bin's resting place at (1060, 400).
constexpr Vec2 kDropZone{1040, 450};
// The tool tasks end when their targets are used up: moveNet and applyRub test the probe against
// the targets and don't consult the tap target.
constexpr Vec2 kToolZone{1040, 475};
// Added to the finger's position to place the collision probe. With the finger at (600, 300) the
// probe sits at (500, 200), so a leaf is caught there and not under the finger.
constexpr Vec2 kNetProbe{-100, -100};

// One row per task, in step order (row index = step - 1). The cleaning tools carry no
// marker (255); the later targets are marked at 251, the wall pieces armed at 254.
constexpr TaskRow kPoolSteps[] = {
    {.step = Swimming::GarbageIntoBin,
     .kind = TaskKind::Own,
     .armedAt = Swimming::kNormal,
     .targets = Swimming::Garbage,
     .next = Swimming::NetLeaves,
     .rearmAfter = 1.5f,
     .tapTargetAt = kDropZone},
    {.step = Swimming::NetLeaves,
     .kind = TaskKind::Own,
     .item = Swimming::Net,
     .armedAt = Swimming::kNormal,
     .targets = Swimming::NetCatch,
     .probeOffset = kNetProbe,
     .next = Swimming::BrushDust,
     .rearmAfter = 1.5f,
     .tapTargetAt = kToolZone},
    {.step = Swimming::BrushDust,
     .kind = TaskKind::Own,
     .item = Swimming::Brush,
     .armedAt = Swimming::kNormal,
     .targets = Swimming::DustSpots,
     .probeOffset = {0, 50},
     .sound = "BathRoom_BroomSnd.mp3",
     .nextTool = Swimming::Wiper,
     .next = Swimming::WipeStains,
     .rearmAfter = 1.5f,
     .tapTargetAt = kToolZone},
    {.step = Swimming::WipeStains,
     .kind = TaskKind::Own,
     .item = Swimming::Wiper,
     .armedAt = Swimming::kNormal,
     .targets = Swimming::WaterStains,
     .probeOffset = {0, -100},
     .sound = "BathRoom_MopSnd.mp3",
     .next = Swimming::OpenUmbrella,
     .rearmAfter = 0.75f,
     .tapTargetAt = kToolZone},
    {.step = Swimming::OpenUmbrella,
     .kind = TaskKind::Tap,
     .item = Swimming::Umbrella,
     .armedAt = Swimming::kMarked,
     .tappedPicture = "SW_Umb2.png",
     .tapLocks = true,
     .next = Swimming::CapOn,
     .rearmAfter = 0.75f,
     .hint = Hint::PulseOnItem},
    {.step = Swimming::CapOn,
     .kind = TaskKind::Own,
     .item = Swimming::Cap,
     .armedAt = Swimming::kMarked,
     .onto = Swimming::CapInPlace,
     .next = Swimming::DrainWater,
     .rearmAfter = 1.0f,
     .hint = Hint::ItemToOnto},
    {.step = Swimming::DrainWater,
     .kind = TaskKind::Own,
     .item = Swimming::DrainValve,
     .armedAt = Swimming::kMarked,
     .next = Swimming::OpenWallRepair,
     .rearmAfter = 3.0f,
     .hint = Hint::PulseOnItem},
    {.step = Swimming::OpenWallRepair,
     .kind = TaskKind::OpenPopup,
     .item = Swimming::WallCrack,
     .armedAt = Swimming::kMarked,
     .popup = Swimming::WallRepair,
     .next = Swimming::MendWall,
     .rearmAfter = 0.5f,
     .hint = Hint::PulseOnItem},
    {.step = Swimming::MendWall,
     .kind = TaskKind::Repair,
     .popup = Swimming::WallRepair,
     .next = Swimming::OpenChairRepair,
     .rearmAfter = 2.0f,
     .hint = Hint::PieceToSlot},
    {.step = Swimming::OpenChairRepair,
     .kind = TaskKind::OpenPopup,
     .item = Swimming::Chair,
     .armedAt = Swimming::kMarked,
     .popup = Swimming::ChairRepair,
     .next = Swimming::ToolToChair,
     .rearmAfter = 0.5f,
     .hint = Hint::PulseOnItem},
    {.step = Swimming::ToolToChair,
     .kind = TaskKind::Own,
     .item = Swimming::TrayTool,
     .armedAt = Swimming::kMarked,
     .next = Swimming::MendChair,
     .rearmAfter = 0.5f,
     .hint = Hint::ItemToTapTarget,
     .tapTargetAt = Vec2{585, 470}},  // over the chair's torn seat
    {.step = Swimming::MendChair,
     .kind = TaskKind::Own,
     .item = Swimming::ToolInUse,
     .armedAt = Swimming::kMarked,
     .next = Swimming::FillWater,
     .rearmAfter = 2.0f,
     .hint = Hint::PulseOnItem},
    {.step = Swimming::FillWater,
     .kind = TaskKind::Own,
     .item = Swimming::FillValve,
     .armedAt = Swimming::kMarked,
     .next = Swimming::BallOnWater,
     .rearmAfter = 3.5f,
     .hint = Hint::PulseOnItem},
    {.step = Swimming::BallOnWater,
     .kind = TaskKind::Own,
     .item = Swimming::Ball,
     .armedAt = Swimming::kMarked,
     .next = Swimming::TubeOnWater,
     .rearmAfter = 1.0f,
     .hint = Hint::ItemToTapTarget,
     .tapTargetAt = Vec2{285, 170}},
    {.step = Swimming::TubeOnWater,
     .kind = TaskKind::Own,
     .item = Swimming::Tube,
     .armedAt = Swimming::kMarked,
     .hint = Hint::ItemToTapTarget,
     .tapTargetAt = Vec2{685, 100}},
};
static_assert(Swimming::rowsAreWhole(kPoolSteps));

}  // namespace

// The net, the brush and the wiper are picked only in their own task: the wiper is still
// sliding out when the umbrella's hint comes, and caught back then it would bring the
// finished task back for good. The cap keeps its marker while held.
const OwnTask Swimming::kOwnTasks[] = {
    {.task = GarbageIntoBin,
     .hint = &Swimming::hintGarbage,
     .pick = &Swimming::pickGarbage,
     .move = &Swimming::moveGarbage,
     .end = &Swimming::returnGarbage},
    {.task = NetLeaves,
     .hint = &Swimming::hintTool,
     .pick = &Swimming::pickTool,
     .move = &Swimming::moveNet,
     .end = &Swimming::goHome},
    {.task = BrushDust,
     .hint = &Swimming::hintTool,
     .pick = &Swimming::pickTool,
     .move = &Swimming::applyRub,
     .end = &Swimming::rubToolHome},
    {.task = WipeStains,
     .hint = &Swimming::hintTool,
     .pick = &Swimming::pickTool,
     .move = &Swimming::applyRub,
     .end = &Swimming::rubToolHome},
    {.task = CapOn,
     .pick = &Swimming::grabCap,
     .move = &Swimming::moveCap,
     .end = &Swimming::goHome},
    {.task = DrainWater, .pick = &Swimming::turnValve},
    {.task = ToolToChair,
     .pick = &Swimming::pickRepairTool,
     .move = &Swimming::moveRepairTool,
     .end = &Swimming::returnRepairTool},
    {.task = MendChair, .pick = &Swimming::repairTap},
    {.task = FillWater, .pick = &Swimming::turnValve},
    {.task = BallOnWater,
     .pick = &Swimming::grabArmed,
     .move = &Swimming::moveFloater,
     .end = &Swimming::goHome},
    {.task = TubeOnWater,
     .pick = &Swimming::grabArmed,
     .move = &Swimming::moveFloater,
     .end = &Swimming::goHome},
};

Swimming::Swimming() : TimerArmedRoom(kSetup, kPoolSteps, kOwnTasks) {}

std::unique_ptr<Scene> Swimming::createScene() {
    return makeScene<Swimming>();
}

// The span views the member array without copying it, so it is valid only while the room lives,
// and its pointers are null until buildTargets has run. applyRub takes the span's size as the
// number of targets to wear away, 9 for dust and 5 for stains, so enlarging an array also
// lengthens its task.
std::span<Sprite* const> Swimming::targets(Group g) const {
    switch (g) {
        case Garbage:
            return garbage_;
        case NetCatch:
            return netCatch_;
        case DustSpots:
            return dust_;
        case WaterStains:
            return stains_;
    }
    // Callers cast a row's number to Group, so a value outside the four can arrive. The empty span
    // then gives hintTool nothing to point at and applyRub nothing to rub.
    return {};
}

// --- layout ---

void Swimming::buildLayout() {
    buildScenery();
    buildTargets();
    addItems(kTools);
    buildWallPopup();
    buildChairPopup();
    // Above the close-ups, so the piece in the hand is drawn over them.
    pieceCarrier = SH.GetSprite(this, 1, "CloseNormal.png", kParked, 10);
}

void Swimming::buildScenery() {
    addItems(kPoolLayout);
    item(CleanWater).setOpacity(0);
    SH.GetSprite(this, kLeftChair.scale, kLeftChair.picture, kLeftChair.position)
        ->setFlippedX(true);
    addItems(kPoolLayoutAfterChair);
    item(CapInPlace).setVisible(false);
}

// Fills the four target arrays in two passes: the first creates the sprites in a mixed order, the
// second sets their positions. Keeping the passes apart lets the creation order differ from the
// array order.
void Swimming::buildTargets() {
    auto parked = [this](const std::string& picture) {
        return SH.GetSprite(this, 1, picture, kParked);
    };
    // Garbage has nine pieces and sets the length; the conditions stop the shorter series. At k =
    // 1 one of each kind is made, at k = 4 the last stain, at k = 5 the last dust with its own
    // picture, and from k = 6 only garbage. File numbers are k + 1.
    for (size_t k = 0; k < garbage_.size(); ++k) {
        const std::string n = std::to_string(k + 1);
        garbage_[k] = parked("SW_Garbage" + n + ".png");
        if (k < stains_.size()) stains_[k] = parked("WaterDst" + n + ".png");
        if (k < kOwnDustPictures) dust_[k] = parked("Dust" + n + ".png");
        if (k < 2) netCatch_[k] = parked("SW_Leaf.png");
    }
    // Fills dust_[6] to dust_[8], completing the array that the first loop left at six entries.
    for (size_t k = 0; k < std::size(kLateDust); ++k)
        dust_[kOwnDustPictures + k] = parked(kLateDust[k]);
    // The flowers take slots 2 and 3, behind the two leaves. hintTool walks the array from the
    // front, so the leaves are pointed out before the flowers.
    for (size_t k = 0; k < std::size(kFlowers); ++k) netCatch_[2 + k] = parked(kFlowers[k]);

    // The index also decides who wins where pieces overlap: pickGarbage takes the first one whose
    // box contains the finger.
    for (size_t k = 0; k < garbage_.size(); ++k) garbage_[k]->setPosition(kGarbageAt[k]);
    for (size_t k = 0; k < dust_.size(); ++k) dust_[k]->setPosition(kDustAt[k]);
    for (size_t k = 0; k < stains_.size(); ++k) stains_[k]->setPosition(kStainAt[k]);
    netCatch_[0]->setPosition(kLeafAt[0]);
    netCatch_[1]->setPosition(kLeafAt[1]);
    netCatch_[2]->setPosition(kFlowerAt[0]);
    netCatch_[3]->setPosition(kFlowerAt[1]);
}

void Swimming::buildWallPopup() {
    wallPopup = addWallRepair(kWallBackdrop, &item(WallCrack));
}

void Swimming::buildChairPopup() {
    chairPopup = addPopupLayer();
    buildPlacements({&kChairBackdrop, 1}, chairPopup);
    addItems(kChairParts, chairPopup);
    addPopup(RepairPopup{.layer = chairPopup});
}

// --- arming, hints and routing ---

void Swimming::armStep(int index) {
    const TaskRow& r = row(index);
    if (r.kind != TaskKind::Own) return TimerArmedRoom::armStep(index);
    if (Sprite* s = itemOrNull(r.item); s && r.armedAt != kNormal) s->setOpacity(r.armedAt);
}

bool Swimming::pickStep(int index, Vec2 p) {
    const TaskRow& r = row(index);
    if (!TimerArmedRoom::pickStep(index, p)) return false;
    // Only the current target is marked; a used one is back to normal. The pool's own steps
    // see to their markers themselves.
    if (r.kind != TaskKind::Own && r.kind != TaskKind::Repair) item(r.item).setOpacity(kNormal);
    return true;
}
