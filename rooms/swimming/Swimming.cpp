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

constexpr RoomSetup kPoolSetup{.level = 4,
                               .traits = toolPanelTraits({10, true}, false),
                               .background = "SW_BG.jpg",
                               .probeScale = 1,
                               .probeAt = {0, 0},
                               .tapTargetAt = {0, 0},
                               .tapTargetScale = 3};

// A sprite of the layout, and the item number it is known by (kNone: scenery only).
struct ItemSpot {
    int item;
    Placement at;
};
constexpr int kScenery = StepRow::kNone;

constexpr Vec2 kParked = Room::kParking;

// Scenery and the room's objects, in creation order. The water lies under the floating toys.
constexpr ItemSpot kPoolLayout[] = {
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
constexpr ItemSpot kPoolLayoutAfterChair[] = {
    {Swimming::Chair, {"SW_ChairT.png", {995, 405}}},
    {Swimming::Cap, {"SW_CapP.png", {80, 300}}},
    {Swimming::CapInPlace, {"SW_CapU.png", {200, 455}}},
    {kScenery, {"SW_SoundDJ.png", {530, 435}}},
};

// Where the targets lie; they are made parked, interleaved, then moved here.
constexpr Vec2 kGarbageAt[] = {{303, 407}, {552, 311}, {438, 223}, {361, 325}, {670, 311},
                               {-26, 305}, {717, 397}, {851, 437}, {813, 320}};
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
constexpr ItemSpot kTools[] = {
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
constexpr ItemSpot kChairParts[] = {
    {Swimming::StainPicture, {"SW_NidA1.png", {512, 384}}},
    {kScenery, {"MirrorToolPanel.png", {513, 90}}},
    {Swimming::TrayTool, {"SW_NidP.png", {494, 86}}},
    {Swimming::ToolInUse, {"SW_NidU.png", kParked}},
};

constexpr Vec2 kBinRest{1060, 400};
constexpr Vec2 kToolRest{1040, 150};
constexpr Vec2 kDropZone{1040, 450};
constexpr Vec2 kToolZone{1040, 475};
constexpr Vec2 kBinLanding{1050, 450};
constexpr Vec2 kNetProbe{-100, -100};
constexpr Vec2 kDirtyWaterAt{530, 95};
constexpr int kEdgeMode = 3;  // tools enter from and leave to the right edge
constexpr float kEntryDelay = 1.0f;
constexpr float kExitDelay = 0.5f;
constexpr float kReturnRearm = 0.5f;
constexpr float kNextItemRearm = 0.75f;
constexpr int kWornBelow = 10;  // a stain under this goes on the next rub

// One row per task, in step order (row index = step - 1). The cleaning tools carry no
// marker (255); the later targets are marked at 251, the wall pieces armed at 254.
constexpr StepRow kPoolSteps[] = {
    {.step = 1,
     .kind = StepKind::Own,
     .armedAt = Swimming::kNormal,
     .group = Swimming::Garbage,
     .next = 2,
     .rearmAfter = 1.5f,
     .tapTargetAt = kDropZone},
    {.step = 2,
     .kind = StepKind::Own,
     .item = Swimming::Net,
     .armedAt = Swimming::kNormal,
     .group = Swimming::NetCatch,
     .probeOffset = kNetProbe,
     .next = 3,
     .rearmAfter = 1.5f,
     .tapTargetAt = kToolZone},
    {.step = 3,
     .kind = StepKind::Own,
     .item = Swimming::Brush,
     .armedAt = Swimming::kNormal,
     .group = Swimming::DustSpots,
     .probeOffset = {0, 50},
     .sound = "BathRoom_BroomSnd.mp3",
     .nextTool = Swimming::Wiper,
     .next = 4,
     .rearmAfter = 1.5f,
     .tapTargetAt = kToolZone},
    {.step = 4,
     .kind = StepKind::Own,
     .item = Swimming::Wiper,
     .armedAt = Swimming::kNormal,
     .group = Swimming::WaterStains,
     .probeOffset = {0, -100},
     .sound = "BathRoom_MopSnd.mp3",
     .next = 5,
     .rearmAfter = 0.75f,
     .tapTargetAt = kToolZone},
    {.step = 5,
     .kind = StepKind::Tap,
     .item = Swimming::Umbrella,
     .armedAt = Swimming::kMarked,
     .tappedPicture = "SW_Umb2.png",
     .tapLocks = true,
     .next = 6,
     .rearmAfter = 0.75f,
     .hint = StepHint::TapOnItem},
    {.step = 6,
     .kind = StepKind::Own,
     .item = Swimming::Cap,
     .armedAt = Swimming::kMarked,
     .onto = Swimming::CapInPlace,
     .next = 7,
     .rearmAfter = 1.0f,
     .hint = StepHint::ItemToItem},
    {.step = 7,
     .kind = StepKind::Own,
     .item = Swimming::DrainValve,
     .armedAt = Swimming::kMarked,
     .next = 8,
     .rearmAfter = 3.0f,
     .hint = StepHint::TapOnItem},
    {.step = 8,
     .kind = StepKind::OpenPopup,
     .item = Swimming::WallCrack,
     .armedAt = Swimming::kMarked,
     .popup = Swimming::WallRepair,
     .next = 9,
     .rearmAfter = 0.5f,
     .hint = StepHint::TapOnItem},
    {.step = 9,
     .kind = StepKind::Repair,
     .popup = Swimming::WallRepair,
     .next = 10,
     .rearmAfter = 2.0f,
     .hint = StepHint::PieceToSlot},
    {.step = 10,
     .kind = StepKind::OpenPopup,
     .item = Swimming::Chair,
     .armedAt = Swimming::kMarked,
     .popup = Swimming::ChairRepair,
     .next = 11,
     .rearmAfter = 0.5f,
     .hint = StepHint::TapOnItem},
    {.step = 11,
     .kind = StepKind::Own,
     .item = Swimming::TrayTool,
     .armedAt = Swimming::kMarked,
     .next = 12,
     .rearmAfter = 0.5f,
     .hint = StepHint::ItemToTapTarget,
     .tapTargetAt = Vec2{585, 470}},  // over the chair's torn seat
    {.step = 12,
     .kind = StepKind::Own,
     .item = Swimming::ToolInUse,
     .armedAt = Swimming::kMarked,
     .next = 13,
     .rearmAfter = 2.0f,
     .hint = StepHint::TapOnItem},
    {.step = 13,
     .kind = StepKind::Own,
     .item = Swimming::FillValve,
     .armedAt = Swimming::kMarked,
     .next = 14,
     .rearmAfter = 3.5f,
     .hint = StepHint::TapOnItem},
    {.step = 14,
     .kind = StepKind::Own,
     .item = Swimming::Ball,
     .armedAt = Swimming::kMarked,
     .next = 15,
     .rearmAfter = 1.0f,
     .hint = StepHint::ItemToTapTarget,
     .tapTargetAt = Vec2{285, 170}},
    {.step = 15,
     .kind = StepKind::Own,
     .item = Swimming::Tube,
     .armedAt = Swimming::kMarked,
     .hint = StepHint::ItemToTapTarget,
     .tapTargetAt = Vec2{685, 100}},
};

void playOnce(const char* sound) {
    AudioEngine::instance().playEffect(sound);
}

}  // namespace

Swimming::Swimming() : TimerArmedRoom(kPoolSetup, kPoolSteps) {}

std::unique_ptr<Scene> Swimming::createScene() {
    return makeScene<Swimming>();
}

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
    return {};
}

