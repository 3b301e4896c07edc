/*
 * Fills a popup's layer with slots and pieces and takes it down again. The add methods also record
 * each sprite in the lists that close() walks to clear the popup before the layer shrinks.
 */
#include "toolkit/RepairPopup.h"

#include "engine/action/Action.h"
#include "toolkit/Room.h"
#include "toolkit/SpriteHelper.h"

using namespace engine;

namespace {

constexpr float kCloseDelay = 1.0f;
constexpr float kCloseTime = 0.5f;
constexpr float kFadeTime = 0.5f;

}  // namespace

Sprite* RepairPopup::addSlot(const Placement& p) {
    Sprite* slot = SH.GetSprite(layer, p.scale, p.picture, p.position, p.z);
    slot->setVisible(false);
    slots.push_back(slot);
    return slot;
}

Sprite* RepairPopup::addPiece(const Placement& p, const char* carriedPicture) {
    Sprite* piece = SH.GetSprite(layer, p.scale, p.picture, p.position, p.z);
    pieces.push_back(piece);
    // One entry is added for each piece, so an index means the same piece in both lists.
    carried.push_back(carriedPicture ? carriedPicture : p.picture);
    return piece;
}

void RepairPopup::close(std::function<void()> then) const {
    if (damage) damage->setVisible(false);
    for (Sprite* slot : slots) slot->runAction(slotsFade ? fadeOut(kFadeTime) : hide());
    for (Sprite* piece : pieces) piece->setOpacity(0);
    if (shape) shape->runAction(fadeOut(kFadeTime));
    // Without a layer nothing shrinks and `then` is not run.
    if (!layer) return;
    std::vector<ActionPtr> steps;
    // The wait outlasts the 0.5 s fades; `then` follows 1.5 s after the call.
    steps.push_back(delay(kCloseDelay));
    steps.push_back(easeBackIn(scaleTo(kCloseTime, 0)));
    if (then) steps.push_back(callFunc(std::move(then)));
    layer->runAction(sequenceOf(std::move(steps)));
}
