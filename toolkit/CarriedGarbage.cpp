#include "toolkit/CarriedGarbage.h"

#include "engine/action/Action.h"
#include "engine/media/Audio.h"
#include "toolkit/Marks.h"
#include "toolkit/Placement.h"
#include "toolkit/SpriteHelper.h"

using namespace engine;

namespace {

constexpr int kCarriedZ = 2;
constexpr float kThrowTime = 0.5f;
constexpr float kThrowHeight = 50;
constexpr float kHomeTime = 0.5f;

}  // namespace

Vec2 liftGarbage(Sprite* item, Sprite* bin, int tag, const char* openPicture, Vec2 p,
                 const CarryStyle& style) {
    if (openPicture) bin->setTexture(openPicture);
    const Vec2 origin = item->getPosition();
    if (Sprite* carrier = style.carrier) {
        item->setVisible(false);
        carrier->setTexture(item->pictureName());
        carrier->setPosition(p);
        return origin;
    }
    bin->setTag(tag);
    item->setLocalZOrder(kCarriedZ);
    item->setPosition(p);
    return origin;
}

void throwGarbage(Sprite* item, Vec2 landing, std::function<void()> thrown,
                  const CarryStyle& style) {
    if (style.throwSound) AudioEngine::instance().playEffect(style.throwSound);
    if (style.marksThrown) item->setOpacity(kDropped);
    auto flight =
        spawn(jumpTo(kThrowTime, landing, kThrowHeight, 1), scaleTo(kThrowTime, style.thrownScale));
    if (Sprite* carrier = style.carrier) {
        carrier->runAction(sequence(std::move(flight), place(kParking),
                                    callFunc([carrier, thrown = std::move(thrown)] {
                                        carrier->setScale(1);
                                        thrown();
                                    })));
        return;
    }
    item->runAction(sequence(std::move(flight), hide(), callFunc(std::move(thrown))));
}

void closeBin(Node* room, Sprite* bin, const char* closedPicture) {
    if (closedPicture) bin->setTexture(closedPicture);
    SH.PlayParticleComp(room, bin->getPosition(), true);
}

void letGoGarbage(Sprite* item, Vec2 origin, Sprite* bin, const char* closedPicture,
                  const CarryStyle& style) {
    if (closedPicture) bin->setTexture(closedPicture);
    if (!item) return;
    if (Sprite* carrier = style.carrier) {
        carrier->runAction(sequence(moveTo(kHomeTime, item->getPosition()), place(kParking)));
        item->runAction(sequence(delay(kHomeTime), show()));
        return;
    }
    item->runAction(
        sequence(moveTo(kHomeTime, origin), callFunc([item] { item->setLocalZOrder(0); })));
}
