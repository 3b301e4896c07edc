#include "rooms/laundry/WashingMachineView.h"

#include <functional>

#include "frame/Router.h"
#include "toolkit/SpriteHelper.h"

using namespace engine;

namespace {

using W = WashingMachineView;

struct ItemSpot {
    W::Item item;
    Placement at;
};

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
constexpr ItemSpot kPowder{W::Powder, {"Wv_Powedertool.png", {476, 451}}};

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

// The tools and the basket wait 500 left of their rests; the first tool slides in at once.
constexpr Vec2 kToolRest{-72, 102};
constexpr Vec2 kWaterToolRest{-62, 120};
constexpr ItemSpot kTools[] = {
    {W::CobwebTool, {"Spider_Tool.png", {-572, 102}}},
    {W::DustTool, {"CleanView_UseTool3.png", {-572, 102}}},
    {W::StainTool, {"CleanView_UseTool4.png", {-572, 102}}},
    {W::WaterTool, {"CleanView_UseTool5.png", {-562, 120}}},
};
constexpr Placement kBasket{"WV_BasketDown.png", {-444, 136}};

// Where the hand points on the machine: the window, the door swung open, the drawer.
constexpr Vec2 kPorthole{923, 286};
constexpr Vec2 kOpenDoor{646, 300};
constexpr Vec2 kDrawer{1028, 450};

constexpr StepRow cleaning(int step, W::Item tool, W::Group targets, Vec2 toolOffset,
                           Vec2 probeOffset, Vec2 rest, int nextTool) {
    return CleanStep{.step = step,
                     .tool = tool,
                     .targets = targets,
                     .toolOffset = toolOffset,
                     .probeOffset = probeOffset,
                     .rest = rest,
                     .nextTool = nextTool,
                     .next = step + 1,
                     .rearmAfter = 1.5f,
                     .hint = StepHint::ToolToFirstLive};
}

// A tap on a part of the machine: it locks the room and makes no burst; the part is used
// more than once, so each use has its own armed value.
constexpr StepRow machineTap(int step, W::Item part, int armedAt, const char* picture,
                             float rearmAfter, StepHint hint, Vec2 hintAt = {}) {
    return TapStep{.step = step,
                   .item = part,
                   .armedAt = armedAt,
                   .tappedPicture = picture,
                   .locks = true,
                   .burst = false,
                   .next = step + 1,
                   .rearmAfter = rearmAfter,
                   .hint = hint,
                   .hintAt = hintAt};
}

constexpr const char* kDoorOpen = "WV_MachineOpen.png";
constexpr const char* kDoorShut = "WV_MachineClose.png";

constexpr StepRow kLaundrySteps[] = {
    cleaning(1, W::CobwebTool, W::Cobwebs, {-19, 43}, {-29, 81}, kToolRest, W::DustTool),
    cleaning(2, W::DustTool, W::DustPatches, {-5, 43}, {2, 100}, kToolRest, W::StainTool),
    cleaning(3, W::StainTool, W::Stains, {0, 0}, {0, 0}, kToolRest, W::WaterTool),
    // The basket comes in after the last tool, like a tool.
    cleaning(4, W::WaterTool, W::WaterSpots, {-51, -93}, {-52, -205}, kWaterToolRest, W::Basket),
    machineTap(5, W::Door, 254, kDoorOpen, 0.5f, StepHint::TapOnPoint, kPorthole),
    own(CleanStep{.step = W::kLoadStep,
                  .tool = W::Basket,
                  .targets = W::BasketClothes,
                  .next = 7,
                  .rearmAfter = 0.5f,
                  .hint = StepHint::ItemToTapTarget,
                  .tapTargetAt = kPorthole}),
    machineTap(7, W::Door, 252, kDoorShut, 0.5f, StepHint::TapOnPoint, kOpenDoor),
    machineTap(8, W::PowderBox, 254, "WV_MachinePowederOpenBox.png", 0.5f, StepHint::TapOnPoint,
               kDrawer),
    // The pour takes 2.4 s; the next hint comes as it ends.
    own(PlaceStep{.step = W::kPowderStep,
                  .item = W::Powder,
                  .next = 10,
                  .rearmAfter = 2.4f,
                  .hint = StepHint::ItemToTapTarget,
                  .tapTargetAt = kDrawer}),
    machineTap(10, W::PowderBox, 252, "WV_MachinePowederCloseBox.png", 0.5f, StepHint::TapOnPoint,
               kDrawer),
    // The stop is armed only when the 4.1 s wash is over.
    machineTap(W::kStartStep, W::StartButton, 254, nullptr, W::kWashTime, StepHint::TapOnItem),
    machineTap(W::kStopStep, W::StartButton, 252, nullptr, 0.5f, StepHint::TapOnItem),
    machineTap(13, W::Door, 250, kDoorOpen, 0.5f, StepHint::TapOnPoint, kPorthole),
    own(CleanStep{
        .step = W::kUnloadStep, .targets = W::MachineClothes, .next = 15, .rearmAfter = 0.5f}),
    machineTap(15, W::Door, 248, kDoorShut, 0.5f, StepHint::TapOnPoint, kOpenDoor),
    // Picked here, the basket takes 251, one below its arming, as every armed use does. The
    // hang's own pick rule says 253, the load step's mark; the two rules disagree, and the
    // arming rule is the one kept.
    own(CleanStep{.step = W::kHangStep,
                  .tool = W::Basket,
                  .armedAt = 252,
                  .targets = W::LineSpots,
                  .next = 0,  // the last step: the level is complete
                  .rearmAfter = 0.5f,
                  .tapTargetAt = kPorthole}),
};
static_assert(stepsChain(kLaundrySteps) && stepsNameTheirThings(kLaundrySteps));

}  // namespace

