#include "toolkit/CarriedGarbage.h"

#include "engine/action/Action.h"
#include "engine/media/Audio.h"
#include "toolkit/SpriteHelper.h"

using namespace engine;

namespace {

constexpr int kCarriedZ = 2;
constexpr int kThrownOpacity = 254;
constexpr float kThrowTime = 0.5f;
constexpr float kThrowHeight = 50;
constexpr float kThrownScale = 0.5f;
constexpr float kHomeTime = 0.5f;

}  // namespace

Vec2 liftGarbage(Sprite* item, Sprite* bin, int tag, const char* openPicture, Vec2 p) {
    if (openPicture) bin->setTexture(openPicture);
    bin->setTag(tag);
    const Vec2 origin = item->getPosition();
    item->setLocalZOrder(kCarriedZ);
    item->setPosition(p);
    return origin;
}

void throwGarbage(Sprite* item, Vec2 landing, std::function<void()> thrown) {
    AudioEngine::instance().playEffect("BathRoom_PutDown.mp3");
    item->setOpacity(kThrownOpacity);
    item->runAction(sequence(
        spawn(jumpTo(kThrowTime, landing, kThrowHeight, 1), scaleTo(kThrowTime, kThrownScale)),
        hide(), callFunc(std::move(thrown))));
}

void closeBin(Node* room, Sprite* bin, const char* closedPicture) {
    if (closedPicture) bin->setTexture(closedPicture);
    SH.PlayParticleComp(room, bin->getPosition(), true);
}

void carryGarbageHome(Sprite* item, Vec2 origin) {
    item->runAction(
        sequence(moveTo(kHomeTime, origin), callFunc([item] { item->setLocalZOrder(0); })));
}
