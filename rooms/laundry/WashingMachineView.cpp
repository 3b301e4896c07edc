#include "rooms/laundry/WashingMachineView.h"

#include "frame/Router.h"
#include "toolkit/SpriteHelper.h"
#include "toolkit/StandardTasks.h"

using namespace engine;
using namespace standard;

namespace {

using Laundry = WashingMachineView;

constexpr Placement kTub{"WV_Bathtub.png", {-46, 429}};
constexpr Placement kMachine{"WV_Machine.png", {871, 313}};

// In the machine's own space; made at its middle, then moved into the window.
constexpr Vec2 kMachineClothAt[] = {{348, 218}, {338, 222}, {371, 230},
                                    {317, 251}, {331, 197}, {309, 207}};
constexpr Vec2 kWashAnimationAt{276, 228};
constexpr Vec2 kStartButtonAt{212, 378};

// The bottle on the shelf and the clothes line; the line's places and pegs wait hidden.
constexpr Placement kShelfAndLine[] = {
    {"Wv_Bottle.png", {376, 450}},
    {"WV_ClothRop.png", {523, 706}},
};
constexpr Placement kLineSpots[] = {
    {"WV_RopeClothShade1.png", {171, 630}}, {"WV_RopeClothShade2.png", {364, 614}},
    {"WV_RopeClothShade3.png", {550, 610}}, {"WV_RopeClothShade4.png", {683, 649}},
    {"WV_RopeClothShade5.png", {815, 622}}, {"WV_RopeClothShade6.png", {1002, 649}},
};
// One more peg than clothes: the last cloth hangs from two.
constexpr Placement kPegs[] = {
    {"WV_RopeClothClip.png", {172, 721}},  {"WV_RopeClothClip.png", {364, 706}},
    {"WV_RopeClothClip.png", {550, 706}},  {"WV_RopeClothClip.png", {680, 708}},
    {"WV_RopeClothClip.png", {817, 712}},  {"WV_RopeClothClip.png", {957, 722}},
    {"WV_RopeClothClip.png", {1042, 726}},
};
constexpr ItemPlacement kPowder{Laundry::Powder, {"Wv_Powedertool.png", {476, 451}}};

// Some lie beyond the design width: the layer's 0.8 squeeze shows x from -128 to 1152.
constexpr Placement kDustPatches[] = {
    {"Dust1.png", {-47, 622}}, {"Dust3.png", {1102, 661}}, {"Dust1.png", {338, 727}},
    {"Dust3.png", {379, 279}}, {"Dust1.png", {760, 402}},
};
constexpr Placement kCobwebs[] = {
    {"Bedroom_SpiderNet.png", {116, 394}},
    {"Bedroom_SpiderNet.png", {636, 707}},
    {"Bedroom_SpiderNet.png", {723, 476}},
};
constexpr Placement kWaterSpots[] = {
    {"WaterDst1.png", {13, 135}},
    {"WaterDst2.png", {264, 200}},
    {"WaterDst3.png", {482, 134}},
    {"WaterDst4.png", {925, 40}},
};
constexpr Placement kStains[] = {
    {"SpreyDust1.png", {237, 518}},
    {"SpreyDust2.png", {802, 666}},
};
// The dusting run's dirt, in creation order.
constexpr GroupPlacements kDirt[] = {
    {Laundry::DustPatches, kDustPatches},
    {Laundry::Cobwebs, kCobwebs},
    {Laundry::WaterSpots, kWaterSpots},
    {Laundry::Stains, kStains},
};
static_assert(eachGroupOnce(kDirt, Laundry::kRunGroups));

// The basket waits 500 left of its rest, like the tools.
constexpr Placement kBasket{"WV_BasketDown.png", {-444, 136}};

// Where the hand points on the machine: the window, the door swung open, the drawer.
constexpr Vec2 kPorthole{923, 286};
constexpr Vec2 kOpenDoor{646, 300};
constexpr Vec2 kDrawer{1028, 450};

// A tap on a part of the machine: it locks the room and makes no burst. A part is tapped
// more than once: its use n (from 1) is armed 2n - 2 below kArmed, under the one its last
// tap left it at.
struct MachineTap {
    int step;
    Laundry::Item part;
    int use = 1;
    const char* picture = nullptr;
    float rearmAfter = 0.5f;
    Hint hint = Hint::PulseOnPoint;
    Vec2 hintAt{};
};
constexpr int armedForUse(int use) {
    return kArmed - 2 * (use - 1);
}
constexpr TaskRow machineTap(const MachineTap& tap) {
    return {.step = tap.step,
            .kind = TaskKind::Tap,
            .item = tap.part,
            .armedAt = armedForUse(tap.use),
            .tappedPicture = tap.picture,
            .tapLocks = true,
            .tapBurst = false,
            .next = tap.step + 1,
            .rearmAfter = tap.rearmAfter,
            .hint = tap.hint,
            .hintAt = tap.hintAt};
}

constexpr const char* kDoorOpen = "WV_MachineOpen.png";
constexpr const char* kDoorShut = "WV_MachineClose.png";

// After the dusting run, whose water tool hands over to the basket, which comes in like a
// tool.
constexpr TaskRow kAfterTheRun[] = {
    machineTap({.step = 5, .part = Laundry::Door, .picture = kDoorOpen, .hintAt = kPorthole}),
    {.step = Laundry::kLoadStep,
     .kind = TaskKind::Own,
     .item = Laundry::Basket,
     .targets = Laundry::BasketClothes,
     .next = 7,
     .rearmAfter = 0.5f,
     .hint = Hint::ItemToTapTarget,
     .tapTargetAt = kPorthole},
    machineTap(
        {.step = 7, .part = Laundry::Door, .use = 2, .picture = kDoorShut, .hintAt = kOpenDoor}),
    machineTap({.step = 8,
                .part = Laundry::PowderBox,
                .picture = "WV_MachinePowederOpenBox.png",
                .hintAt = kDrawer}),
    // The pour takes 2.4 s; the next hint comes as it ends.
    {.step = Laundry::kPowderStep,
     .kind = TaskKind::Own,
     .item = Laundry::Powder,
     .next = 10,
     .rearmAfter = 2.4f,
     .hint = Hint::ItemToTapTarget,
     .tapTargetAt = kDrawer},
    machineTap({.step = 10,
                .part = Laundry::PowderBox,
                .use = 2,
                .picture = "WV_MachinePowederCloseBox.png",
                .hintAt = kDrawer}),
    // The stop is armed only when the 4.1 s wash is over.
    machineTap({.step = Laundry::kStartStep,
                .part = Laundry::StartButton,
                .rearmAfter = Laundry::kWashTime,
                .hint = Hint::PulseOnItem}),
    machineTap({.step = Laundry::kStopStep,
                .part = Laundry::StartButton,
                .use = 2,
                .hint = Hint::PulseOnItem}),
    machineTap(
        {.step = 13, .part = Laundry::Door, .use = 3, .picture = kDoorOpen, .hintAt = kPorthole}),
    {.step = Laundry::kUnloadStep,
     .kind = TaskKind::Own,
     .targets = Laundry::MachineClothes,
     .next = 15,
     .rearmAfter = 0.5f},
    machineTap(
        {.step = 15, .part = Laundry::Door, .use = 4, .picture = kDoorShut, .hintAt = kOpenDoor}),
    // Picked here, the basket takes one below its arming, as every armed use does. The hang's
    // own pick rule says 253, the load step's mark; the two rules disagree, and the arming
    // rule is the one kept.
    {.step = Laundry::kHangStep,
     .kind = TaskKind::Own,
     .item = Laundry::Basket,
     .armedAt = armedForUse(2),
     .targets = Laundry::LineSpots,
     .next = 0,  // the last step: the level is complete
     .rearmAfter = 0.5f,
     .tapTargetAt = kPorthole},
};
constexpr auto kLaundrySteps = afterDustingRun({.thenTool = Laundry::Basket}, kAfterTheRun);
static_assert(Laundry::rowsAreWhole(kLaundrySteps));

}  // namespace

