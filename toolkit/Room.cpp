#include "toolkit/Room.h"

#include "ads/FacebookAdHelper.h"
#include "engine/action/Action.h"
#include "engine/core/EventLog.h"
#include "engine/core/Random.h"
#include "engine/director/Director.h"
#include "engine/media/Audio.h"
#include "frame/LoadingScreen.h"
#include "frame/WideScreen.h"
#include "state/GameState.h"
#include "toolkit/SpriteHelper.h"

using namespace engine;

namespace {

constexpr float kLeaveFade = 0.5f;
constexpr int kHitBoxZ = -100;
constexpr int kButtonZ = 100;
constexpr Vec2 kLevelButtonAt{70, 680};
constexpr Vec2 kNextButtonAt{950, 680};
constexpr Vec2 kCelebrationAt{512, 384};
constexpr int kCelebrationZ = 500;

ActionPtr pressAnimation() {
    return sequence(scaleTo(0.1f, 0.9f), scaleTo(0.1f, 1.0f));
}

}  // namespace

Room::Room(const RoomSetup& setup, std::span<const TaskRow> rows, std::span<const OwnTask> ownTasks)
    : setup_(setup), rows_(rows), ownTasks_(ownTasks) {}

int Room::buttonShift() const {
    return family() == RoomFamily::ToolPanel ? BtnPosI5 : btnShift;
}

Vec2 Room::toLayer(const Touch& touch) const {
    return convertToNodeSpace(touch.location);
}

// When `n` has no parent or hangs directly on this layer, p is already in the right space.
// Otherwise it goes through world coordinates, so a scaled or moved parent is accounted for.
Vec2 Room::toParentOf(const Node* n, Vec2 p) const {
    const Node* parent = n->getParent();
    if (!parent || parent == this) return p;
    return parent->convertToNodeSpace(convertToWorldSpace(p));
}

Vec2 Room::layerPosition(const Node* n) const {
    const Node* parent = n->getParent();
    if (!parent || parent == this) return n->getPosition();
    return convertToNodeSpace(parent->convertToWorldSpace(n->getPosition()));
}

// Read the matrix product from right to left: the parent's space to world, then world to this
// layer.
Rect Room::layerBox(const Node* n) const {
    const Node* parent = n->getParent();
    if (!parent || parent == this) return n->getBoundingBox();
    const Affine parentToLayer = nodeToWorldTransform().inverse() * parent->nodeToWorldTransform();
    return parentToLayer.applyToRect(n->getBoundingBox());
}

bool Room::init() {
    if (!Layer::init()) return false;
    setKeyboardEnabled(true);
    setTouchEnabled(true, true);
    applyWideScreen();
    if (setup_.hidesBanner)
        runAction(sequence(delay(0.5f), callFunc([] { FacebookAdHelper::HideBannerAd(); })));
    if (family() == RoomFamily::ToolPanel) {
        makeHitBoxes();
        makeBackground();
        makeButtons();
        buildLayout();
    } else {
        makeBackground();
        buildLayout();
        makeHitBoxes();
        makeButtons();
    }
    startRoom();
    return true;
}

void Room::applyWideScreen() {
    if (family() == RoomFamily::ToolPanel) {
        isBusy = true;
        squeezeForWideScreen(*this);
        setWideScreenShifts();
    } else {
        if (IPhone5) setScaleX(kWideSqueeze);
        btnShift = IPhone5 ? setup_.btnShift : 0;
    }
}

// The tool-panel rooms hide the boxes behind their background; the timer-armed ones make
// them invisible at the default depth, so no background can ever show them.
void Room::makeHitBoxes() {
    const bool hidden = family() == RoomFamily::TimerArmed;
    const int z = hidden ? 0 : kHitBoxZ;
    collisionProbe = SH.GetSprite(this, setup_.probeScale, "CloseNormal.png", setup_.probeAt, z);
    tapTarget = SH.GetSprite(this, setup_.tapTargetScale, "CloseNormal.png", setup_.tapTargetAt, z);
    collisionProbe->setVisible(!hidden);
    tapTarget->setVisible(!hidden);
}

void Room::makeBackground() {
    const Director& d = Director::instance();
    const Size visible = d.getVisibleSize();
    const Vec2 centre = d.getVisibleOrigin() + Vec2{visible.width / 2, visible.height / 2};
    background = SH.GetSprite(this, 1, setup_.background, centre);
}

