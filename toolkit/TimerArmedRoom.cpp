#include "toolkit/TimerArmedRoom.h"

#include <string>

#include "engine/action/Action.h"
#include "engine/core/EventLog.h"
#include "toolkit/LeftSlide.h"
#include "toolkit/SpriteHelper.h"
#include "toolkit/TapRight.h"

using namespace engine;

namespace {

size_t at(int index) {
    return static_cast<size_t>(index);
}

}  // namespace

TimerArmedRoom::TimerArmedRoom(const RoomSetup& setup, TaskTable steps,
                               std::span<const OwnTask> own)
    : Room(setup, steps.rows, own) {}

TimerArmedRoom::TimerArmedRoom(const RoomSetup& setup, std::span<const OwnTask> own)
    : Room(setup, {}, own) {}

void TimerArmedRoom::setSteps(std::span<const TaskRow> steps) {
    if (steps.size() > kMaxTasks) {
        logError("a room has more steps than its flags hold; the rest are dropped");
        steps = steps.first(kMaxTasks);
    }
    setRows(steps);
    if (!rowsAreWhole(steps))
        logError(
            "a room's steps repeat a number, lead to none of them or leave out what "
            "their kind works");
}

// --- data ---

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

const TaskRow* TimerArmedRoom::rowFor(int step) const {
    for (int i = 0; i < rowCount(); ++i)
        if (row(i).step == step) return &row(i);
    return nullptr;
}

int TimerArmedRoom::heldRow() const {
    // Gives the first flagged row, or -1 with an empty hand. The rules here clear the flag as soon
    // as a drag ends, so later moves and the release pass by.
    for (int i = 0; i < rowCount(); ++i)
        if (toolPicked[at(i)]) return i;
    return -1;
}

bool TimerArmedRoom::isArmed(const Sprite* s, int armedAt, Vec2 p) const {
    // Opacity doubles as the armed flag and must match exactly: 254 answers, 253 does not. The
    // point is converted because a bounding box lies in the space of the sprite's parent.
    return s && s->getOpacity() == armedAt && s->getBoundingBox().containsPoint(toParentOf(s, p));
}

// --- creation ---

// What the shared rules of the row's kind and hint reach for is there. Own handlers take
// care of what they use.
bool TimerArmedRoom::rowIsWhole(int index) const {
    const TaskRow& r = row(index);
    const OwnTask* own = ownStep(index);
    const bool sharedHint = !(own && own->hint);
    const bool sharedKind = r.kind != TaskKind::Own && r.kind != TaskKind::Repair;
    const bool hintOnItem = r.hint == Hint::ItemToFirstTarget || r.hint == Hint::ItemToOnto ||
                            r.hint == Hint::ItemToPoint || r.hint == Hint::ItemToTapTarget ||
                            r.hint == Hint::PulseOnItem;
    const bool needsItem = sharedKind || (sharedHint && hintOnItem);
    const bool needsOnto = r.kind == TaskKind::Place || (sharedHint && r.hint == Hint::ItemToOnto);
    const bool needsPopup = r.kind == TaskKind::OpenPopup || r.kind == TaskKind::Repair ||
                            (sharedHint && r.hint == Hint::PieceToSlot);
    auto fits = [](bool needed, int named, bool made) {
        return named == TaskRow::kNone ? !needed : made;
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
        dropRows();
        break;
    }
    bringInFirstTool();
    isBusy = true;
    taskStep = rowCount() == 0 ? 0 : row(0).step;
    scheduleRearm(firstRearm());
}

void TimerArmedRoom::bringInFirstTool() {
    if (rowCount() == 0) return;
    if (Sprite* first = itemOfOrNull(0)) left_slide::slideIn(first, 0);
}

// --- arming and hints ---

void TimerArmedRoom::AllTouchSet(float) {
    const TaskRow* r = rowFor(taskStep);
    if (!r) return;
    isBusy = false;
    // One hand at a time, even if a re-arm comes without a pick in between.
    SH.ClearIndication(this);
    if (r->tapTargetAt) tapTarget->setPosition(*r->tapTargetAt);
    const auto index = static_cast<int>(r - &row(0));
    const OwnTask* own = ownStep(index);
    if (own && own->arm)
        call(own->arm, index);
    else
        armStep(index);
    if (own && own->hint)
        call(own->hint, index);
    else
        showHint(index);
}

void TimerArmedRoom::armItem(int index) {
    const TaskRow& r = row(index);
    item(r.item).setOpacity(r.armedAt);
}

void TimerArmedRoom::armStep(int index) {
    const TaskRow& r = row(index);
    if (r.kind == TaskKind::Repair) {
        const PiecePuzzle puzzle = closeUp(index).puzzle();
        for (int k = 1; k <= puzzle.pairCount(); ++k)
            if (!puzzle.slotFor(k)->isVisible()) puzzle.piece(k)->setOpacity(r.armedAt);
        return;
    }
    if (r.kind == TaskKind::Own) return;
    armItem(index);
}

void TimerArmedRoom::showPieceHint(int index) {
    const PiecePuzzle puzzle = popup(row(index).popup).puzzle();
    for (int k = 1; k <= puzzle.pairCount(); ++k) {
        if (puzzle.slotFor(k)->isVisible()) continue;
        SH.setMoveIndication(this, layerPosition(puzzle.piece(k)), layerPosition(puzzle.slotFor(k)),
                             0);
        return;
    }
}

