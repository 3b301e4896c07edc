#include "toolkit/TimerArmedRoom.h"

#include <string>

#include "engine/action/Action.h"
#include "engine/core/EventLog.h"
#include "toolkit/LeftSlide.h"
#include "toolkit/SpriteHelper.h"
#include "toolkit/StepHints.h"
#include "toolkit/TapRight.h"

using namespace engine;

namespace {

size_t at(int index) {
    return static_cast<size_t>(index);
}

}  // namespace

TimerArmedRoom::TimerArmedRoom(const RoomSetup& setup, RowTable<StepRow> steps)
    : Room(setup), steps_(steps.rows) {}

TimerArmedRoom::TimerArmedRoom(const RoomSetup& setup) : Room(setup) {}

void TimerArmedRoom::setSteps(std::span<const StepRow> steps) {
    steps_ = steps;
    if (steps_.size() > kMaxTasks) {
        logError("a room has more steps than its flags hold; the rest are dropped");
        steps_ = steps_.first(kMaxTasks);
    }
    if (!stepsChain(steps_)) logError("a room's steps repeat a number or lead to none of them");
    if (!stepsNameTheirThings(steps_)) logError("a room's step leaves out what its kind works");
}

// --- data ---

Sprite* TimerArmedRoom::addItem(int index, const Placement& p, Node* parent) {
    Sprite* s = SH.GetSprite(parent ? parent : this, p.scale, p.picture, p.position, p.z);
    parts_.set(index, s);
    return s;
}

void TimerArmedRoom::addGroup(int index, std::span<const Placement> targets) {
    if (index < 0) return;
    for (const Placement& p : targets)
        addToGroup(index, SH.GetSprite(this, p.scale, p.picture, p.position, p.z));
}

void TimerArmedRoom::addToGroup(int index, Sprite* target) {
    parts_.addToGroup(index, target);
}

Sprite& TimerArmedRoom::item(int index) const {
    return *itemOrNull(index);
}

Sprite* TimerArmedRoom::itemOrNull(int index) const {
    if (index == StepRow::kTapTarget) return tapTarget;
    return parts_.get(index);
}

const std::vector<Sprite*>& TimerArmedRoom::group(int index) const {
    return parts_.group(index);
}

RepairPopup& TimerArmedRoom::popup(int index) {
    return popups_[at(index)];
}

const RepairPopup& TimerArmedRoom::popup(int index) const {
    return popups_[at(index)];
}

