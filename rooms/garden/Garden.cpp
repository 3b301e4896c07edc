#include "rooms/garden/Garden.h"

#include <cstdio>
#include <string>

#include "engine/action/Action.h"
#include "engine/media/Audio.h"
#include "frame/Router.h"
#include "toolkit/PanelSlide.h"
#include "toolkit/SpriteHelper.h"
#include "toolkit/StandardTasks.h"

using namespace engine;
using namespace standard;

namespace {

// The bench and its cracks share this scale, but the cracks are placed in room coordinates.
// Changing it alone would resize them all without moving the cracks along with the bench.
constexpr float kBenchScale = 0.75f;
constexpr Placement kBenchCracks[] = {
    {"Garden_BenchCut1.png", {835, 540}, kBenchScale},
    {"Garden_BenchCut2.png", {831, 495}, kBenchScale},
    {"Garden_BenchCut3.png", {1070, 575}, kBenchScale},
};
// The four parts of the broken bowl lie on one another and make it whole.
constexpr Vec2 kBowlAt{313, 187};
constexpr const char* kBowlParts[] = {"Garden_FlowerHubU1.png", "Garden_FlowerHubU2.png",
                                      "Garden_FlowerHubU3.png", "Garden_FlowerHubU4.png"};
constexpr Placement kFlowersAndPots[] = {
    {"Garden_Flower.png", {-103, 304}}, {"Garden_Flower.png", {44, 174}},
    {"Garden_Flower.png", {150, 325}},  {"Garden_Flower.png", {831, 306}},
    {"Garden_Flower.png", {1061, 218}}, {"Garden_Flower.png", {808, 63}},
    {"Garden_Flower3.png", {1044, 77}}, {"Garden_Flower3.png", {-5, 52}},
    {"Garden_PotU.png", {428, 60}},     {"Garden_PotU.png", {566, 198}},
    {"Garden_PotU.png", {515, 325}},
};
// Used twice: the pot is drawn here, and the mopping row sends the tap target here, so the next
// tap lands on the pot.
constexpr Vec2 kFallenPotAt{726, 377};

constexpr Placement kLeaves[] = {
    {"BathRoom_Leaf.png", {857, 193}},
    {"BathRoom_Leaf.png", {323, 287}},
    {"Garden_Leaf.png", {235, 101}},
};
constexpr Placement kGarbage[] = {
    {"Garden_Ball.png", {238, 178}},       {"Kitchen_Garbage11.png", {688, 220}},
    {"Kitchen_Garbage0.png", {177, 476}},  {"Garden_T-Shirt.png", {33, 287}},
    {"Garden_Pent.png", {957, 377}},       {"Kitchen_Garbage18.png", {372, 210}},
    {"Kitchen_Garbage22.png", {843, 506}},
};
constexpr Placement kSpiderNets[] = {
    {"BathRoom_SpiderNet.png", {903, 540}},
    {"BathRoom_SpiderNet.png", {11, 489}},
    {"BathRoom_SpiderNet.png", {275, 590}},
};
constexpr Placement kDirt[] = {
    {"BathRoom_WiperDust1.png", {337, 303}}, {"BathRoom_WiperDust2.png", {618, 304}},
    {"BathRoom_WiperDust3.png", {686, 130}}, {"BathRoom_WiperDust4.png", {601, 50}},
    {"Garden_Dirt.png", {249, 47}},          {"BathRoom_WiperDust6.png", {965, 382}},
    {"BathRoom_WiperDust7.png", {873, 204}},
};

// The repair tools' places in the tray's column.
constexpr Vec2 kPluckerRest{1080, 570};
// Nearly the same spot as kBrushRest, just as the plucker and the slat share the top one. Two
// tools of one spot would overlap if both rested there at once.
constexpr Vec2 kPlateRest{1075, 435};
constexpr Vec2 kNailBoxRest{1072, 148};
constexpr Vec2 kHammerRest{1065, 292};
constexpr Vec2 kBrushRest{1076, 431};
constexpr Vec2 kSlatRest{1076, 570};
constexpr Vec2 kHammerProbe{-50, 25};  // the hammer's head, left of the finger
constexpr Vec2 kBrushOffset{-10, 50};
constexpr Vec2 kBrushProbe{-15, 100};  // the bristles, above the finger
constexpr int kHeldOverCloseUp = 6;

// The board and the bench are both nailed, hammered and painted.
constexpr TaskRow kNailIn{.kind = TaskKind::Contact,
                          .item = Garden::NailBox,
                          .rest = kNailBoxRest,
                          .hint = Hint::ItemToTrigger};
constexpr TaskRow kHammerDown{.kind = TaskKind::Contact,
                              .item = Garden::Hammer,
                              .rest = kHammerRest,
                              .probeOffset = kHammerProbe,
                              .heldPicture = "Garden_HammerU.png",
                              .restPicture = "Garden_HammerP.png",
                              .hint = Hint::ItemToTrigger};
constexpr TaskRow kPaintOver{.kind = TaskKind::Own,
                             .item = Garden::PaintBrush,
                             .rest = kBrushRest,
                             .toolOffset = kBrushOffset,
                             .probeOffset = kBrushProbe,
                             .sound = kMopSound,
                             .hint = Hint::ItemToTrigger};

constexpr TaskRow kGardenTasks[] = {
    kSweepLeaves.on(Garden::Broom, Garden::Leaves).thenTapTargetAt(kOverTheBin),
    kGarbageIntoBin.on(Garden::Dustpan, Garden::Garbage).restingAt(kHigh),
    kRemoveNets.on(Garden::NetRemover, Garden::SpiderNets),
    kMopFloor.on(Garden::Wiper, Garden::Dirt).thenTapTargetAt(kFallenPotAt),
    // The pot, then the bowl; its pieces are the room's own carry.
    kTapOnTapTarget,
    {.kind = TaskKind::Own},
    // The board.
    {.kind = TaskKind::Tap, .item = Garden::BrokenBoard, .hint = Hint::PulseOnItem},
    {.kind = TaskKind::Contact,
     .item = Garden::Plucker,
     .rest = kPluckerRest,
     .heldPicture = "Garden_PluckerU.png",
     .restPicture = "Garden_PluckerP.png",
     .heldZ = kHeldOverCloseUp,
     .hint = Hint::ItemToTrigger},
    {.kind = TaskKind::Contact,
     .item = Garden::Plate,
     .rest = kPlateRest,
     .heldPicture = "Garden_PlateU.png",
     .restPicture = "Garden_PlateP.png",
     .heldZ = kHeldOverCloseUp,
     .hint = Hint::ItemToTrigger},
    kNailIn,
    kHammerDown,
    kPaintOver,
    // The bench.
    {.kind = TaskKind::Tap, .item = Garden::Bench, .hint = Hint::PulseOnItem},
    {.kind = TaskKind::Contact,
     .item = Garden::Slat,
     .rest = kSlatRest,
     .restPicture = "Garden_BenchWoodP1.png",
     .hint = Hint::ItemToTrigger},
    kNailIn,
    kHammerDown,
    // Over the bench's cuts, one by one.
    kPaintOver.on(Garden::PaintBrush, Garden::BenchCuts).pointing(Hint::ItemToFirstTarget),
};
static_assert(std::size(kGardenTasks) == Garden::kTaskCount && Garden::rowsAreWhole(kGardenTasks));

constexpr Vec2 kTrayAt{1070, 384};
constexpr float kSlide = 0.5f;

void playZoom() {
    AudioEngine::instance().playEffect("ZoomSFX.mp3");
}

}  // namespace

