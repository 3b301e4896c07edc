#include "toolkit/SpriteHelper.h"

#include "engine/action/Action.h"
#include "engine/core/Random.h"
#include "engine/media/Audio.h"
#include "state/GameState.h"

using namespace engine;

SpriteHelper SH;

SpriteHelper::~SpriteHelper() = default;

Sprite* SpriteHelper::GetSprite(Node* parent) {
    return parent->addChild(Sprite::create());
}

Sprite* SpriteHelper::GetSprite(Node* parent, float scale, const std::string& picture,
                                Vec2 position) {
    return GetSprite(parent, scale, picture, position, 0);
}

Sprite* SpriteHelper::GetSprite(Node* parent, float scale, const std::string& picture,
                                Vec2 position, int z) {
    auto sprite = Sprite::create(picture);
    sprite->setScale(scale);
    sprite->setPosition(position);
    return parent->addChild(std::move(sprite), z);
}

// Shared start of the hints. The tag lets ClearIndication find the hand with no pointer kept by
// the caller.
Sprite* SpriteHelper::makeHand(Node* parent, Vec2 position) {
    Sprite* hand = GetSprite(parent, 1, kHandPicture, position, kHandZ);
    hand->setTag(kHandTag);
    // The fingertip is at the picture's top left.
    hand->setAnchorPoint({0.1f, 0.9f});
    // Weak, so a hand removed along with its parent leaves a null and not a dangling pointer. A
    // newer hint replaces the reference but does not remove the older hand.
    hint_ = hand->weak<Sprite>();
    return hand;
}

Sprite* SpriteHelper::SetScaleIndication(Node* parent, Vec2 position, float wait) {
    Sprite* hand = makeHand(parent, position);
    // One pulse lasts 0.6 s, so 10000 repeats run for about 100 minutes.
    hand->runAction(sequence(
        delay(wait), repeat(sequence(scaleTo(0.3f, 0.8f), scaleTo(0.3f, 1.0f)), kHandRepeats)));
    return hand;
}

Sprite* SpriteHelper::setMoveIndication(Node* parent, Vec2 from, Vec2 to, float wait) {
    // The hand starts parked so that it stays out of sight until the wait is over and place(from)
    // brings it in.
    Sprite* hand = makeHand(parent, kParking);
    hand->runAction(sequence(
        delay(wait), repeat(sequence(place(from), show(), moveTo(1.0f, to), hide(), delay(0.2f)),
                            kHandRepeats)));
    return hand;
}

Sprite* SpriteHelper::setMoveIndication(Node* parent, Vec2 from, Vec2 via, Vec2 to, float wait) {
    Sprite* hand = makeHand(parent, kParking);
    hand->runAction(sequence(delay(wait), repeat(sequence(place(from), show(), moveTo(1.0f, via),
                                                          moveTo(1.0f, to), hide(), delay(0.2f)),
                                                 kHandRepeats)));
    return hand;
}

void SpriteHelper::HideIndication() {
    if (Sprite* hand = hint_.get()) hand->setVisible(false);
}

void SpriteHelper::ShowIndication() {
    if (Sprite* hand = hint_.get()) hand->setVisible(true);
}

// Searches only the direct children of `parent`, so pass the node the hint was made on. Does
// nothing if no hand is there.
void SpriteHelper::ClearIndication(Node* parent) {
    if (Node* hand = parent->getChildByTag(kHandTag)) {
        hand->stopAllActions();
        parent->removeChild(hand);
    }
}

Vec2 SpriteHelper::GetMid(const Node* node) const {
    const Size s = node->getContentSize();
    return {s.width / 2, s.height / 2};
}

ParticleSystem* SpriteHelper::PlayParticle(Node* parent, const std::string& file, Vec2 position,
                                           float duration, int rotation, int z) {
    auto ps = ParticleSystem::create(file);
    ps->setPosition(position);
    ps->setDuration(duration);
    ps->setRotation(static_cast<float>(rotation));
    return parent->addChild(std::move(ps), z);
}

ParticleSystem* SpriteHelper::PlayParticleComp(Node* parent, Vec2 position, bool withVoice) {
    auto ps = ParticleSystem::create("CompToolPar.plist");
    ps->setPosition(position);
    // The high z puts the burst above siblings left at the default depth.
    ParticleSystem* raw = parent->addChild(std::move(ps), 100);
    AudioEngine& audio = AudioEngine::instance();
    audio.playEffect(Random::integer(1, 2) == 1 ? "PSnd1.mp3" : "PSnd2.mp3");
    if (withVoice) audio.playEffect("ExpVacNo" + std::to_string(Random::integer(1, 6)) + ".mp3");
    return raw;
}

namespace {

// Edge distances of the slides, as whole design units.
int farLow() {
    return -500 - ToolPosI5;
}
int farHigh() {
    return 1500 + ToolPosI5;
}

// Spawned with the move, so the sound waits out the same delay and starts as the node does.
ActionPtr withOptionalSound(ActionPtr move, bool withSound, const char* sound) {
    if (!withSound) return move;
    return spawn(std::move(move), callFunc([sound] { AudioEngine::instance().playEffect(sound); }));
}

}  // namespace

// The node jumps to its starting edge at once, before the wait. Modes 1 and 3 start at the low and
// high x, 2 and 4 at the high and low y; another mode slides from where the node stands. With
// ToolPosI5 at 0, mode 3 to (1040, 150) starts from (1500, 150).
void SpriteHelper::ObjEntryEffect(Node* node, Vec2 target, int mode, float duration, float wait,
                                  bool withSound) {
    const auto low = static_cast<float>(farLow()), high = static_cast<float>(farHigh());
    switch (mode) {
        case 1:
            node->setPosition(low, target.y);
            break;
        case 2:
            node->setPosition(target.x, high);
            break;
        case 3:
            node->setPosition(high, target.y);
            break;
        case 4:
            node->setPosition(target.x, low);
            break;
        default:
            break;
    }
    node->runAction(sequence(delay(wait), withOptionalSound(easeBackOut(moveTo(duration, target)),
                                                            withSound, "EntrySFX.mp3")));
}

void SpriteHelper::ObjExitEffect(Node* node, int mode, float duration, float wait, bool withSound) {
    const auto low = static_cast<float>(farLow()), high = static_cast<float>(farHigh());
    // Read at the call, not after the wait, so the end point keeps the row or column the node has
    // now.
    const Vec2 p = node->getPosition();
    Vec2 end{0, 0};
    switch (mode) {
        case 1:
            end = {low, p.y};
            break;
        case 2:
            end = {p.x, high};
            break;
        case 3:
            end = {high, p.y};
            break;
        case 4:
            end = {p.x, low};
            break;
        default:
            break;
    }
    node->runAction(sequence(delay(wait), withOptionalSound(easeBackIn(moveTo(duration, end)),
                                                            withSound, "ExitSFX.mp3")));
}
