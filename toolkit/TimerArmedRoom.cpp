#include "toolkit/TimerArmedRoom.h"

#include <cstdint>

#include "engine/action/Action.h"
#include "engine/core/EventLog.h"
#include "engine/media/Audio.h"
#include "toolkit/SpriteHelper.h"

using namespace engine;

namespace {

constexpr const char* kPickSound = "ToolTapSFX.mp3";
constexpr float kPopupOpenTime = 0.5f;
constexpr float kPopupCloseDelay = 1.0f;
constexpr float kPopupCloseTime = 0.5f;
constexpr float kRepairFadeTime = 0.5f;

const std::vector<Sprite*>& noTargets() {
    static const std::vector<Sprite*> none;
    return none;
}

void playOnce(const char* sound) {
    AudioEngine::instance().playEffect(sound);
}

size_t at(int index) {
    return static_cast<size_t>(index);
}

}  // namespace

TimerArmedRoom::TimerArmedRoom(const RoomSetup& setup, std::span<const StepRow> steps)
    : Room(setup) {
    setSteps(steps);
}

void TimerArmedRoom::setSteps(std::span<const StepRow> steps) {
    steps_ = steps;
    if (steps_.size() > kMaxTasks) {
        logError("a room has more steps than its flags hold; the rest are dropped");
        steps_ = steps_.first(kMaxTasks);
    }
}

// --- data ---

void TimerArmedRoom::setItemIndex(std::vector<Sprite*>& list, int index, Sprite* s) {
    if (at(index) >= list.size()) list.resize(at(index) + 1);
    list[at(index)] = s;
}

Sprite* TimerArmedRoom::addItem(int index, const Placement& p, Node* parent) {
    Sprite* s = SH.GetSprite(parent ? parent : this, p.scale, p.picture, p.position, p.z);
    if (index >= 0) setItemIndex(items_, index, s);
    return s;
}

void TimerArmedRoom::addGroup(int index, std::span<const Placement> targets) {
    if (index < 0) return;
    for (const Placement& p : targets)
        addToGroup(index, SH.GetSprite(this, p.scale, p.picture, p.position, p.z));
}

void TimerArmedRoom::addToGroup(int index, Sprite* target) {
    if (index < 0 || !target) return;
    if (at(index) >= groups_.size()) groups_.resize(at(index) + 1);
    groups_[at(index)].push_back(target);
}

