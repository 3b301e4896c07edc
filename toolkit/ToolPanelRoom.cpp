#include "toolkit/ToolPanelRoom.h"

#include <string>

#include "engine/action/Action.h"
#include "engine/core/EventLog.h"
#include "engine/media/Audio.h"
#include "toolkit/CarriedGarbage.h"
#include "toolkit/PanelSlide.h"
#include "toolkit/SpriteHelper.h"

using namespace engine;

namespace {

constexpr const char* kSpraySound = "BathRoom_SpraySnd.mp3";

}  // namespace

ToolPanelRoom::ToolPanelRoom(const RoomSetup& setup, TaskTable tasks, std::span<const OwnTask> own)
    : Room(setup, tasks.rows, own) {}

// --- data ---

void ToolPanelRoom::addRowItems() {
    for (int t = 0; t < rowCount(); ++t) {
        const TaskRow& r = row(t);
        if (r.itemPicture && !itemOrNull(r.item))
            addItem(r.item, {r.itemPicture, kParking, 1, r.itemZ});
    }
}

int ToolPanelRoom::currentTask() const {
    int t = 0;
    while (t < rowCount() && taskDone[static_cast<size_t>(t)]) ++t;
    return t;
}

// The task whose tool or item the finger holds and that is not finished.
int ToolPanelRoom::heldTask() const {
    for (int t = 0; t < rowCount(); ++t)
        if (toolPicked[static_cast<size_t>(t)] && !taskDone[static_cast<size_t>(t)]) return t;
    return -1;
}

Sprite* ToolPanelRoom::carried(int task) const {
    const std::vector<Sprite*>& items = group(row(task).targets);
    // The bin remembers which of its targets is held in its tag.
    const int index = itemOf(task).getTag();
    if (index < 0 || static_cast<size_t>(index) >= items.size()) return nullptr;
    return items[static_cast<size_t>(index)];
}

// --- creation ---

// The cleaned, carried and contact tasks and the hints from an item need one; any task may
// name one. A close-up's tasks need the puzzles only the repair rooms have.
bool ToolPanelRoom::taskIsWhole(int task) const {
    const TaskRow& r = row(task);
    if (r.kind == TaskKind::OpenPopup || r.kind == TaskKind::Repair) return false;
    const bool needsItem = r.kind == TaskKind::Clean || r.kind == TaskKind::Carry ||
                           r.kind == TaskKind::Contact || r.hint == Hint::ItemToFirstTarget ||
                           r.hint == Hint::TargetToItem || r.hint == Hint::ItemToTrigger ||
                           r.hint == Hint::PulseOnItem;
    return r.item == TaskRow::kNone ? !needsItem : itemOfOrNull(task) != nullptr;
}

void ToolPanelRoom::startRoom() {
    // What the rows name is made by the layout, so it is checked here, once. A room with a
    // broken row runs none of its tasks rather than reach for a tool that is not there.
    for (int t = 0; t < rowCount(); ++t) {
        if (taskIsWhole(t)) continue;
        logError("task " + std::to_string(t) + " names a thing the room never made");
        dropRows();
        break;
    }
    if (rowCount() > 0)
        if (Sprite* first = itemOfOrNull(0)) panel::slideIn(first, row(0).rest);
    scheduleRearm(firstRearm());
}

// --- hints and the lock ---

void ToolPanelRoom::SetAllTouch() {
    // One hand at a time, even if a re-arm comes without a pick in between.
    SH.ClearIndication(this);
    const int t = currentTask();
    if (t < rowCount()) {
        if (const OwnTask* own = ownTask(t); own && own->hint)
            call(own->hint, t);
        else
            showHint(t);
    }
    isBusy = false;
    endHandled = false;
}

// --- touches ---

void ToolPanelRoom::touchBegan(Vec2 p) {
    if (isBusy) return;
    const int t = currentTask();
    if (t >= rowCount() || toolPicked[static_cast<size_t>(t)]) return;
    if (const OwnTask* own = ownTask(t); own && own->pick)
        call(own->pick, t, p);
    else
        pickTask(t, p);
}

void ToolPanelRoom::touchMoved(Vec2 p) {
    const int t = heldTask();
    if (t < 0) return;
    if (const OwnTask* own = ownTask(t); own && own->move)
        call(own->move, t, p);
    else
        moveTask(t, p);
}

