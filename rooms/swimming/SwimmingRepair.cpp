#include <string>

#include "engine/action/Action.h"
#include "engine/media/Audio.h"
#include "rooms/swimming/Swimming.h"
#include "toolkit/PanelSlide.h"
#include "toolkit/SpriteHelper.h"

using namespace engine;

namespace {

constexpr float kSettleTime = 0.5f;
constexpr Vec2 kToolOnChair{625, 395};
constexpr Vec2 kStrokeOut{-30, 0};
// A stroke ends where it began: the stitches all lie along one seam, and a needle that
// climbed 15 a stroke would stand 105 above it by the seventh.
constexpr Vec2 kStrokeBack{30, 0};
constexpr float kStrokeTime = 0.5f;
constexpr Vec2 kFloaterRest{1000, 275};
constexpr Vec2 kBob{10, 0};
constexpr Vec2 kBobBack{-10, 0};
constexpr float kBobTime = 3.0f;
constexpr float kValveTurnTime = 1.0f;
constexpr float kWaterTime = 3.0f;

size_t at(int index) {
    return static_cast<size_t>(index);
}

std::string stainFrame(int n) {
    return "SW_NidA" + std::to_string(n) + ".png";
}

}  // namespace

// --- the cap onto its place ---

void Swimming::moveCap(int index, Vec2 p) {
    const TaskRow& r = row(index);
    Sprite* cap = &item(Cap);
    Sprite* capInPlace = &item(CapInPlace);
    cap->setPosition(p);
    if (!cap->getBoundingBox().intersectsRect(capInPlace->getBoundingBox())) return;
    toolPicked[at(index)] = false;
    cap->runAction(sequence(moveTo(kSettleTime, capInPlace->getPosition()), place(kParking)));
    capInPlace->runAction(sequence(delay(kSettleTime), show(), callFunc([this, capInPlace] {
                                       SH.PlayParticleComp(this, capInPlace->getPosition(), true);
                                   })));
    taskStep = r.next;
    scheduleRearm(r.rearmAfter);
}

// --- the valves drain the dirty water and let the clean water in ---

bool Swimming::turnValve(int index, Vec2 p) {
    const TaskRow& r = row(index);
    if (!isArmed(&item(r.item), r.armedAt, p)) return false;
    const Item valve = Item(r.item);
    beginPick();
    Sprite* v = &item(valve);
    v->setOpacity(kNormal);
    v->runAction(rotateBy(kValveTurnTime, 360));
    if (valve == DrainValve) {
        item(DirtyWater).runAction(fadeOut(kWaterTime));
    } else {
        item(CleanWater).runAction(fadeIn(kWaterTime));
        // The ball comes in as the pool is full.
        panel::slideIn(&item(Ball), kFloaterRest, kWaterTime);
    }
    taskStep = r.next;
    scheduleRearm(r.rearmAfter);
    return true;
}

// --- the repair tool to the chair, then eight taps ---

bool Swimming::pickRepairTool(int index, Vec2 p) {
    Sprite* tray = &item(TrayTool);
    if (!isArmed(tray, kMarked, p)) return false;
    beginPick();
    tray->setOpacity(kNormal);
    toolPicked[at(index)] = true;
    tray->setVisible(false);
    dragOrigin = tray->getPosition();
    Sprite* tool = &item(ToolInUse);
    tool->setPosition(toParentOf(tool, p));
    return true;
}

void Swimming::moveRepairTool(int index, Vec2 p) {
    const TaskRow& r = row(index);
    Sprite* tool = &item(ToolInUse);
    tool->setPosition(toParentOf(tool, p));
    if (!layerBox(tool).intersectsRect(tapTarget->getBoundingBox())) return;
    toolPicked[at(index)] = false;
    tool->runAction(moveTo(kSettleTime, toParentOf(tool, kToolOnChair)));
    taskStep = r.next;
    scheduleRearm(r.rearmAfter);
}

void Swimming::returnRepairTool(int index) {
    toolPicked[at(index)] = false;
    item(ToolInUse).runAction(sequence(moveTo(kSettleTime, dragOrigin), place(kParking)));
    item(TrayTool).runAction(sequence(delay(kSettleTime), show()));
    taskStep = ToolToChair;
    scheduleRearm(kSettleTime);
}

// Each tap is one stroke of the tool, and the stain picture shows the next frame of the
// mending; the eighth finishes the chair and closes the close-up.
bool Swimming::repairTap(int index, Vec2 p) {
    const TaskRow& r = row(index);
    Sprite* tool = &item(ToolInUse);
    if (!isArmed(tool, r.armedAt, p)) return false;
    Sprite* stain = &item(StainPicture);
    beginPick();
    tool->setOpacity(kNormal);
    ++taskCounter;
    if (taskCounter < kRepairTaps) {
        const int frame = taskCounter + 1;
        tool->runAction(sequence(moveBy(kStrokeTime, kStrokeOut),
                                 callFunc([stain, frame] { stain->setTexture(stainFrame(frame)); }),
                                 moveBy(kStrokeTime, kStrokeBack)));
        taskStep = MendChair;
        scheduleRearm(1.0f);
        return true;
    }
    taskCounter = 0;
    tool->runAction(sequence(moveBy(kStrokeTime, kStrokeOut), callFunc([this, stain] {
                                 stain->setTexture(stainFrame(kRepairTaps + 1));
                                 SH.PlayParticleComp(this, layerPosition(stain), true);
                             }),
                             moveTo(kStrokeTime, dragOrigin), place(kParking)));
    item(TrayTool).runAction(sequence(delay(1.0f), show()));
    item(Chair).setTexture("SW_ChairU.png");
    chairPopup->runAction(sequence(delay(1.25f), easeBackIn(scaleTo(0.75f, 0))));
    taskStep = r.next;
    scheduleRearm(r.rearmAfter);
    return true;
}

// --- the ball and the tube onto the water ---

void Swimming::moveFloater(int index, Vec2 p) {
    const TaskRow& r = row(index);
    Sprite* floater = &item(r.item);
    floater->setPosition(p);
    if (!floater->getBoundingBox().intersectsRect(tapTarget->getBoundingBox())) return;
    toolPicked[at(index)] = false;
    if (r.item == Ball) {
        floater->runAction(
            sequence(moveTo(kSettleTime, tapTarget->getPosition()), callFunc([this, floater] {
                         SH.PlayParticleComp(this, floater->getPosition(), true);
                         bob(floater);
                     })));
        panel::slideIn(&item(Tube), kFloaterRest, 0.5f);
        taskStep = r.next;
        scheduleRearm(r.rearmAfter);
        return;
    }
    // The last task: no re-arm follows, so only the top buttons answer from now on.
    floater->runAction(
        sequence(moveTo(kSettleTime, tapTarget->getPosition()), callFunc([this, floater] {
                     runLevelComplete();
                     bob(floater);
                 })));
}

void Swimming::bob(Sprite* floater) {
    floater->runAction(repeatForever(sequence(moveBy(kBobTime, kBob), moveBy(kBobTime, kBobBack))));
}