// --- layout ---

void Swimming::buildLayout() {
    buildScenery();
    buildTargets();
    for (const ItemSpot& s : kTools) addItem(s.item, s.at);
    buildWallPopup();
    buildChairPopup();
    // Above the close-ups, so the piece in the hand is drawn over them.
    pieceCarrier = SH.GetSprite(this, 1, "CloseNormal.png", kParked, 10);
}

void Swimming::buildScenery() {
    for (const ItemSpot& s : kPoolLayout) addItem(s.item, s.at);
    item(CleanWater)->setOpacity(0);
    SH.GetSprite(this, kLeftChair.scale, kLeftChair.picture, kLeftChair.position)
        ->setFlippedX(true);
    for (const ItemSpot& s : kPoolLayoutAfterChair) addItem(s.item, s.at);
    item(CapInPlace)->setVisible(false);
}

void Swimming::buildTargets() {
    auto parked = [this](const std::string& picture) {
        return SH.GetSprite(this, 1, picture, kParked);
    };
    for (size_t k = 0; k < garbage_.size(); ++k) {
        const std::string n = std::to_string(k + 1);
        garbage_[k] = parked("SW_Garbage" + n + ".png");
        if (k < stains_.size()) stains_[k] = parked("WaterDst" + n + ".png");
        if (k < kOwnDustPictures) dust_[k] = parked("Dust" + n + ".png");
        if (k < 2) netCatch_[k] = parked("SW_Leaf.png");
    }
    for (size_t k = 0; k < std::size(kLateDust); ++k)
        dust_[kOwnDustPictures + k] = parked(kLateDust[k]);
    for (size_t k = 0; k < std::size(kFlowers); ++k) netCatch_[2 + k] = parked(kFlowers[k]);

    for (size_t k = 0; k < garbage_.size(); ++k) garbage_[k]->setPosition(kGarbageAt[k]);
    for (size_t k = 0; k < dust_.size(); ++k) dust_[k]->setPosition(kDustAt[k]);
    for (size_t k = 0; k < stains_.size(); ++k) stains_[k]->setPosition(kStainAt[k]);
    netCatch_[0]->setPosition(kLeafAt[0]);
    netCatch_[1]->setPosition(kLeafAt[1]);
    netCatch_[2]->setPosition(kFlowerAt[0]);
    netCatch_[3]->setPosition(kFlowerAt[1]);
}