void ToolPanelRoom::touchEnded(Vec2) {
    // endHandled lets one touch end count per pick; SetAllTouch resets it together with the lock.
    if (endHandled || !isBusy) return;
    endHandled = true;
    moveback();
}

bool ToolPanelRoom::pickTask(int task, Vec2 p) {
    const TaskRow& r = row(task);
    switch (r.kind) {
        case TaskKind::Carry:
            return pickCarried(task, p);
        case TaskKind::Tap:
        case TaskKind::OpenPopup:
            if (const Sprite* zone = itemOfOrNull(task) ? itemOfOrNull(task) : tapTarget;
                !zone->getBoundingBox().containsPoint(p))
                return false;
            beginPick();
            if (const OwnTask* own = ownTask(task); own && own->tapped)
                call(own->tapped, task);
            else
                onTap(task);
            return true;
        case TaskKind::Clean:
        case TaskKind::Contact:
        case TaskKind::Own:
            if (const Sprite* t = itemOfOrNull(task); !t || !t->getBoundingBox().containsPoint(p))
                return false;
            pickTool(task, p);
            return true;
        case TaskKind::Place:
        case TaskKind::Repair:
            return false;
    }
    return false;
}

void ToolPanelRoom::pickTool(int task, Vec2 p) {
    Sprite& t = itemOf(task);
    toolPicked[static_cast<size_t>(task)] = true;
    beginPick();
    if (const char* picture = row(task).heldPicture) t.setTexture(picture);
    if (const std::optional<int> z = row(task).heldZ) t.setLocalZOrder(*z);
    t.setPosition(p);
}

// Of the items not yet dropped under the finger, the one made last (drawn on top) is taken.
bool ToolPanelRoom::pickCarried(int task, Vec2 p) {
    const std::vector<Sprite*>& items = group(row(task).targets);
    Sprite* bin = &itemOf(task);
    for (size_t i = items.size(); i-- > 0;) {
        Sprite* item = items[i];
        if (item->getOpacity() != kOpaque || !item->getBoundingBox().containsPoint(p)) continue;
        toolPicked[static_cast<size_t>(task)] = true;
        beginPick();
        dragOrigin = liftGarbage(item, bin, static_cast<int>(i), row(task).heldPicture, p);
        return true;
    }
    return false;
}

void ToolPanelRoom::moveTask(int task, Vec2 p) {
    switch (row(task).kind) {
        case TaskKind::Clean:
            return applyCleaningMove(task, p);
        case TaskKind::Carry:
            return applyCarryMove(task, p);
        case TaskKind::Contact:
            return applyContactMove(task, p);
        case TaskKind::Place:
        case TaskKind::Tap:
        case TaskKind::OpenPopup:
        case TaskKind::Repair:
        case TaskKind::Own:
            return placeToolAndProbe(task, p);
    }
}

void ToolPanelRoom::placeToolAndProbe(int task, Vec2 p) {
    const TaskRow& r = row(task);
    if (Sprite* t = itemOfOrNull(task)) t->setPosition(p + r.toolOffset);
    collisionProbe->setPosition(p + r.probeOffset);
}

bool ToolPanelRoom::probeTouches(const Node* target) const {
    if (!target) return false;
    const Rect probe = collisionProbe->getBoundingBox();
    const Rect box = target->getBoundingBox();
    // A slot still at scale 0 (it appears once filled) has no box: it is met where it sits.
    if (box.isEmpty()) return probe.containsPoint(box.origin);
    return probe.intersectsRect(box);
}

void ToolPanelRoom::applyCleaningMove(int task, Vec2 p) {
    const TaskRow& r = row(task);
    placeToolAndProbe(task, p);
    const std::vector<Sprite*>& targets = group(r.targets);
    for (Sprite* target : targets) {
        if (!target->isVisible() || !probeTouches(target)) continue;
        if (!rub(target, r.sound, kPanelDirt, target->getPosition())) continue;
        if (++taskCounter < static_cast<int>(targets.size())) continue;
        taskCounter = 0;
        taskDone[static_cast<size_t>(task)] = true;
        stopLoopSound();
        itemOf(task).runAction(
            sequence(moveTo(kHomeTime, r.finish), callFunc([this, task] { handOver(task); })));
        return;
    }
}

