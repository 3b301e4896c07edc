#include <string>
#include <vector>

#include "engine/action/Action.h"
#include "engine/media/Audio.h"
#include "rooms/laundry/WashingMachineView.h"
#include "toolkit/SpriteHelper.h"

using namespace engine;

namespace {

constexpr float kFlyTime = 0.5f;
constexpr float kKnobTurnTime = 0.5f;
constexpr float kKnobOn = 90;
// The pour: up over the open drawer, tipped, held while it empties, righted, back home.
constexpr Vec2 kPourAt{1083, 510};
constexpr float kTipTime = 0.3f;
constexpr float kPourTime = 0.8f;
constexpr float kTipped = -90;
constexpr Vec2 kBasketAway{-800, 0};
constexpr float kBasketAwayTime = 0.5f;

std::string numbered(const char* prefix, int k) {
    return prefix + std::to_string(k) + ".png";
}

}  // namespace

// --- clothes ---

Sprite* WashingMachineView::cloth(Group clothes, int k) const {
    const std::vector<Sprite*>& list = group(clothes);
    // Tested before the cast, where k = 0 would turn into a huge index. The bound is the group's
    // own size: 7 is valid for Pegs but gives null for the clothes.
    if (k < 1 || k > static_cast<int>(list.size())) return nullptr;
    return list[static_cast<size_t>(k - 1)];
}

int WashingMachineView::lowestVisible(Group clothes) const {
    const std::vector<Sprite*>& list = group(clothes);
    // Visibility is the record of what is left: with clothes 1 and 2 hidden this gives 3, and a
    // basket cloth that was let go and shows again is the next one given.
    for (size_t k = 0; k < list.size(); ++k)
        if (list[k]->isVisible()) return static_cast<int>(k) + 1;
    return 0;
}

void WashingMachineView::takeIntoHand(int index, Sprite* armed, Sprite* taken,
                                      const std::string& picture, Vec2 p) {
    beginPick();
    // The opacity doubles as the armed mark: in the hang step 252 drops to 251, so the basket
    // can't be picked again until it is re-armed. For the basket steps the mark sits on the basket
    // while one of its clothes is hidden; elsewhere both are the same sprite.
    armed->setOpacity(row(index).armedAt - 1);
    taken->setVisible(false);
    pieceCarrier->setTexture(picture);
    pieceCarrier->setPosition(p);
    toolPicked[static_cast<size_t>(index)] = true;
}

void WashingMachineView::flyCarrier(Vec2 to, std::function<void()> then) {
    // Parked before the callback runs, so the carrier is gone when the real sprite appears. The
    // cloth landings read clothIndex only then, half a second on, so it must not change during the
    // flight.
    pieceCarrier->runAction(
        sequence(moveTo(kFlyTime, to), place(kParking), callFunc(std::move(then))));
}

void WashingMachineView::returnToPlace(int index, Sprite* home) {
    const TaskRow& r = row(index);
    toolPicked[static_cast<size_t>(index)] = false;
    if (home)
        flyCarrier(layerPosition(home), [home] { home->setVisible(true); });
    else
        pieceCarrier->setPosition(kParking);
    taskStep = r.step;
    scheduleRearm(kReleaseRearm);
}

// --- picks ---

// Whatever cloth the finger is over, the basket gives its lowest-numbered one.
bool WashingMachineView::pickBasketCloth(int index, Vec2 p) {
    Sprite* basket = &item(Basket);
    const int k = lowestVisible(BasketClothes);
    if (!isArmed(basket, row(index).armedAt, p) || k == 0) return false;
    clothIndex = k;
    takeIntoHand(index, basket, cloth(BasketClothes, k), numbered("WV_BasketCloth", k), p);
    return true;
}

bool WashingMachineView::pickMachineCloth(int index, Vec2 p) {
    for (int k = 1; k <= static_cast<int>(group(MachineClothes).size()); ++k) {
        Sprite* c = cloth(MachineClothes, k);
        // Arming marks the hidden clothes too, so the visibility test keeps out those already
        // moved. Where clothes overlap, the lower number wins.
        if (!c->isVisible() || !isArmed(c, row(index).armedAt, p)) continue;
        clothIndex = k;
        takeIntoHand(index, c, c, numbered("WV_CleanCloth", k), p);
        return true;
    }
    return false;
}

bool WashingMachineView::pickHangingCloth(int index, Vec2 p) {
    Sprite* basket = &item(Basket);
    const int k = lowestVisible(BasketClothes);
    if (!isArmed(basket, row(index).armedAt, p) || k == 0) return false;
    clothIndex = k;
    // Its place on the line shows where it goes.
    if (Sprite* spot = cloth(LineSpots, k)) spot->setVisible(true);
    takeIntoHand(index, basket, cloth(BasketClothes, k), numbered("WV_CleanCloth", k), p);
    return true;
}

bool WashingMachineView::pickPowder(int index, Vec2 p) {
    Sprite* powder = &item(Powder);
    if (!isArmed(powder, row(index).armedAt, p)) return false;
    takeIntoHand(index, powder, powder, "WV_PowderUse.png", p);
    return true;
}

// --- drops ---