// --- touches ---

void TimerArmedRoom::touchBegan(Vec2 p) {
    if (isBusy) return;
    for (int i = 0; i < rowCount(); ++i) {
        const OwnTask* own = ownStep(i);
        if (own && own->pick ? call(own->pick, i, p) : pickStep(i, p)) return;
    }
}

void TimerArmedRoom::touchMoved(Vec2 p) {
    const int i = heldRow();
    if (i < 0) return;
    if (const OwnTask* own = ownStep(i); own && own->move)
        call(own->move, i, p);
    else
        moveStep(i, p);
}

// The held thing goes back whatever the lock says; nothing held, nothing happens.
void TimerArmedRoom::touchEnded(Vec2) {
    const int i = heldRow();
    if (i < 0) return;
    if (const OwnTask* own = ownStep(i); own && own->end)
        call(own->end, i);
    else
        endStep(i);
}

bool TimerArmedRoom::pickStep(int index, Vec2 p) {
    const TaskRow& r = row(index);
    switch (r.kind) {
        case TaskKind::Clean:
        case TaskKind::Place:
            if (!isArmed(&item(r.item), r.armedAt, p)) return false;
            pickItem(index, p);
            return true;
        case TaskKind::Tap:
            if (!isArmed(&item(r.item), r.armedAt, p)) return false;
            tapItem(index);
            return true;
        case TaskKind::OpenPopup:
            if (!isArmed(&item(r.item), r.armedAt, p)) return false;
            openPopup(index);
            return true;
        case TaskKind::Repair:
            return pickPiece(index, p);
        case TaskKind::Carry:
        case TaskKind::Contact:
        case TaskKind::Own:
            return false;
    }
    return false;
}

void TimerArmedRoom::moveStep(int index, Vec2 p) {
    switch (row(index).kind) {
        case TaskKind::Clean:
            return applyStepCleaning(index, p);
        case TaskKind::Place:
            return applyPlacing(index, p);
        case TaskKind::Repair:
            return applyPieceDrop(index, p);
        case TaskKind::Carry:
        case TaskKind::Contact:
        case TaskKind::Tap:
        case TaskKind::OpenPopup:
        case TaskKind::Own:
            return;
    }
}

void TimerArmedRoom::endStep(int index) {
    switch (row(index).kind) {
        case TaskKind::Clean:
        case TaskKind::Place:
            return sendHome(index);
        case TaskKind::Repair:
            return returnPiece(index);
        case TaskKind::Carry:
        case TaskKind::Contact:
        case TaskKind::Tap:
        case TaskKind::OpenPopup:
        case TaskKind::Own:
            // Nothing of these is ever held by the shared rules.
            toolPicked[at(index)] = false;
            return;
    }
}

// --- the shared rules ---

void TimerArmedRoom::pickItem(int index, Vec2 p) {
    const TaskRow& r = row(index);
    Sprite* s = &item(r.item);
    beginPick();
    s->setOpacity(r.armedAt - 1);
    if (r.heldPicture) s->setTexture(r.heldPicture);
    s->setPosition(toParentOf(s, p + r.pickOffset.value_or(r.toolOffset)));
    toolPicked[at(index)] = true;
}

void TimerArmedRoom::applyStepCleaning(int index, Vec2 p) {
    const TaskRow& r = row(index);
    Sprite* tool = &item(r.item);
    tool->setPosition(toParentOf(tool, p + r.toolOffset));
    collisionProbe->setPosition(p + r.probeOffset);
    const Rect probe = layerBox(r.itemIsProbe ? tool : collisionProbe);
    const std::vector<Sprite*>& targets = group(r.targets);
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
    const TaskRow& r = row(index);
    Sprite* old = &item(r.item);
    left_slide::slideOut(old, toParentOf(old, r.rest));
    if (Sprite* next = itemOrNull(r.nextTool)) left_slide::slideIn(next, kSlideTime);
}

void TimerArmedRoom::applyPlacing(int index, Vec2 p) {
    const TaskRow& r = row(index);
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
    const TaskRow& r = row(index);
    stopLoopSound();
    toolPicked[at(index)] = false;
    Sprite* s = &item(r.item);
    if (r.restPicture)
        s->runAction(sequence(moveTo(kHomeTime, toParentOf(s, r.rest)),
                              callFunc([s, picture = r.restPicture] { s->setTexture(picture); })));
    else
        s->runAction(moveTo(kHomeTime, toParentOf(s, r.rest)));
    taskStep = r.step;
    scheduleRearm(kReleaseRearm);
}

void TimerArmedRoom::tapItem(int index) {
    const TaskRow& r = row(index);
    Sprite* s = &item(r.item);
    // Taps come only while the room is open; one that does not lock leaves it so.
    beginPick();
    isBusy = r.tapLocks;
    s->setOpacity(r.armedAt - 1);
    setRight(this, {s, r.tappedPicture}, layerPosition(s), r.tapBurst);
    if (const OwnTask* own = ownStep(index); own && own->tapped) call(own->tapped, index);
    taskStep = r.next;
    scheduleRearm(r.rearmAfter);
}