const OwnTask WashingMachineView::kOwnTasks[] = {
    {.task = kLoadStep,
     .arm = &Laundry::armItem,
     .pick = &Laundry::pickBasketCloth,
     .move = &Laundry::dropIntoMachine,
     .end = &Laundry::returnBasketCloth},
    {.task = kPowderStep,
     .arm = &Laundry::armItem,
     .pick = &Laundry::pickPowder,
     .move = &Laundry::pourPowder,
     .end = &Laundry::returnPowder},
    // The start and stop buttons are tapped by the shared rule; the wash is the room's.
    {.task = kStartStep, .tapped = &Laundry::startWash},
    {.task = kStopStep, .tapped = &Laundry::stopWash},
    {.task = kUnloadStep,
     .arm = &Laundry::armMachineClothes,
     .hint = &Laundry::hintUnload,
     .pick = &Laundry::pickMachineCloth,
     .move = &Laundry::dropIntoBasket,
     .end = &Laundry::returnMachineCloth},
    {.task = kHangStep,
     .arm = &Laundry::armItem,
     .hint = &Laundry::hintHang,
     .pick = &Laundry::pickHangingCloth,
     .move = &Laundry::dropOnLine,
     .end = &Laundry::unhangCloth},
};

WashingMachineView::WashingMachineView() : TimerArmedRoom(kSetup, kLaundrySteps, kOwnTasks) {}