// --- the room's own tasks ---

const OwnTask Garden::kOwnTasks[] = {
    {.task = TapPotAndBowl, .tapped = &Garden::tapPotOrBowl},
    {.task = PlaceBowlPieces,
     .hint = &Garden::hintPieces,
     .pick = &Garden::pickPiece,
     .move = &Garden::movePiece,
     .end = &Garden::returnPiece},
    {.task = OpenBoard, .tapped = &Garden::openBoard},
    {.task = PullOldNails, .touched = &Garden::pullOldNails},
    {.task = LayPlate, .touched = &Garden::layPlate},
    {.task = PutBoardNails, .touched = &Garden::putBoardNail},
    {.task = HammerBoard, .touched = &Garden::hammerBoardNail},
    {.task = PaintBoard, .move = &Garden::paintBoard},
    {.task = OpenBench, .tapped = &Garden::openBench},
    {.task = LaySlats, .pick = &Garden::pickSlat, .touched = &Garden::laySlat},
    {.task = PutBenchNails, .touched = &Garden::putBenchNail},
    {.task = HammerBench, .touched = &Garden::hammerBenchNail},
    {.task = PaintBench, .move = &Garden::paintBench},
};

Garden::Garden() : ToolPanelRoom(kSetup, kGardenTasks, kOwnTasks) {}