void Swimming::buildWallPopup() {
    wallPopup = addWallRepair(kWallBackdrop, std::size(kWallBackdrop), item(WallCrack));
}

void Swimming::buildChairPopup() {
    chairPopup = addPopupLayer();
    buildPlacements(&kChairBackdrop, 1, chairPopup);
    for (const ItemSpot& s : kChairParts) addItem(s.item, s.at, chairPopup);
    addPopup(RepairPopup{.layer = chairPopup});
}

void Swimming::bringInFirstTool() {
    SH.ObjEntryEffect(item(Bin), kBinRest, kEdgeMode, kSlideTime, kEntryDelay, true);
}

// --- arming, hints and routing ---

void Swimming::armStep(int index) {
    const StepRow& r = row(index);
    if (r.kind != StepKind::Own) return TimerArmedRoom::armStep(index);
    if (Sprite* s = item(r.item); s && r.armedAt != kNormal) s->setOpacity(r.armedAt);
}

void Swimming::showHint(int index) {
    const StepRow& r = row(index);
    const Sprite* tool = item(r.item);
    switch (r.step) {
        case 1:
            for (const Sprite* g : garbage_)
                if (g->getOpacity() == kNormal)
                    return void(
                        SH.setMoveIndication(this, g->getPosition(), item(Bin)->getPosition(), 0));
            return;
        case 2:
            for (const Sprite* t : netCatch_)
                if (t->getOpacity() == kNormal)
                    return void(
                        SH.setMoveIndication(this, tool->getPosition(), t->getPosition(), 0));
            return;
        case 3:
        case 4:
            for (const Sprite* t : targets(Group(r.group)))
                if (t->getOpacity() != 0)
                    return void(
                        SH.setMoveIndication(this, tool->getPosition(), t->getPosition(), 0));
            return;
        default:
            return TimerArmedRoom::showHint(index);
    }
}