void WashingMachineView::dropIntoMachine(int index, Vec2 p) {
    // Bound as the step's move handler, so the drop needs no release: the carrier follows the
    // finger until the probe touches the tap target. Letting go before that leads to
    // returnBasketCloth.
    pieceCarrier->setPosition(p);
    collisionProbe->setPosition(p);
    if (!collisionProbe->getBoundingBox().intersectsRect(tapTarget->getBoundingBox())) return;
    toolPicked[static_cast<size_t>(index)] = false;
    // The cloth's position is in the machine's space while the carrier moves in the layer's, hence
    // the conversion.
    flyCarrier(layerPosition(cloth(MachineClothes, clothIndex)),
               [this, index] { clothLoaded(index); });
}

void WashingMachineView::dropIntoBasket(int index, Vec2 p) {
    pieceCarrier->setPosition(p);
    collisionProbe->setPosition(p);
    if (!collisionProbe->getBoundingBox().intersectsRect(item(Basket).getBoundingBox())) return;
    toolPicked[static_cast<size_t>(index)] = false;
    flyCarrier(layerPosition(cloth(BasketClothes, clothIndex)),
               [this, index] { clothUnloaded(index); });
}

void WashingMachineView::dropOnLine(int index, Vec2 p) {
    Sprite* spot = cloth(LineSpots, clothIndex);
    pieceCarrier->setPosition(p);
    collisionProbe->setPosition(p);
    if (!spot || !collisionProbe->getBoundingBox().intersectsRect(spot->getBoundingBox())) return;
    toolPicked[static_cast<size_t>(index)] = false;
    // No longer waiting: the next hint passes it by.
    spot->setOpacity(kDropped);
    flyCarrier(spot->getPosition(), [this] { clothHung(); });
}

void WashingMachineView::pourPowder(int index, Vec2 p) {
    const TaskRow& r = row(index);
    pieceCarrier->setPosition(p);
    if (!pieceCarrier->getBoundingBox().intersectsRect(tapTarget->getBoundingBox())) return;
    toolPicked[static_cast<size_t>(index)] = false;
    Sprite* powder = &item(Powder);
    pieceCarrier->runAction(sequence(moveTo(kFlyTime, kPourAt), rotateTo(kTipTime, kTipped),
                                     delay(kPourTime), rotateTo(kTipTime, 0),
                                     moveTo(kFlyTime, powder->getPosition()), place(kParking),
                                     callFunc([powder] { powder->setVisible(true); })));
    taskStep = r.next;
    scheduleRearm(r.rearmAfter);
}

// --- landed ---

// Each of the carries counts its own six clothes; the step repeats until the sixth.
void WashingMachineView::countCloth(const TaskRow& r) {
    if (++taskCounter == kClothes) {
        taskCounter = 0;
        taskStep = r.next;
    } else {
        taskStep = r.step;
    }
    scheduleRearm(r.rearmAfter);
}

void WashingMachineView::clothLoaded(int index) {
    const TaskRow& r = row(index);
    if (Sprite* c = cloth(MachineClothes, clothIndex)) c->setVisible(true);
    countCloth(r);
}

void WashingMachineView::clothUnloaded(int index) {
    const TaskRow& r = row(index);
    if (Sprite* c = cloth(BasketClothes, clothIndex)) {
        c->setTexture(numbered("WV_CleanCloth", clothIndex));
        c->setVisible(true);
    }
    countCloth(r);
}

void WashingMachineView::clothHung() {
    if (Sprite* spot = cloth(LineSpots, clothIndex)) {
        spot->setTexture(numbered("WV_RopeCloth", clothIndex));
        spot->setVisible(true);
    }
    if (Sprite* peg = cloth(Pegs, clothIndex)) peg->setVisible(true);
    // The last cloth hangs from two pegs.
    if (clothIndex == kClothes)
        if (Sprite* peg = cloth(Pegs, clothIndex + 1)) peg->setVisible(true);
    // Counted here and not in countCloth, because the sixth cloth leads to no further step: the
    // basket leaves and the level is completed.
    if (++taskCounter < kClothes) {
        taskStep = kHangStep;
        scheduleRearm(rowFor(kHangStep)->rearmAfter);
        return;
    }
    // No re-arm follows: the room stays locked and only the top buttons answer.
    item(Basket).runAction(sequence(easeBackIn(moveBy(kBasketAwayTime, kBasketAway)),
                                    callFunc([this] { runLevelComplete(); })));
}

// --- the wash ---

void WashingMachineView::startWash(int) {
    item(StartButton).runAction(rotateTo(kKnobTurnTime, kKnobOn));
    for (Sprite* c : group(MachineClothes)) c->setVisible(false);
    AudioEngine::instance().playEffect("WashingMachineSfx.mp3");
    std::vector<std::string> frames;
    for (int i = 1; i <= kWashFrames; ++i) frames.push_back(numbered("WV_ClothAnim", i));
    Sprite* wash = &item(WashAnimation);
    wash->setVisible(true);
    wash->runAction(animate(std::move(frames), kWashFrameTime));
}

void WashingMachineView::stopWash(int) {
    item(StartButton).runAction(rotateTo(kKnobTurnTime, 0));
    item(WashAnimation).setVisible(false);
    for (int k = 1; k <= static_cast<int>(group(MachineClothes).size()); ++k) {
        Sprite* c = cloth(MachineClothes, k);
        c->setTexture(numbered("WV_CleanCloth", k));
        c->setVisible(true);
    }
}