std::unique_ptr<Scene> WashingMachineView::createScene() {
    return makeScene<WashingMachineView>();
}

// --- layout ---

void WashingMachineView::buildLayout() {
    buildPlacements({&kTub, 1});
    buildMachine();
    buildPlacements(kShelfAndLine);
    // Hidden until a cloth is on its way to its place.
    for (const Placement& spot : kLineSpots) {
        addGroup(LineSpots, {&spot, 1});
        group(LineSpots).back()->setVisible(false);
    }
    for (const Placement& peg : kPegs) {
        addGroup(Pegs, {&peg, 1});
        group(Pegs).back()->setVisible(false);
    }
    addItem(kPowder.item, kPowder.at);
    addGroups(kDirt);
    addItems(kDustingTools);
    buildBasket();
    // Made last of the room, so the cloth in the hand is drawn over everything.
    pieceCarrier = SH.GetSprite(this);
}

// The door, the button, the drawer and the clothes inside are the machine's children.
void WashingMachineView::buildMachine() {
    Sprite* machine = addItem(Machine, kMachine);
    const Vec2 middle = SH.GetMid(machine);
    for (int k = 1; k <= kClothes; ++k) {
        Sprite* c =
            SH.GetSprite(machine, 1, "WV_MachineCloth" + std::to_string(k) + ".png", middle);
        c->setPosition(kMachineClothAt[k - 1]);
        c->setVisible(false);
        addToGroup(MachineClothes, c);
    }
    addItem(WashAnimation, {"WV_ClothAnim1.png", kWashAnimationAt}, machine)->setVisible(false);
    addItem(Door, {kDoorShut, middle}, machine);
    addItem(StartButton, {"WV_MachineButton.png", kStartButtonAt}, machine);
    addItem(PowderBox, {"WV_MachinePowederCloseBox.png", middle}, machine);
}

// The clothes lie between the basket's back and its front.
void WashingMachineView::buildBasket() {
    Sprite* basket = addItem(Basket, kBasket);
    const Vec2 middle = SH.GetMid(basket);
    for (int k = 1; k <= kClothes; ++k)
        addToGroup(BasketClothes,
                   SH.GetSprite(basket, 1, "WV_BasketCloth" + std::to_string(k) + ".png", middle));
    addItem(BasketFront, {"WV_BasketUp.png", middle}, basket);
}

// --- the laundry's own steps, routed from the shared rules ---

void WashingMachineView::armMachineClothes(int index) {
    for (Sprite* c : group(MachineClothes)) c->setOpacity(row(index).armedAt);
}

void WashingMachineView::hintUnload(int) {
    SH.setMoveIndication(this, kPorthole, item(Basket).getPosition(), 0);
}

// The first place on the line still waiting for its cloth.
void WashingMachineView::hintHang(int) {
    for (const Sprite* spot : group(LineSpots)) {
        if (spot->getOpacity() != kOpaque) continue;
        SH.setMoveIndication(this, item(Basket).getPosition(), spot->getPosition(), 0);
        return;
    }
}

void WashingMachineView::returnBasketCloth(int index) {
    returnToPlace(index, cloth(BasketClothes, clothIndex));
}

void WashingMachineView::returnPowder(int index) {
    returnToPlace(index, &item(Powder));
}

void WashingMachineView::returnMachineCloth(int index) {
    returnToPlace(index, cloth(MachineClothes, clothIndex));
}

// The line's outline goes with the cloth it was showing the way for.
void WashingMachineView::unhangCloth(int index) {
    if (Sprite* spot = cloth(LineSpots, clothIndex)) spot->setVisible(false);
    returnToPlace(index, cloth(BasketClothes, clothIndex));
}