WashingMachineView::WashingMachineView() : TimerArmedRoom(kSetup, kLaundrySteps) {
    using std::bind_front;
    setOwnSteps({
        {.step = kLoadStep,
         .arm = bind_front(&W::armItem, this),
         .pick = bind_front(&W::pickBasketCloth, this),
         .move = bind_front(&W::dropIntoMachine, this),
         .end = bind_front(&W::returnBasketCloth, this)},
        {.step = kPowderStep,
         .arm = bind_front(&W::armItem, this),
         .pick = bind_front(&W::pickPowder, this),
         .move = bind_front(&W::pourPowder, this),
         .end = bind_front(&W::returnPowder, this)},
        // The start and stop buttons are tapped by the shared rule; the wash is the room's.
        {.step = kStartStep, .tapped = [this](int) { startWash(); }},
        {.step = kStopStep, .tapped = [this](int) { stopWash(); }},
        {.step = kUnloadStep,
         .arm = bind_front(&W::armMachineClothes, this),
         .hint = bind_front(&W::hintUnload, this),
         .pick = bind_front(&W::pickMachineCloth, this),
         .move = bind_front(&W::dropIntoBasket, this),
         .end = bind_front(&W::returnMachineCloth, this)},
        {.step = kHangStep,
         .arm = bind_front(&W::armItem, this),
         .hint = bind_front(&W::hintHang, this),
         .pick = bind_front(&W::pickHangingCloth, this),
         .move = bind_front(&W::dropOnLine, this),
         .end = bind_front(&W::unhangCloth, this)},
    });
}

std::unique_ptr<Scene> WashingMachineView::createScene() {
    return makeScene<WashingMachineView>();
}

// --- layout ---

void WashingMachineView::buildLayout() {
    buildPlacements(&kTub, 1);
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
    addGroup(DustPatches, kDustPatches);
    addGroup(Cobwebs, kCobwebs);
    addGroup(WaterSpots, kWaterSpots);
    addGroup(Stains, kStains);
    for (const ItemSpot& s : kTools) addItem(s.item, s.at);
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
        if (spot->getOpacity() != 255) continue;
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
