#include "engine/action/Action.h"
#include "engine/media/Audio.h"
#include "toolkit/SpriteHelper.h"
#include "toolkit/TimerArmedRoom.h"

using namespace engine;

// The repair close-ups of the timer-armed rooms: slot k takes piece k.

namespace {

constexpr float kPopupOpenTime = 0.5f;

size_t at(int index) {
    return static_cast<size_t>(index);
}

constexpr Placement kWallShape{"Wall_BackShape.png", {512, 384}};
// Listed in the order of kWallPieces: the second piece, Wall_Tool2, belongs in the second slot,
// Wall_Use2.
constexpr Placement kWallSlots[] = {
    {"Wall_Use1.png", {399, 461}},
    {"Wall_Use2.png", {624, 461}},
    {"Wall_Use3.png", {460, 310}},
};
constexpr Placement kWallTray{"MirrorToolPanel.png", {510, 116}};
constexpr Placement kWallPieces[] = {
    {"Wall_Tool1.png", {303, 115}},
    {"Wall_Tool2.png", {484, 110}},
    {"Wall_Tool3.png", {675, 122}},
};

}  // namespace

Layer* TimerArmedRoom::addWallRepair(std::span<const Placement> backdrop, Sprite* damage) {
    Layer* layer = addPopupLayer();
    RepairPopup wall{.layer = layer, .damage = damage};
    buildPlacements(backdrop, layer);
    wall.shape = SH.GetSprite(layer, kWallShape.scale, kWallShape.picture, kWallShape.position);
    for (const Placement& slot : kWallSlots) wall.addSlot(slot);
    SH.GetSprite(layer, kWallTray.scale, kWallTray.picture, kWallTray.position);
    for (const Placement& piece : kWallPieces) wall.addPiece(piece);
    addPopup(std::move(wall));
    return layer;
}

Layer* TimerArmedRoom::addPopupLayer() {
    Layer* layer = addChild(Layer::create());
    layer->setPosition(0, 0);
    layer->setScale(0);
    return layer;
}

int TimerArmedRoom::addPopup(RepairPopup popup) {
    // Growing the vector can move its elements, so a reference from popup() must not be held
    // across this call.
    popups_.push_back(std::move(popup));
    return static_cast<int>(popups_.size()) - 1;
}

void TimerArmedRoom::openPopup(int index) {
    const TaskRow& r = row(index);
    beginPick();
    item(r.item).setOpacity(r.armedAt - 1);
    if (Layer* layer = closeUp(index).layer)
        layer->runAction(easeBackOut(scaleTo(kPopupOpenTime, 1)));
    taskStep = r.next;
    scheduleRearm(r.rearmAfter);
}

bool TimerArmedRoom::pickPiece(int index, Vec2 p) {
    const TaskRow& r = row(index);
    RepairPopup& rp = closeUp(index);
    for (size_t k = 0; k < rp.pieces.size() && k < rp.carried.size(); ++k) {
        Sprite* piece = rp.pieces[k];
        if (!isArmed(piece, r.armedAt, p)) continue;
        rp.pieceIndex = static_cast<int>(k) + 1;
        beginPick();
        piece->setOpacity(r.armedAt - 1);
        piece->setVisible(false);
        pieceCarrier->setTexture(rp.carried[k]);
        pieceCarrier->setPosition(p);
        toolPicked[at(index)] = true;
        return true;
    }
    return false;
}

void TimerArmedRoom::applyPieceDrop(int index, Vec2 p) {
    const RepairPopup& rp = closeUp(index);
    pieceCarrier->setPosition(p);
    // Slot k takes piece k only; over any other the piece stays in the hand.
    const Sprite* slot = rp.puzzle().slotFor(rp.pieceIndex);
    const Rect held = pieceCarrier->getBoundingBox();
    if (!slot || slot->isVisible() || !held.intersectsRect(layerBox(slot)) ||
        !rp.puzzle().isNearestSlot(rp.pieceIndex, held.center(),
                                   [this](const Sprite* s) { return layerBox(s); }))
        return;
    toolPicked[at(index)] = false;
    pieceCarrier->runAction(sequence(moveTo(kHomeTime, layerPosition(slot)), place(kParking),
                                     callFunc([this, index] { piecePlaced(index); })));
}

void TimerArmedRoom::piecePlaced(int index) {
    const TaskRow& r = row(index);
    const RepairPopup& rp = closeUp(index);
    if (Sprite* slot = rp.puzzle().slotFor(rp.pieceIndex)) slot->setVisible(true);
    for (const Sprite* slot : rp.slots)
        if (!slot->isVisible()) {
            taskStep = r.step;
            scheduleRearm(kPlacedRearm);
            return;
        }
    onRepairDone(index);
}

void TimerArmedRoom::onRepairDone(int index) {
    const TaskRow& r = row(index);
    const RepairPopup& rp = closeUp(index);
    if (r.next == 0) {
        // No re-arm follows: the room stays locked and only the top buttons answer.
        rp.close([this] { runLevelComplete(); });
        return;
    }
    rp.close(nullptr);
    taskStep = r.next;
    scheduleRearm(r.rearmAfter);
}

void TimerArmedRoom::returnPiece(int index) {
    const TaskRow& r = row(index);
    const RepairPopup& rp = closeUp(index);
    toolPicked[at(index)] = false;
    if (Sprite* piece = rp.puzzle().piece(rp.pieceIndex)) {
        pieceCarrier->runAction(sequence(moveTo(kHomeTime, layerPosition(piece)), place(kParking),
                                         callFunc([piece] { piece->setVisible(true); })));
    }
    taskStep = r.step;
    scheduleRearm(kReleaseRearm);
}
