#include "rooms/bedroom/BedroomView.h"

#include "engine/action/Action.h"
#include "frame/Router.h"
#include "state/GameState.h"
#include "toolkit/LeftSlide.h"
#include "toolkit/SpriteHelper.h"

using namespace engine;

namespace {

using Bedroom = BedroomView;

// Used when IPhone5 is set; otherwise the shift is 0 and the table's positions apply as written.
constexpr int kWideShift = 100;

// How an x moves with the wide-screen shift s: it stays, or becomes x - s or x + s.
enum Side { Stays = 0, Left = -1, Right = 1 };

enum class Role { Scenery, Item, Target };

struct LayoutRow {
    const char* picture;
    Vec2 position;
    Side side = Stays;
    Role role = Role::Scenery;
    // Holds an Item or a Group value depending on role, so it means nothing without the role.
    // Scenery keeps -1, which buildLayout never reads.
    int index = -1;  // the item or the group it belongs to
};

constexpr LayoutRow item(Bedroom::Item i, const char* picture, Vec2 at, Side side = Stays) {
    return {picture, at, side, Role::Item, i};
}
constexpr LayoutRow target(Bedroom::Group g, const char* picture, Vec2 at, Side side = Stays) {
    return {picture, at, side, Role::Target, g};
}

// The bin and the tools wait for their turn off screen, left of where they rest.
constexpr Vec2 kToolStart{-500, 117};

// The room, in creation order (later rows draw on top).
constexpr LayoutRow kLayout[] = {
    {"BedRoom_LeftWindow.png", {0, 587}, Left},
    {"BedRoom_RightWindow.png", {982, 558}, Right},
    {"BedRoom_Bed.png", {468, 339}},
    {"BedRoom_Cupbord.png", {170, 432}, Left},
    {"BedRoom_Table.png", {85, 261}, Left},
    {"BedRoom_WindowCupbord.png", {935, 335}, Right},
    item(Bedroom::Stain6, "SpreyDust4.png", {929, 335}, Right),
    target(Bedroom::Leaves, "Leaf.png", {777, 154}, Right),
    {"BedRoom_ToyBox.png", {919, 128}, Right},
    {"BedRoom_LampTable.png", {692, 357}, Right},
    {"BedRoom_Pillow.png", {424, 430}},
    {"BedRoom_Pillow.png", {587, 430}},
    {"BedRoom_Carpet.png", {712, 274}, Right},
    {"BedRoom_LongCrapet.png", {493, 73}},
    {"BedRoom_Flower-Pot.png", {994, 446}, Right},
    item(Bedroom::WallButterfly, "BedRoom_ButterFly.png", {515, 658}),
    item(Bedroom::Cover, "BedRoom_Covr.png", {362, 535}, Left),
    item(Bedroom::WallCrack, "BedRoom_CrackWall.png", {718, 526}, Right),
    target(Bedroom::Cobwebs, "Bedroom_SpiderNet.png", {58, 606}, Left),
    target(Bedroom::Cobwebs, "Bedroom_SpiderNet.png", {113, 247}, Left),
    target(Bedroom::Cobwebs, "Bedroom_SpiderNet.png", {970, 444}, Right),
    target(Bedroom::Cobwebs, "Bedroom_SpiderNet.png", {927, 161}, Right),
    item(Bedroom::Cookies, "BedRoom_Cookies.png", {158, 704}, Left),
    item(Bedroom::Frame1, "BedRoom_Frame1.png", {325, 671}),
    item(Bedroom::Frame2, "BedRoom_Frame2.png", {696, 663}),
    item(Bedroom::Blanket, "Blanket_Tool.png", {377, 230}),
    item(Bedroom::Book, "Book_Tool.png", {106, 355}, Left),
    item(Bedroom::Lamp, "Lamp_Tool.png", {844, 248}, Right),
    item(Bedroom::Lamp2, "Lamp2_Tool.png", {341, 162}),
    item(Bedroom::Clock, "Clock_Tool.png", {533, 156}),
    item(Bedroom::Toy, "Toy_Tool.png", {567, 80}),
    item(Bedroom::Toy2, "Toy2_Tool.png", {678, 263}, Right),
    item(Bedroom::Toy3, "Toy3_Tool.png", {650, 183}),
    item(Bedroom::Phone, "Mob_Tool.png", {554, 288}),
    item(Bedroom::Butterfly, "ButterFly_Tool.png", {604, 288}),
    item(Bedroom::MirrorCrack, "BedroomView_MirrorCrak.png", {1004, 625}, Right),
    target(Bedroom::DustPatches, "Dust1.png", {0, 283}, Left),
    target(Bedroom::DustPatches, "Dust1.png", {365, 580}, Left),
    target(Bedroom::DustPatches, "Dust1.png", {835, 457}, Right),
    target(Bedroom::DustPatches, "Dust3.png", {721, 626}, Right),
    target(Bedroom::DustPatches, "Dust2.png", {184, 412}, Left),
    target(Bedroom::DustPatches, "Dust2.png", {980, 291}, Right),
    target(Bedroom::DustPatches, "Dust2.png", {489, 178}),
    target(Bedroom::Stains, "SpreyDust5.png", {0, 599}, Left),
    target(Bedroom::Stains, "SpreyDust5.png", {950, 638}, Right),
    target(Bedroom::Stains, "SpreyDust1.png", {550, 545}),
    target(Bedroom::Stains, "SpreyDust2.png", {862, 711}, Right),
    target(Bedroom::Stains, "SpreyDust3.png", {754, 525}, Right),
    target(Bedroom::WaterSpots, "WaterDst1.png", {140, 131}, Left),
    target(Bedroom::WaterSpots, "WaterDst2.png", {788, 323}, Right),
    target(Bedroom::WaterSpots, "WaterDst3.png", {492, 86}),
    target(Bedroom::WaterSpots, "WaterDst4.png", {796, 34}, Right),
    target(Bedroom::WaterSpots, "WaterDst5.png", {271, 195}, Left),
    target(Bedroom::Garbage, "Dustbin1.png", {374, 63}),
    target(Bedroom::Garbage, "Dustbin2.png", {119, 170}, Left),
    target(Bedroom::Garbage, "Dustbin3.png", {741, 232}, Right),
    target(Bedroom::Garbage, "Dustbin4.png", {747, 285}, Right),
    target(Bedroom::Garbage, "Dustbin5.png", {697, 329}),
    target(Bedroom::Garbage, "Dustbin6.png", {576, 358}),
    target(Bedroom::Garbage, "Dustbin7.png", {494, 356}),
    target(Bedroom::Garbage, "Dustbin8.png", {502, 279}),
    target(Bedroom::Garbage, "Dustbin9.png", {399, 382}),
    target(Bedroom::Garbage, "Dustbin10.png", {670, 38}),
    target(Bedroom::Garbage, "Dustbin11.png", {260, 304}, Left),
    target(Bedroom::Garbage, "Dustbin12.png", {445, 126}),
    target(Bedroom::Garbage, "Dustbin13.png", {238, 44}, Left),
    item(Bedroom::Dustbin, "Dustbin_Use1.png", kToolStart),
    item(Bedroom::CobwebTool, "Spider_Tool.png", kToolStart),
    item(Bedroom::DustTool, "CleanView_UseTool3.png", kToolStart),
    item(Bedroom::StainTool, "CleanView_UseTool4.png", kToolStart),
    item(Bedroom::WaterTool, "CleanView_UseTool5.png", kToolStart),
    item(Bedroom::LeafTool, "CleanView_UseTool6.png", kToolStart),
    item(Bedroom::BlanketSpread, "BedViewE_BlanketU.png", {498, 305}),
};

constexpr const char* kBinOpen = "Dustbin_Use2.png";
constexpr const char* kBinShut = "Dustbin_Use1.png";
// The rubbish jumps into the bin's open top, 54 above its middle.
constexpr Vec2 kBinMouth{77, 171};
// The pause before the next piece can be picked. After the last piece the row's own rearmAfter is
// used instead.
constexpr float kThrownRearm = 0.5f;
constexpr float kToolExitX = -500;

}  // namespace