std::unique_ptr<Scene> Garden::createScene() {
    return makeScene<Garden>();
}

void Garden::buildLayout() {
    SH.GetSprite(this, 1, "Garden_Fountain.png", {471, 553});
    bench = SH.GetSprite(this, kBenchScale, "Garden_Bench.png", {951, 501});
    setItem(Bench, bench);
    for (size_t k = 0; k < benchCracks.size(); ++k)
        benchCracks[k] = SH.GetSprite(this, kBenchCracks[k].scale, kBenchCracks[k].picture,
                                      kBenchCracks[k].position);
    brokenBoard = SH.GetSprite(this, 1, "Garden_BordCrack1.png", {-5, 500});
    setItem(BrokenBoard, brokenBoard);
    for (size_t k = 0; k < bowlParts.size(); ++k)
        bowlParts[k] = SH.GetSprite(this, 1, kBowlParts[k], kBowlAt);
    buildPlacements(kFlowersAndPots);
    fallenPot = SH.GetSprite(this, 1, "Garden_PotP.png", kFallenPotAt);
    addGroup(Leaves, kLeaves);
    addGroup(Garbage, kGarbage);
    addGroup(SpiderNets, kSpiderNets);
    addGroup(Dirt, kDirt);
    addRowItems();
    buildBowlCloseUp();
    buildRepairs();
}

// The pattern may hold up to two %i; with just one, b is ignored. For example,
// "Garden_BenchWoodU%i.png" with 2 gives "Garden_BenchWoodU2.png". A name longer than 63
// characters would be cut short.
std::string Garden::picture(const char* pattern, int a, int b) {
    char name[64];
    std::snprintf(name, sizeof name, pattern, a, b);
    return name;
}

const Node* Garden::triggerOf(int task) const {
    switch (task) {
        case PutBoardNails:
        case HammerBoard:
            return boardNail(taskCounter);
        case PaintBoard:
            return &item(Plate);
        case LaySlats:
            return slatSlot(taskCounter);
        case PutBenchNails:
        case HammerBench:
            return benchNail(benchSlat(), taskCounter);
        default:
            return ToolPanelRoom::triggerOf(task);
    }
}

// --- the close-up, shared by the bowl, the board and the bench ---

void Garden::openCloseUp(Sprite* shown, Sprite* hidden) {
    backdrop->runAction(fadeIn(1));
    shown->setVisible(true);
    // The bowl comes first and passes null, as there is no earlier content to put away.
    if (hidden) hidden->setVisible(false);
    // The popup waits 0.5 s and grows for 0.5 s, so it is full size after 1 s, when the backdrop
    // has also faded in. The sound sits inside the spawn to start with the growth, not with the
    // tap. Callers time themselves by this: the bowl's pieces appear after 1.5 s.
    popup->runAction(
        sequence(delay(0.5f), spawn(callFunc(playZoom), easeBackOut(scaleTo(0.5f, 1)))));
    SH.ObjEntryEffect(toolTray, kTrayAt, panel::kEdgeMode, kSlide, 1, false);
}

// After a 1 s wait the popup shrinks to 0 by 1.5 s and the backdrop is gone by 2 s, the pause
// piecePlaced allows before rearming. Ending at scale 0 lets openCloseUp grow the popup again. The
// content stays visible inside it, so the next opening must name it as hidden.
void Garden::closeCloseUp() {
    backdrop->runAction(sequence(delay(1), fadeOut(1)));
    popup->runAction(sequence(delay(1), easeBackIn(scaleTo(0.5f, 0))));
    SH.ObjExitEffect(toolTray, panel::kEdgeMode, kSlide, 1, true);
}