void ToolPanelRoom::applyCarryMove(int task, Vec2 p) {
    const TaskRow& r = row(task);
    Sprite* item = carried(task);
    if (!item) return;
    item->setPosition(p + r.toolOffset);
    collisionProbe->setPosition(p + r.probeOffset);
    if (!probeTouches(tapTarget) || item->getOpacity() != kOpaque) return;
    // Done while the item flies, so that nothing else is picked before it lands.
    taskDone[static_cast<size_t>(task)] = true;
    ++taskCounter;
    throwGarbage(item, r.finish, [this, task] { dropCallback(task); });
}

void ToolPanelRoom::dropCallback(int task) {
    closeBin(this, &itemOf(task), row(task).restPicture);
    if (taskCounter == static_cast<int>(group(row(task).targets).size())) {
        taskCounter = 0;
        handOver(task);
        return;
    }
    taskDone[static_cast<size_t>(task)] = false;
    toolPicked[static_cast<size_t>(task)] = false;
    scheduleRearm(kNextItemRearm);
}

// Nothing is cleaned by the spray; the towel wipes its trigger afterwards.
void ToolPanelRoom::runSpray(int task, const SprayRun& spray) {
    std::vector<ActionPtr> steps;
    for (const Vec2& stop : spray.stops) {
        steps.push_back(moveTo(kSprayMove, stop));
        steps.push_back(callFunc([] { AudioEngine::instance().playEffect(kSpraySound); }));
        steps.push_back(delay(kSprayPause));
    }
    steps.push_back(moveTo(kSprayMove, row(task).finish));
    const Vec2 burstAt = spray.burstAt;
    steps.push_back(callFunc([this, task, burstAt] {
        SH.PlayParticleComp(this, burstAt, true);
        handOver(task);
    }));
    itemOf(task).runAction(sequenceOf(std::move(steps)));
}

void ToolPanelRoom::applyContactMove(int task, Vec2 p) {
    placeToolAndProbe(task, p);
    if (!probeTouches(triggerOf(task))) return;
    taskDone[static_cast<size_t>(task)] = true;
    if (const OwnTask* own = ownTask(task); own && own->touched)
        call(own->touched, task);
    else
        onContact(task);
}

// --- finishing and returning ---

void ToolPanelRoom::handOver(int task) {
    const TaskRow& r = row(task);
    if (r.tapTargetAfter) tapTarget->setPosition(*r.tapTargetAfter);
    if (Sprite* old = itemOfOrNull(task)) panel::slideOut(old);
    scheduleRearm(kHandOverRearm);
    // A tap waits for no tool: its item is a sprite of the room.
    const int next = task + 1;
    if (next >= rowCount() || row(next).kind == TaskKind::Tap ||
        row(next).kind == TaskKind::OpenPopup)
        return;
    if (Sprite* incoming = itemOfOrNull(next)) panel::slideIn(incoming, row(next).rest);
}

void ToolPanelRoom::moveback() {
    const int t = heldTask();
    if (t < 0) return;
    toolPicked[static_cast<size_t>(t)] = false;
    if (const OwnTask* own = ownTask(t); own && own->end)
        call(own->end, t);
    else
        returnTask(t);
    scheduleRearm(kReturnRearm);
}

void ToolPanelRoom::returnTask(int task) {
    if (row(task).kind == TaskKind::Carry)
        returnCarried(task);
    else
        sendToolHome(task);
}

void ToolPanelRoom::sendToolHome(int task) {
    const TaskRow& r = row(task);
    if (r.sound) stopLoopSound();
    Sprite* t = itemOfOrNull(task);
    if (!t) return;
    if (const char* picture = r.restPicture)
        t->runAction(sequence(moveTo(kHomeTime, r.rest),
                              callFunc([t, picture] { t->setTexture(picture); })));
    else
        t->runAction(moveTo(kHomeTime, r.rest));
}

void ToolPanelRoom::returnCarried(int task) {
    letGoGarbage(carried(task), dragOrigin, &itemOf(task), row(task).restPicture);
}