const OwnTask BedroomView::kOwnTasks[] = {
    {.task = kGarbageStep,
     .arm = &BedroomView::armGarbage,
     .hint = &BedroomView::hintGarbage,
     .pick = &BedroomView::pickGarbage,
     .move = &BedroomView::carryGarbage,
     .end = &BedroomView::returnGarbage},
    {.task = kBlanketStep, .arm = &BedroomView::armItem, .pick = &BedroomView::tapBlanket},
};

BedroomView::BedroomView()
    : TimerArmedRoom(kSetup, kOwnTasks),
      toolShift(IPhone5 ? kWideShift : 0),
      rows_(mainSteps(toolShift)) {
    setSteps(rows_);
}

std::unique_ptr<Scene> BedroomView::createScene() {
    return makeScene<BedroomView>();
}

// The side is the sign of the move: -1 subtracts the shift, 0 keeps x and 1 adds it. The height
// never changes.
Vec2 BedroomView::shifted(Vec2 p, int side) const {
    return {p.x + static_cast<float>(side * toolShift), p.y};
}

// Takes the shift as an argument, so it needs no room object. A shift of 100 gives x = 82 - 100 =
// -18, which is the same move as for an L row.
Vec2 BedroomView::toolRestFor(int shift) {
    return {82 - static_cast<float>(shift), 117};
}