bool Swimming::pickStep(int index, Vec2 p) {
    const StepRow& r = row(index);
    if (r.kind != StepKind::Own) {
        if (!TimerArmedRoom::pickStep(index, p)) return false;
        // Only the current target is marked; a used one is back to normal.
        if (r.kind != StepKind::Repair) item(r.item)->setOpacity(kNormal);
        return true;
    }
    switch (r.step) {
        case 1:
            return pickGarbage(p);
        case 2:
        case 3:
        case 4:
            // Only in their own task: the wiper is still sliding out when the umbrella's hint
            // comes, and caught back then it would bring the finished task back for good.
            if (taskStep != r.step || !item(r.item)->getBoundingBox().containsPoint(p))
                return false;
            return grab(index, p);
        case 6:
            // The cap keeps its marker while held.
            return isArmed(item(r.item), r.armedAt, p) && grab(index, p, true);
        case 7:
        case 13:
            if (!isArmed(item(r.item), r.armedAt, p)) return false;
            turnValve(Item(r.item));
            return true;
        case 11:
            return pickRepairTool(p);
        case 12:
            if (!isArmed(item(r.item), r.armedAt, p)) return false;
            repairTap();
            return true;
        case 14:
        case 15:
            return isArmed(item(r.item), r.armedAt, p) && grab(index, p);
        default:
            return false;
    }
}

void Swimming::moveStep(int index, Vec2 p) {
    switch (row(index).step) {
        case 1:
            return moveGarbage(p);
        case 2:
            return moveNet(p);
        case 3:
        case 4:
            return applyRub(index, p);
        case 6:
            return moveCap(p);
        case 11:
            return moveRepairTool(p);
        case 14:
        case 15:
            return moveFloater(index, p);
        default:
            return TimerArmedRoom::moveStep(index, p);
    }
}

void Swimming::endStep(int index) {
    const StepRow& r = row(index);
    switch (r.step) {
        case 1:
            return returnGarbage();
        case 3:
        case 4:
            stopLoopSound();
            return goHome(index);
        case 2:
        case 6:
        case 14:
        case 15:
            return goHome(index);
        case 11:
            return returnRepairTool();
        default:
            return TimerArmedRoom::endStep(index);
    }
}

// Every pick starts alike: the hint goes, the tap sound, the lock; the item jumps to the
// finger and remembers where it came from.
bool Swimming::grab(int index, Vec2 p, bool keepsMarker) {
    Sprite* s = item(row(index).item);
    SH.ClearIndication(this);
    playOnce("ToolTapSFX.mp3");
    isBusy = true;
    if (!keepsMarker) s->setOpacity(kNormal);
    toolPicked[static_cast<size_t>(index)] = true;
    dragOrigin = s->getPosition();
    s->setPosition(toParentOf(s, p));
    return true;
}

// A released item glides back to where it was picked and its task is offered again.
void Swimming::goHome(int index) {
    const StepRow& r = row(index);
    toolPicked[static_cast<size_t>(index)] = false;
    item(r.item)->runAction(moveTo(kHomeTime, dragOrigin));
    taskStep = r.step;
    scheduleRearm(kReturnRearm);
}

// --- task 1: garbage into the bin ---

// The lowest-numbered item under the finger is taken; the bin's tag remembers which (1 to 9).
bool Swimming::pickGarbage(Vec2 p) {
    for (size_t k = 0; k < garbage_.size(); ++k) {
        Sprite* g = garbage_[k];
        if (!g->isVisible() || g->getOpacity() != kNormal || !g->getBoundingBox().containsPoint(p))
            continue;
        SH.ClearIndication(this);
        playOnce("ToolTapSFX.mp3");
        isBusy = true;
        toolPicked[0] = true;
        dragOrigin = liftGarbage(g, item(Bin), static_cast<int>(k) + 1, "BathRoom_DustUse2.png", p);
        return true;
    }
    return false;
}