namespace {

constexpr Placement kWallShape{"Wall_BackShape.png", {512, 384}};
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

engine::Layer* TimerArmedRoom::addWallRepair(const Placement* backdrop, size_t backdropCount,
                                             engine::Sprite* damage) {
    engine::Layer* layer = addPopupLayer();
    RepairPopup wall{.layer = layer, .damage = damage};
    buildPlacements(backdrop, backdropCount, layer);
    wall.shape = SH.GetSprite(layer, kWallShape.scale, kWallShape.picture, kWallShape.position);
    for (const Placement& slot : kWallSlots) addSlot(wall, slot);
    SH.GetSprite(layer, kWallTray.scale, kWallTray.picture, kWallTray.position);
    for (const Placement& piece : kWallPieces) addPiece(wall, piece);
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
    popups_.push_back(std::move(popup));
    return static_cast<int>(popups_.size()) - 1;
}

Sprite* TimerArmedRoom::addSlot(RepairPopup& popup, const Placement& p) {
    Sprite* slot = SH.GetSprite(popup.layer, p.scale, p.picture, p.position, p.z);
    slot->setVisible(false);
    popup.slots.push_back(slot);
    return slot;
}

Sprite* TimerArmedRoom::addPiece(RepairPopup& popup, const Placement& p, const char* carried) {
    Sprite* piece = SH.GetSprite(popup.layer, p.scale, p.picture, p.position, p.z);
    popup.pieces.push_back(piece);
    popup.carried.push_back(carried ? carried : p.picture);
    return piece;
}

Sprite* TimerArmedRoom::item(int index) const {
    if (index == StepRow::kTapTarget) return tapTarget;
    if (index < 0 || at(index) >= items_.size()) return nullptr;
    return items_[at(index)];
}

const std::vector<Sprite*>& TimerArmedRoom::group(int index) const {
    if (index < 0 || at(index) >= groups_.size()) return noTargets();
    return groups_[at(index)];
}

RepairPopup* TimerArmedRoom::popup(int index) {
    if (index < 0 || at(index) >= popups_.size()) return nullptr;
    return &popups_[at(index)];
}

const RepairPopup* TimerArmedRoom::popup(int index) const {
    if (index < 0 || at(index) >= popups_.size()) return nullptr;
    return &popups_[at(index)];
}

const StepRow* TimerArmedRoom::rowFor(int step) const {
    for (const StepRow& r : steps_)
        if (r.step == step) return &r;
    return nullptr;
}

int TimerArmedRoom::heldRow() const {
    for (int i = 0; i < rowCount(); ++i)
        if (toolPicked[at(i)]) return i;
    return -1;
}

// --- spaces ---

Vec2 TimerArmedRoom::toParentOf(const Node* n, Vec2 p) const {
    const Node* parent = n->getParent();
    if (!parent || parent == this) return p;
    return parent->convertToNodeSpace(convertToWorldSpace(p));
}

Vec2 TimerArmedRoom::layerPosition(const Node* n) const {
    const Node* parent = n->getParent();
    if (!parent || parent == this) return n->getPosition();
    return convertToNodeSpace(parent->convertToWorldSpace(n->getPosition()));
}

Rect TimerArmedRoom::layerBox(const Node* n) const {
    const Node* parent = n->getParent();
    if (!parent || parent == this) return n->getBoundingBox();
    const Affine parentToLayer = nodeToWorldTransform().inverse() * parent->nodeToWorldTransform();
    return parentToLayer.applyToRect(n->getBoundingBox());
}

bool TimerArmedRoom::isArmed(const Sprite* s, int armedAt, Vec2 p) const {
    return s && s->getOpacity() == armedAt && s->getBoundingBox().containsPoint(toParentOf(s, p));
}

// --- creation ---

void TimerArmedRoom::startRoom() {
    bringInFirstTool();
    isBusy = true;
    taskStep = steps_.empty() ? 0 : steps_.front().step;
    scheduleRearm(traits().firstRearm);
}

void TimerArmedRoom::bringInFirstTool() {
    if (steps_.empty()) return;
    if (Sprite* first = item(steps_.front().item)) slideIn(first, 0);
}

// Tools wait 500 to the left of their rest; the same move by brings them in.
void TimerArmedRoom::slideIn(Sprite* tool, float after) {
    tool->runAction(sequence(delay(after), callFunc([] { playOnce("EntrySFX.mp3"); }),
                             easeBackOut(moveBy(kSlideTime, {kSlideDistance, 0}))));
}

// --- arming and hints ---

void TimerArmedRoom::AllTouchSet(float) {
    const StepRow* r = rowFor(taskStep);
    if (!r) return;
    isBusy = false;
    // One hand at a time, even if a re-arm comes without a pick in between.
    SH.ClearIndication(this);
    if (r->tapTargetAt) tapTarget->setPosition(*r->tapTargetAt);
    const auto index = static_cast<int>(r - steps_.data());
    armStep(index);
    showHint(index);
}

void TimerArmedRoom::armStep(int index) {
    const StepRow& r = row(index);
    if (r.kind == StepKind::Repair) {
        if (const RepairPopup* rp = popup(r.popup))
            for (size_t k = 0; k < rp->pieces.size() && k < rp->slots.size(); ++k)
                if (!rp->slots[k]->isVisible()) rp->pieces[k]->setOpacity(r.armedAt);
        return;
    }
    if (r.kind == StepKind::Own) return;
    if (Sprite* s = item(r.item)) s->setOpacity(r.armedAt);
}

void TimerArmedRoom::showHint(int index) {
    const StepRow& r = row(index);
    const Sprite* s = item(r.item);
    switch (r.hint) {
        case StepHint::None:
            return;
        case StepHint::ToolToFirstLive:
            if (!s) return;
            for (const Sprite* target : group(r.group)) {
                if (target->getOpacity() == 0) continue;
                SH.setMoveIndication(this, layerPosition(s), layerPosition(target), 0);
                return;
            }
            return;
        case StepHint::ItemToItem:
            if (const Sprite* to = item(r.onto); s && to)
                SH.setMoveIndication(this, layerPosition(s), layerPosition(to), 0);
            return;
        case StepHint::ItemToPoint:
            if (s) SH.setMoveIndication(this, layerPosition(s), r.hintAt, 0);
            return;
        case StepHint::ItemToTapTarget:
            if (s) SH.setMoveIndication(this, layerPosition(s), tapTarget->getPosition(), 0);
            return;
        case StepHint::TapOnItem:
            if (s) SH.SetScaleIndication(this, layerPosition(s), 0);
            return;
        case StepHint::TapOnTapTarget:
            SH.SetScaleIndication(this, tapTarget->getPosition(), 0);
            return;
        case StepHint::TapOnPoint:
            SH.SetScaleIndication(this, r.hintAt, 0);
            return;
        case StepHint::PieceToSlot: {
            const RepairPopup* rp = popup(r.popup);
            if (!rp) return;
            for (size_t k = 0; k < rp->pieces.size() && k < rp->slots.size(); ++k) {
                if (rp->slots[k]->isVisible()) continue;
                SH.setMoveIndication(this, layerPosition(rp->pieces[k]),
                                     layerPosition(rp->slots[k]), 0);
                return;
            }
            return;
        }
    }
}

// --- touches ---

void TimerArmedRoom::touchBegan(Vec2 p) {
    if (isBusy) return;
    for (int i = 0; i < rowCount(); ++i)
        if (pickStep(i, p)) return;
}

void TimerArmedRoom::touchMoved(Vec2 p) {
    if (const int i = heldRow(); i >= 0) moveStep(i, p);
}

// The held thing goes back whatever the lock says; nothing held, nothing happens.
void TimerArmedRoom::touchEnded(Vec2) {
    if (const int i = heldRow(); i >= 0) endStep(i);
}

bool TimerArmedRoom::pickStep(int index, Vec2 p) {
    const StepRow& r = row(index);
    switch (r.kind) {
        case StepKind::Clean:
        case StepKind::Place:
            if (!isArmed(item(r.item), r.armedAt, p)) return false;
            pickItem(index, p);
            return true;
        case StepKind::Tap:
            if (!isArmed(item(r.item), r.armedAt, p)) return false;
            tapItem(index);
            return true;
        case StepKind::OpenPopup:
            if (!isArmed(item(r.item), r.armedAt, p)) return false;
            openPopup(index);
            return true;
        case StepKind::Repair:
            return pickPiece(index, p);
        case StepKind::Own:
            return false;
    }
    return false;
}

void TimerArmedRoom::moveStep(int index, Vec2 p) {
    switch (row(index).kind) {
        case StepKind::Clean:
            return applyStepCleaning(index, p);
        case StepKind::Place:
            return applyPlacing(index, p);
        case StepKind::Repair:
            return applyPieceDrop(index, p);
        case StepKind::Tap:
        case StepKind::OpenPopup:
        case StepKind::Own:
            return;
    }
}

void TimerArmedRoom::endStep(int index) {
    switch (row(index).kind) {
        case StepKind::Clean:
        case StepKind::Place:
            return sendHome(index);
        case StepKind::Repair:
            return returnPiece(index);
        case StepKind::Tap:
        case StepKind::OpenPopup:
        case StepKind::Own:
            // Nothing of these is ever held by the shared rules.
            toolPicked[at(index)] = false;
            return;
    }
}

// --- the shared rules ---

void TimerArmedRoom::pickItem(int index, Vec2 p) {
    const StepRow& r = row(index);
    Sprite* s = item(r.item);
    SH.ClearIndication(this);
    playOnce(kPickSound);
    s->setOpacity(r.armedAt - 1);
    if (r.heldPicture) s->setTexture(r.heldPicture);
    s->setPosition(toParentOf(s, p + r.pickOffset.value_or(r.toolOffset)));
    isBusy = true;
    toolPicked[at(index)] = true;
}

void TimerArmedRoom::applyStepCleaning(int index, Vec2 p) {
    const StepRow& r = row(index);
    Sprite* tool = item(r.item);
    tool->setPosition(toParentOf(tool, p + r.toolOffset));
    collisionProbe->setPosition(p + r.probeOffset);
    const Rect probe = layerBox(r.itemIsProbe ? tool : collisionProbe);
    const std::vector<Sprite*>& targets = group(r.group);
    for (Sprite* target : targets) {
        if (target->getOpacity() < kWorkedFrom || !probe.intersectsRect(layerBox(target))) continue;
        startLoopSound(r.sound);
        target->setOpacity(target->getOpacity() - kFadePerMove);
        if (target->getOpacity() > kClearedAt) continue;
        // The sound stops with every target gone and starts again on the next one worked.
        stopLoopSound();
        target->setOpacity(0);
        ++taskCounter;
        SH.PlayParticleComp(this, layerPosition(target), true);
        if (taskCounter < static_cast<int>(targets.size())) continue;
        stopLoopSound();
        toolPicked[at(index)] = false;
        taskCounter = 0;
        handOver(index);
        taskStep = r.next;
        scheduleRearm(r.rearmAfter);
        return;
    }
}

void TimerArmedRoom::handOver(int index) {
    const StepRow& r = row(index);
    Sprite* old = item(r.item);
    old->runAction(sequence(moveTo(kHomeTime, toParentOf(old, r.rest)),
                            callFunc([] { playOnce("ExitSFX.mp3"); }),
                            easeBackIn(moveBy(kSlideTime, {-kSlideDistance, 0}))));
    if (Sprite* next = item(r.nextTool)) slideIn(next, kSlideTime);
}

void TimerArmedRoom::applyPlacing(int index, Vec2 p) {
    const StepRow& r = row(index);
    Sprite* s = item(r.item);
    Sprite* onto = item(r.onto);
    s->setPosition(toParentOf(s, p + r.toolOffset));
    collisionProbe->setPosition(p + r.probeOffset);
    if (!onto) return;
    const Rect probe = layerBox(r.itemIsProbe ? s : collisionProbe);
    if (!probe.intersectsRect(layerBox(onto))) return;
    toolPicked[at(index)] = false;
    const Vec2 landing = r.landAt ? *r.landAt : layerPosition(onto);
    std::vector<ActionPtr> steps;
    steps.push_back(moveTo(kHomeTime, toParentOf(s, landing)));
    if (r.parksOnLanding) steps.push_back(place(kParking));
    steps.push_back(callFunc([this, onto, landing, picture = r.placedPicture] {
        if (picture) onto->setTexture(picture);
        SH.PlayParticleComp(this, landing, true);
    }));
    s->runAction(sequenceOf(std::move(steps)));
    taskStep = r.next;
    scheduleRearm(r.rearmAfter);
}

void TimerArmedRoom::sendHome(int index) {
    const StepRow& r = row(index);
    stopLoopSound();
    toolPicked[at(index)] = false;
    Sprite* s = item(r.item);
    if (r.homePicture)
        s->runAction(sequence(moveTo(kHomeTime, toParentOf(s, r.rest)),
                              callFunc([s, picture = r.homePicture] { s->setTexture(picture); })));
    else
        s->runAction(moveTo(kHomeTime, toParentOf(s, r.rest)));
    taskStep = r.step;
    scheduleRearm(kReleaseRearm);
}

void TimerArmedRoom::tapItem(int index) {
    const StepRow& r = row(index);
    Sprite* s = item(r.item);
    SH.ClearIndication(this);
    playOnce(kPickSound);
    if (r.tapLocks) isBusy = true;
    s->setOpacity(r.armedAt - 1);
    if (r.tappedPicture) s->setTexture(r.tappedPicture);
    if (r.tapBurst) SH.PlayParticleComp(this, layerPosition(s), true);
    onTapped(index);
    taskStep = r.next;
    scheduleRearm(r.rearmAfter);
}

void TimerArmedRoom::openPopup(int index) {
    const StepRow& r = row(index);
    SH.ClearIndication(this);
    playOnce(kPickSound);
    isBusy = true;
    item(r.item)->setOpacity(r.armedAt - 1);
    if (const RepairPopup* rp = popup(r.popup); rp && rp->layer)
        rp->layer->runAction(easeBackOut(scaleTo(kPopupOpenTime, 1)));
    taskStep = r.next;
    scheduleRearm(r.rearmAfter);
}

bool TimerArmedRoom::pickPiece(int index, Vec2 p) {
    const StepRow& r = row(index);
    RepairPopup* rp = popup(r.popup);
    if (!rp) return false;
    for (size_t k = 0; k < rp->pieces.size() && k < rp->carried.size(); ++k) {
        Sprite* piece = rp->pieces[k];
        if (!isArmed(piece, r.armedAt, p)) continue;
        rp->pieceIndex = static_cast<int>(k) + 1;
        SH.ClearIndication(this);
        playOnce(kPickSound);
        isBusy = true;
        piece->setOpacity(r.armedAt - 1);
        piece->setVisible(false);
        pieceCarrier->setTexture(rp->carried[k]);
        pieceCarrier->setPosition(p);
        toolPicked[at(index)] = true;
        return true;
    }
    return false;
}

void TimerArmedRoom::applyPieceDrop(int index, Vec2 p) {
    const StepRow& r = row(index);
    const RepairPopup* rp = popup(r.popup);
    pieceCarrier->setPosition(p);
    if (!rp) return;
    const auto k = static_cast<size_t>(rp->pieceIndex - 1);
    if (k >= rp->slots.size()) return;
    const Sprite* slot = rp->slots[k];
    // Slot k takes piece k only; over any other the piece stays in the hand.
    if (slot->isVisible() || !pieceCarrier->getBoundingBox().intersectsRect(layerBox(slot))) return;
    toolPicked[at(index)] = false;
    pieceCarrier->runAction(sequence(moveTo(kHomeTime, layerPosition(slot)), place(kParking),
                                     callFunc([this, index] { piecePlaced(index); })));
}

void TimerArmedRoom::piecePlaced(int index) {
    const StepRow& r = row(index);
    const RepairPopup* rp = popup(r.popup);
    if (!rp) return;
    const auto k = static_cast<size_t>(rp->pieceIndex - 1);
    if (k < rp->slots.size()) rp->slots[k]->setVisible(true);
    for (const Sprite* slot : rp->slots)
        if (!slot->isVisible()) {
            taskStep = r.step;
            scheduleRearm(kPlacedRearm);
            return;
        }
    onRepairDone(index);
}

void TimerArmedRoom::onRepairDone(int index) {
    const StepRow& r = row(index);
    const RepairPopup* rp = popup(r.popup);
    if (!rp) return;
    if (r.next == 0) {
        // No re-arm follows: the room stays locked and only the top buttons answer.
        closeRepair(*rp, [this] { runLevelComplete(); });
        return;
    }
    closeRepair(*rp, nullptr);
    taskStep = r.next;
    scheduleRearm(r.rearmAfter);
}

void TimerArmedRoom::closeRepair(const RepairPopup& rp, std::function<void()> then) {
    if (rp.damage) rp.damage->setVisible(false);
    for (Sprite* slot : rp.slots) slot->runAction(rp.slotsFade ? fadeOut(kRepairFadeTime) : hide());
    for (Sprite* piece : rp.pieces) piece->setOpacity(0);
    if (rp.shape) rp.shape->runAction(fadeOut(kRepairFadeTime));
    if (!rp.layer) return;
    std::vector<ActionPtr> steps;
    steps.push_back(delay(kPopupCloseDelay));
    steps.push_back(easeBackIn(scaleTo(kPopupCloseTime, 0)));
    if (then) steps.push_back(callFunc(std::move(then)));
    rp.layer->runAction(sequenceOf(std::move(steps)));
}

void TimerArmedRoom::returnPiece(int index) {
    const StepRow& r = row(index);
    const RepairPopup* rp = popup(r.popup);
    toolPicked[at(index)] = false;
    const auto k = rp ? static_cast<size_t>(rp->pieceIndex - 1) : SIZE_MAX;
    if (rp && k < rp->pieces.size()) {
        Sprite* piece = rp->pieces[k];
        pieceCarrier->runAction(sequence(moveTo(kHomeTime, layerPosition(piece)), place(kParking),
                                         callFunc([piece] { piece->setVisible(true); })));
    }
    taskStep = r.step;
    scheduleRearm(kReleaseRearm);
}