Vec2 BedroomView::toolRest() const {
    return toolRestFor(toolShift);
}

// --- layout ---

void BedroomView::buildLayout() {
    for (const LayoutRow& r : kLayout) {
        const Placement at{r.picture, shifted(r.position, r.side)};
        switch (r.role) {
            case Role::Scenery:
                buildPlacements({&at, 1});
                break;
            case Role::Item:
                addItem(r.index, at);
                break;
            case Role::Target:
                addGroup(r.index, {&at, 1});
                break;
        }
    }
    // Made early so it lies under the dust beside it, yet the sixth stain to be hinted.
    addToGroup(Stains, &item(Stain6));
    item(BlanketSpread).setVisible(false);
    buildWallPopup();
    buildMirrorPopup();
    // Made after the close-ups, so what is in the hand is drawn over them.
    pieceCarrier = SH.GetSprite(this);
}

void BedroomView::bringInFirstTool() {
    left_slide::slideInTo(&item(Dustbin), toolRest());
}

// A null next is allowed: the finished tool then leaves and nothing comes in, as for a row with no
// following tool.
void BedroomView::swapTools(Sprite* done, Sprite* next) {
    // Keeps the tool's own height, so it leaves in a level line.
    const Vec2 out{kToolExitX, done->getPositionY()};
    left_slide::slideOutTo(done, out);
    if (next) left_slide::slideInTo(next, toolRest(), kSlideTime);
}

void BedroomView::handOver(int index) {
    const TaskRow& r = row(index);
    swapTools(&item(r.item), itemOrNull(r.nextTool));
}

// --- the room's own steps: the rubbish and the blanket ---

// The rubbish is carried by a stand-in drawn over the close-ups, and thrown silently,
// shrinking to nothing.
CarryStyle BedroomView::carryStyle() const {
    return {.carrier = pieceCarrier, .thrownScale = 0, .throwSound = nullptr, .marksThrown = false};
}