void Swimming::moveGarbage(Vec2 p) {
    const int k = item(Bin)->getTag();
    if (k < 1 || k > static_cast<int>(garbage_.size())) return;
    Sprite* g = garbage_[static_cast<size_t>(k - 1)];
    g->setPosition(p);
    collisionProbe->setPosition(p);
    if (!collisionProbe->getBoundingBox().intersectsRect(tapTarget->getBoundingBox()) ||
        g->getOpacity() != kNormal)
        return;
    toolPicked[0] = false;
    ++taskCounter;
    throwGarbage(g, kBinLanding, [this] { garbageThrown(); });
}

void Swimming::garbageThrown() {
    closeBin(this, item(Bin), "BathRoom_DustUse1.png");
    if (taskCounter < static_cast<int>(garbage_.size())) {
        taskStep = 1;
        scheduleRearm(kNextItemRearm);
        return;
    }
    taskCounter = 0;
    taskStep = row(0).next;
    toolLeaves(Bin, Net);
    scheduleRearm(row(0).rearmAfter);
}

void Swimming::returnGarbage() {
    toolPicked[0] = false;
    item(Bin)->setTexture("BathRoom_DustUse1.png");
    const int k = item(Bin)->getTag();
    if (k >= 1 && k <= static_cast<int>(garbage_.size()))
        carryGarbageHome(garbage_[static_cast<size_t>(k - 1)], dragOrigin);
    taskStep = 1;
    scheduleRearm(kReturnRearm);
}

// The finished tool slides out to the right and the next one comes in 1 s later.
void Swimming::toolLeaves(Item tool, int nextTool) {
    SH.ObjExitEffect(item(tool), kEdgeMode, kSlideTime, kExitDelay, true);
    if (Sprite* next = item(nextTool))
        SH.ObjEntryEffect(next, kToolRest, kEdgeMode, kSlideTime, kEntryDelay, true);
}

// --- task 2: the net takes a leaf or a flower on its first touch ---

void Swimming::moveNet(Vec2 p) {
    const StepRow& r = row(1);
    Sprite* net = item(Net);
    net->setPosition(p);
    collisionProbe->setPosition(p + r.probeOffset);
    const Rect probe = collisionProbe->getBoundingBox();
    for (Sprite* t : netCatch_) {
        if (!t->isVisible() || !probe.intersectsRect(t->getBoundingBox())) continue;
        t->setVisible(false);
        t->setOpacity(kMarked);
        net->setTexture("SW_LNetU.png");
        ++taskCounter;
    }
    if (taskCounter < static_cast<int>(netCatch_.size())) return;
    toolPicked[1] = false;
    SH.PlayParticleComp(this, kDirtyWaterAt, true);
    taskCounter = 0;
    taskStep = r.next;
    toolLeaves(Net, Brush);
    scheduleRearm(r.rearmAfter);
}

// --- tasks 3 and 4: the brush and the wiper wear their targets down ---

void Swimming::applyRub(int index, Vec2 p) {
    const StepRow& r = row(index);
    Sprite* tool = item(r.item);
    tool->setPosition(p);
    collisionProbe->setPosition(p + r.probeOffset);
    const Rect probe = collisionProbe->getBoundingBox();
    const std::span<Sprite* const> list = targets(Group(r.group));
    for (Sprite* t : list) {
        if (!t->isVisible() || !probe.intersectsRect(t->getBoundingBox())) continue;
        startLoopSound(r.sound);
        if (t->getOpacity() >= kWornBelow) {
            t->setOpacity(t->getOpacity() - 2);
            continue;
        }
        // The sound stops with each spot gone and starts again on the next one worked.
        stopLoopSound();
        t->setOpacity(0);
        t->setVisible(false);
        SH.PlayParticleComp(this, t->getPosition(), true);
        if (++taskCounter < static_cast<int>(list.size())) continue;
        toolPicked[static_cast<size_t>(index)] = false;
        taskCounter = 0;
        taskStep = r.next;
        toolLeaves(Item(r.item), r.nextTool);
        scheduleRearm(r.rearmAfter);
        return;
    }
}