const RepairPopup* TimerArmedRoom::popupOrNull(int index) const {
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

bool TimerArmedRoom::isArmed(const Sprite* s, int armedAt, Vec2 p) const {
    return s && s->getOpacity() == armedAt && s->getBoundingBox().containsPoint(toParentOf(s, p));
}

// --- creation ---

// What the shared rules of the row's kind and hint reach for is there. Own handlers take
// care of what they use.
bool TimerArmedRoom::rowIsWhole(int index) const {
    const StepRow& r = row(index);
    const OwnStep* own = ownStep(index);
    const bool sharedHint = !(own && own->hint);
    const bool sharedKind = r.kind != StepKind::Own && r.kind != StepKind::Repair;
    const bool hintOnItem = r.hint == StepHint::ToolToFirstLive || r.hint == StepHint::ItemToItem ||
                            r.hint == StepHint::ItemToPoint ||
                            r.hint == StepHint::ItemToTapTarget || r.hint == StepHint::TapOnItem;
    const bool needsItem = sharedKind || (sharedHint && hintOnItem);
    const bool needsOnto =
        r.kind == StepKind::Place || (sharedHint && r.hint == StepHint::ItemToItem);
    const bool needsPopup = r.kind == StepKind::OpenPopup || r.kind == StepKind::Repair ||
                            (sharedHint && r.hint == StepHint::PieceToSlot);
    auto fits = [](bool needed, int named, bool made) {
        return named == StepRow::kNone ? !needed : made;
    };
    return fits(needsItem, r.item, itemOrNull(r.item)) &&
           fits(needsOnto, r.onto, itemOrNull(r.onto)) &&
           fits(needsPopup, r.popup, popupOrNull(r.popup)) &&
           fits(false, r.nextTool, itemOrNull(r.nextTool));
}

void TimerArmedRoom::startRoom() {
    // What the rows name is made by the layout, so it is checked here, once. A room with a
    // broken row runs none of its steps rather than reach for a thing that is not there.
    for (int i = 0; i < rowCount(); ++i) {
        if (rowIsWhole(i)) continue;
        logError("step " + std::to_string(row(i).step) + " names a thing the room never made");
        steps_ = {};
        break;
    }
    bringInFirstTool();
    isBusy = true;
    taskStep = steps_.empty() ? 0 : steps_.front().step;
    scheduleRearm(firstRearm());
}

void TimerArmedRoom::bringInFirstTool() {
    if (steps_.empty()) return;
    if (Sprite* first = itemOrNull(steps_.front().item)) left_slide::slideIn(first, 0);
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

const OwnStep* TimerArmedRoom::ownStep(int index) const {
    for (const OwnStep& own : ownSteps_)
        if (own.step == row(index).step) return &own;
    return nullptr;
}

void TimerArmedRoom::armItem(int index) {
    const StepRow& r = row(index);
    item(r.item).setOpacity(r.armedAt);
}

void TimerArmedRoom::armStep(int index) {
    if (const OwnStep* own = ownStep(index); own && own->arm) return own->arm(index);
    const StepRow& r = row(index);
    if (r.kind == StepKind::Repair) {
        const PiecePuzzle puzzle = closeUp(index).puzzle();
        for (int k = 1; k <= puzzle.pairCount(); ++k)
            if (!puzzle.slotFor(k)->isVisible()) puzzle.piece(k)->setOpacity(r.armedAt);
        return;
    }
    if (r.kind == StepKind::Own) return;
    armItem(index);
}

void TimerArmedRoom::showHint(int index) {
    if (const OwnStep* own = ownStep(index); own && own->hint) return own->hint(index);
    showStepHint(*this, row(index));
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
    if (const OwnStep* own = ownStep(index); own && own->pick) return own->pick(index, p);
    const StepRow& r = row(index);
    switch (r.kind) {
        case StepKind::Clean:
        case StepKind::Place:
            if (!isArmed(&item(r.item), r.armedAt, p)) return false;
            pickItem(index, p);
            return true;
        case StepKind::Tap:
            if (!isArmed(&item(r.item), r.armedAt, p)) return false;
            tapItem(index);
            return true;
        case StepKind::OpenPopup:
            if (!isArmed(&item(r.item), r.armedAt, p)) return false;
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
    if (const OwnStep* own = ownStep(index); own && own->move) return own->move(index, p);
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
    if (const OwnStep* own = ownStep(index); own && own->end) return own->end(index);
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
    Sprite* s = &item(r.item);
    beginPick();
    s->setOpacity(r.armedAt - 1);
    if (r.heldPicture) s->setTexture(r.heldPicture);
    s->setPosition(toParentOf(s, p + r.pickOffset.value_or(r.toolOffset)));
    toolPicked[at(index)] = true;
}

void TimerArmedRoom::applyStepCleaning(int index, Vec2 p) {
    const StepRow& r = row(index);
    Sprite* tool = &item(r.item);
    tool->setPosition(toParentOf(tool, p + r.toolOffset));
    collisionProbe->setPosition(p + r.probeOffset);
    const Rect probe = layerBox(r.itemIsProbe ? tool : collisionProbe);
    const std::vector<Sprite*>& targets = group(r.group);
    for (Sprite* target : targets) {
        if (target->getOpacity() < kWorkedFrom || !probe.intersectsRect(layerBox(target))) continue;
        if (!rub(target, r.sound, kArmedDirt, layerPosition(target))) continue;
        if (++taskCounter < static_cast<int>(targets.size())) continue;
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
    Sprite* old = &item(r.item);
    left_slide::slideOut(old, toParentOf(old, r.rest));
    if (Sprite* next = itemOrNull(r.nextTool)) left_slide::slideIn(next, kSlideTime);
}

void TimerArmedRoom::applyPlacing(int index, Vec2 p) {
    const StepRow& r = row(index);
    Sprite* s = &item(r.item);
    Sprite* onto = &item(r.onto);
    s->setPosition(toParentOf(s, p + r.toolOffset));
    collisionProbe->setPosition(p + r.probeOffset);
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
    Sprite* s = &item(r.item);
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
    Sprite* s = &item(r.item);
    // Taps come only while the room is open; one that does not lock leaves it so.
    beginPick();
    isBusy = r.tapLocks;
    s->setOpacity(r.armedAt - 1);
    setRight(this, {s, r.tappedPicture}, layerPosition(s), r.tapBurst);
    if (const OwnStep* own = ownStep(index); own && own->tapped) own->tapped(index);
    taskStep = r.next;
    scheduleRearm(r.rearmAfter);
}