// garbageIndex counts from 1, so 0 means that nothing has been picked yet and gives null, as does
// a number past the group's end. Throwing or returning a piece leaves the index alone, so it names
// the last piece picked until the next pick.
Sprite* BedroomView::heldRubbish() const {
    const std::vector<Sprite*>& garbage = group(Garbage);
    if (garbageIndex < 1 || garbageIndex > static_cast<int>(garbage.size())) return nullptr;
    return garbage[static_cast<size_t>(garbageIndex - 1)];
}

void BedroomView::armGarbage(int index) {
    // Marks the pieces as ready by their opacity. Hidden pieces get the value too, which is why
    // pickGarbage also checks visibility.
    for (Sprite* rubbish : group(Garbage)) rubbish->setOpacity(row(index).armedAt);
}

void BedroomView::hintGarbage(int) {
    for (const Sprite* rubbish : group(Garbage)) {
        if (!rubbish->isVisible()) continue;
        // Points from the first visible piece to the bin, then stops, so one hint is shown at a
        // time.
        SH.setMoveIndication(this, rubbish->getPosition(), item(Dustbin).getPosition(), 0);
        return;
    }
}

// Any piece may go first: the lowest-numbered one under the finger is taken.
bool BedroomView::pickGarbage(int index, Vec2 p) {
    const TaskRow& r = row(index);
    const std::vector<Sprite*>& garbage = group(Garbage);
    for (size_t k = 0; k < garbage.size(); ++k) {
        Sprite* rubbish = garbage[k];
        if (!rubbish->isVisible() || !isArmed(rubbish, r.armedAt, p)) continue;
        beginPick();
        rubbish->setOpacity(r.armedAt - 1);
        liftGarbage(rubbish, &item(Dustbin), 0, kBinOpen, p, carryStyle());
        garbageIndex = static_cast<int>(k) + 1;
        toolPicked[static_cast<size_t>(index)] = true;
        return true;
    }
    return false;
}

void BedroomView::carryGarbage(int index, Vec2 p) {
    pieceCarrier->setPosition(p);
    if (!pieceCarrier->getBoundingBox().intersectsRect(item(Dustbin).getBoundingBox())) return;
    toolPicked[static_cast<size_t>(index)] = false;
    throwGarbage(
        heldRubbish(), shifted(kBinMouth, Left), [this, index] { garbageThrown(index); },
        carryStyle());
}

void BedroomView::garbageThrown(int index) {
    const TaskRow& r = row(index);
    Sprite* bin = &item(Dustbin);
    closeBin(this, bin, kBinShut);
    ++taskCounter;
    if (taskCounter < static_cast<int>(group(Garbage).size())) {
        taskStep = r.step;
        scheduleRearm(kThrownRearm);
        return;
    }
    taskCounter = 0;
    swapTools(bin, itemOrNull(r.nextTool));
    taskStep = r.next;
    scheduleRearm(r.rearmAfter);
}

// Let go outside the bin, the piece flies back and lies where it was again.
void BedroomView::returnGarbage(int index) {
    const TaskRow& r = row(index);
    toolPicked[static_cast<size_t>(index)] = false;
    Sprite* rubbish = heldRubbish();
    letGoGarbage(rubbish, rubbish ? rubbish->getPosition() : Vec2{}, &item(Dustbin), kBinShut,
                 carryStyle());
    taskStep = r.step;
    scheduleRearm(kReleaseRearm);
}

bool BedroomView::tapBlanket(int index, Vec2 p) {
    const TaskRow& r = row(index);
    Sprite* blanket = &item(Blanket);
    if (blanket->getOpacity() != r.armedAt || !tapTarget->getBoundingBox().containsPoint(p))
        return false;
    beginPick();
    blanket->setOpacity(kOpaque);
    blanket->setPosition(kParking);
    Sprite* spread = &item(BlanketSpread);
    spread->setVisible(true);
    SH.PlayParticleComp(this, spread->getPosition(), true);
    taskStep = r.next;
    scheduleRearm(r.rearmAfter);
    return true;
}