void Room::makeButtons() {
    const auto shift = static_cast<float>(buttonShift());
    levelButton = SH.GetSprite(this, 1, "UI_Level.png", kLevelButtonAt - Vec2{shift, 0}, kButtonZ);
    // Parked out of reach of a finger, so tapTopButton cannot hit it before runLevelComplete
    // places it.
    nextLevelButton = SH.GetSprite(this, 1, "UI_NextLevel.png", kParking, kButtonZ);
}

void Room::startRoom() {
    scheduleRearm(firstRearm());
}

void Room::scheduleRearm(float wait) {
    scheduleOnce([this] { rearm(); }, wait, kRearmKey);
}

void Room::beginPick() {
    SH.ClearIndication(this);
    AudioEngine::instance().playEffect(kPickSound);
    // The frame only sets this lock and never checks or clears it; the room's task code must do
    // both.
    isBusy = true;
}

// Called once per move. With goneAt 5, a target at 255 goes on move 125 (255 - 250 = 5); with
// goneAt 10 it goes on move 123, at 9, since move 122 leaves 11.
bool Room::rub(Sprite* target, const char* sound, const RubRule& rule, Vec2 burstAt) {
    startLoopSound(sound);
    target->setOpacity(target->getOpacity() - RubRule::kFadePerMove);
    if (target->getOpacity() > rule.goneAt) return false;
    if (rule.stopsSound) stopLoopSound();
    if (rule.clearsGone) target->setOpacity(0);
    if (rule.hidesGone) target->setVisible(false);
    SH.PlayParticleComp(this, burstAt, true);
    return true;
}

void Room::startLoopSound(const char* sound) {
    // rub calls this on each move, so the flag keeps a second loop from starting over the first.
    if (loopSoundOn != 0 || !sound) return;
    loopSoundOn = 1;
    loopSoundId = AudioEngine::instance().playEffect(sound, true, 1, 0, 1);
}

void Room::stopLoopSound() {
    // Only a sound that runs is stopped: an old id may belong to another effect by now.
    if (loopSoundOn != 0) AudioEngine::instance().stopEffect(loopSoundId);
    loopSoundOn = 0;
}

bool Room::onTouchBegan(const Touch& touch) {
    const Vec2 p = toLayer(touch);
    if (!tapTopButton(p)) touchBegan(p);
    return true;  // every room claims the touch, whatever it did with it
}

// Moves and ends are passed on even when the touch began on a top button, so a room can get them
// without a touchBegan before.
void Room::onTouchMoved(const Touch& touch) {
    touchMoved(toLayer(touch));
}

void Room::onTouchEnded(const Touch& touch) {
    touchEnded(toLayer(touch));
}

void Room::onKeyReleased(int keyCode) {
    if (keyCode != kKeyBack) return;
    AudioEngine::instance().stopAllEffects();
    LEVEL = 10;
    LSCENENO = 1;
    leaveRoom();
}

bool Room::tapTopButton(Vec2 p) {
    auto ready = [p](const Sprite* b) {
        return b && b->getOpacity() == kOpaque && b->getBoundingBox().containsPoint(p);
    };
    if (ready(levelButton)) {
        pressButton(levelButton);
        LEVEL = 10;
        LSCENENO = 1;
    } else if (ready(nextLevelButton)) {
        pressButton(nextLevelButton);
        LEVEL = setup_.next.level;
        if (setup_.next.firstPage) LSCENENO = 1;
    } else {
        return false;
    }
    leaveRoom();
    return true;
}

void Room::pressButton(Sprite* button) {
    AudioEngine::instance().playEffect("ButtonTapSFX.mp3");
    button->runAction(pressAnimation());
    button->setOpacity(kPressed);
}

void Room::leaveRoom() {
    Director::instance().replaceScene(LoadingScreen::createScene(), kLeaveFade);
}

void Room::runLevelComplete() {
    // The button's tag still at the engine's default means the sequence has not run yet.
    if (nextLevelButton->getTag() != -1) return;
    nextLevelButton->setTag(1);
    // The shift is added here but subtracted for the level button, so both move outwards: a shift
    // of 40 puts them at x 990 and 30.
    const Vec2 at = kNextButtonAt + Vec2{static_cast<float>(buttonShift()), 0};
    Sprite* button = nextLevelButton;
    // The endless pulse is started by the callback only after the half-second wait and the move
    // out of parking.
    button->runAction(sequence(delay(0.5f), place(at), callFunc([button] {
                                   button->runAction(repeatForever(pressAnimation()));
                               })));
    const std::string file = "PC_Particle" + std::to_string(Random::integer(2, 3)) + ".plist";
    auto celebration = ParticleSystem::create(file);
    celebration->setPosition(kCelebrationAt);
    addChild(std::move(celebration), kCelebrationZ);
}
