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

ToolPanelRoom::ToolPanelRoom(const RoomSetup& setup, RowTable<TaskRow> tasks)
    : Room(setup), tasks_(tasks.rows) {}

// --- data ---

Sprite* ToolPanelRoom::addTool(int index, const char* picture, int z) {
    if (index < 0) return nullptr;
    Sprite* s = SH.GetSprite(this, 1, picture, kParking, z);
    useAsTool(index, s);
    return s;
}

void ToolPanelRoom::useAsTool(int index, Sprite* sprite) {
    parts_.set(index, sprite);
}

void ToolPanelRoom::addGroup(int group, TargetSpots spots) {
    for (const TargetSpot& spot : spots) {
        Sprite* s = SH.GetSprite(this, 1, spot.picture, kParking);
        s->setPosition(spot.position);
        parts_.addToGroup(group, s);
    }
}

void ToolPanelRoom::addGroups(std::span<const GroupSpots> groups) {
    for (const GroupSpots& g : groups) addGroup(g.group, g.spots);
}

void ToolPanelRoom::addRowTools() {
    for (const TaskRow& r : tasks_)
        if (r.toolPicture && !tool(r.tool)) addTool(r.tool, r.toolPicture, r.toolZ);
}

Sprite* ToolPanelRoom::tool(int index) const {
    return parts_.get(index);
}

const std::vector<Sprite*>& ToolPanelRoom::group(int index) const {
    return parts_.group(index);
}

Sprite& ToolPanelRoom::toolOf(int task) const {
    return *toolOfOrNull(task);
}

Sprite* ToolPanelRoom::toolOfOrNull(int task) const {
    return tool(row(task).tool);
}

int ToolPanelRoom::currentTask() const {
    int t = 0;
    while (t < taskCount() && taskDone[static_cast<size_t>(t)]) ++t;
    return t;
}

// The task whose tool or item the finger holds and that is not finished.
int ToolPanelRoom::heldTask() const {
    for (int t = 0; t < taskCount(); ++t)
        if (toolPicked[static_cast<size_t>(t)] && !taskDone[static_cast<size_t>(t)]) return t;
    return -1;
}

Sprite* ToolPanelRoom::carried(int task) const {
    const std::vector<Sprite*>& items = group(row(task).targets);
    // The drop zone's tool remembers which item is held in its tag.
    const int index = toolOf(task).getTag();
    if (index < 0 || static_cast<size_t>(index) >= items.size()) return nullptr;
    return items[static_cast<size_t>(index)];
}

const Node* ToolPanelRoom::triggerOf(int task) const {
    const TaskRow& r = row(task);
    if (r.targets == TaskRow::kNone) return tapTarget;
    const std::vector<Sprite*>& targets = group(r.targets);
    if (r.trigger < 0 || static_cast<size_t>(r.trigger) >= targets.size()) return nullptr;
    return targets[static_cast<size_t>(r.trigger)];
}

// --- creation ---

// The dragged, carried and contact tasks and the hints from a tool need one; any task may
// name one.
bool ToolPanelRoom::taskIsWhole(int task) const {
    const TaskRow& r = row(task);
    const bool needsTool = r.kind == TaskKind::Drag || r.kind == TaskKind::Carry ||
                           r.kind == TaskKind::Contact || r.hint == HintKind::ToolToFirstVisible ||
                           r.hint == HintKind::ItemToTool || r.hint == HintKind::ToolToTrigger ||
                           r.hint == HintKind::PulseOnTool;
    return r.tool == TaskRow::kNone ? !needsTool : toolOfOrNull(task) != nullptr;
}

void ToolPanelRoom::startRoom() {
    // What the rows name is made by the layout, so it is checked here, once. A room with a
    // broken row runs none of its tasks rather than reach for a tool that is not there.
    for (int t = 0; t < taskCount(); ++t) {
        if (taskIsWhole(t)) continue;
        logError("task " + std::to_string(t) + " names no tool or one the room never made");
        tasks_ = {};
        break;
    }
    if (taskCount() > 0)
        if (Sprite* first = toolOfOrNull(0)) panel::slideIn(first, row(0).rest);
    scheduleRearm(firstRearm());
}

// --- hints and the lock ---

void ToolPanelRoom::SetAllTouch() {
    // One hand at a time, even if a re-arm comes without a pick in between.
    SH.ClearIndication(this);
    const int t = currentTask();
    if (t < taskCount()) showHint(t);
    isBusy = false;
    endHandled = false;
}

void ToolPanelRoom::showHint(int task) {
    const TaskRow& r = row(task);
    const Sprite* t = toolOfOrNull(task);  // none for the hints on tapTarget
    const std::vector<Sprite*>& targets = group(r.targets);
    switch (r.hint) {
        case HintKind::None:
            return;
        case HintKind::ToolToFirstVisible:
            for (const Sprite* target : targets) {
                if (!target->isVisible()) continue;
                SH.setMoveIndication(this, t->getPosition(), target->getPosition(), 0);
                return;
            }
            return;
        case HintKind::ItemToTool:
            for (const Sprite* item : targets) {
                if (item->getOpacity() != 255) continue;
                SH.setMoveIndication(this, item->getPosition(), t->getPosition(), 0);
                return;
            }
            return;
        case HintKind::ToolToTrigger:
            if (const Node* trigger = triggerOf(task))
                SH.setMoveIndication(this, t->getPosition(), trigger->getPosition(), 0);
            return;
        case HintKind::RestToTapTarget:
            SH.setMoveIndication(this, r.rest, tapTarget->getPosition(), 0);
            return;
        case HintKind::PulseOnTapTarget:
            SH.SetScaleIndication(this, tapTarget->getPosition(), 0);
            return;
        case HintKind::PulseOnTool:
            SH.SetScaleIndication(this, t->getPosition(), 0);
            return;
    }
}

// --- touches ---

void ToolPanelRoom::touchBegan(Vec2 p) {
    if (isBusy) return;
    const int t = currentTask();
    if (t >= taskCount() || toolPicked[static_cast<size_t>(t)]) return;
    pickTask(t, p);
}

void ToolPanelRoom::touchMoved(Vec2 p) {
    if (const int t = heldTask(); t >= 0) moveTask(t, p);
}

void ToolPanelRoom::touchEnded(Vec2) {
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
            if (const Sprite* zone = toolOfOrNull(task) ? toolOfOrNull(task) : tapTarget;
                !zone->getBoundingBox().containsPoint(p))
                return false;
            beginPick();
            onTap(task);
            return true;
        case TaskKind::Drag:
        case TaskKind::Contact:
        case TaskKind::Own:
            if (const Sprite* t = toolOfOrNull(task); !t || !t->getBoundingBox().containsPoint(p))
                return false;
            pickTool(task, p);
            return true;
    }
    return false;
}

void ToolPanelRoom::pickTool(int task, Vec2 p) {
    Sprite& t = toolOf(task);
    toolPicked[static_cast<size_t>(task)] = true;
    beginPick();
    if (const char* picture = row(task).pickPicture) t.setTexture(picture);
    if (const std::optional<int> z = row(task).pickZ) t.setLocalZOrder(*z);
    t.setPosition(p);
}

// Of the items not yet dropped under the finger, the one made last (drawn on top) is taken.
bool ToolPanelRoom::pickCarried(int task, Vec2 p) {
    const std::vector<Sprite*>& items = group(row(task).targets);
    Sprite* dropZoneTool = &toolOf(task);
    for (size_t i = items.size(); i-- > 0;) {
        Sprite* item = items[i];
        if (item->getOpacity() != 255 || !item->getBoundingBox().containsPoint(p)) continue;
        toolPicked[static_cast<size_t>(task)] = true;
        beginPick();
        dragOrigin = liftGarbage(item, dropZoneTool, static_cast<int>(i), row(task).pickPicture, p);
        return true;
    }
    return false;
}

void ToolPanelRoom::moveTask(int task, Vec2 p) {
    switch (row(task).kind) {
        case TaskKind::Drag:
            return applyCleaningMove(task, p);
        case TaskKind::Carry:
            return applyCarryMove(task, p);
        case TaskKind::Contact:
            return applyContactMove(task, p);
        case TaskKind::Tap:
        case TaskKind::Own:
            return placeToolAndProbe(task, p);
    }
}

void ToolPanelRoom::placeToolAndProbe(int task, Vec2 p) {
    const TaskRow& r = row(task);
    if (Sprite* t = toolOfOrNull(task)) t->setPosition(p + r.toolOffset);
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
        toolOf(task).runAction(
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
    if (!probeTouches(tapTarget) || item->getOpacity() != 255) return;
    // Done while the item flies, so that nothing else is picked before it lands.
    taskDone[static_cast<size_t>(task)] = true;
    ++taskCounter;
    throwGarbage(item, r.finish, [this, task] { dropCallback(task); });
}

void ToolPanelRoom::dropCallback(int task) {
    closeBin(this, &toolOf(task), row(task).restPicture);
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
    toolOf(task).runAction(sequenceOf(std::move(steps)));
}

void ToolPanelRoom::applyContactMove(int task, Vec2 p) {
    placeToolAndProbe(task, p);
    if (!probeTouches(triggerOf(task))) return;
    taskDone[static_cast<size_t>(task)] = true;
    onContact(task);
}

// --- finishing and returning ---

void ToolPanelRoom::handOver(int task) {
    const TaskRow& r = row(task);
    if (r.tapTargetAfter) tapTarget->setPosition(*r.tapTargetAfter);
    if (Sprite* old = toolOfOrNull(task)) panel::slideOut(old);
    scheduleRearm(kHandOverRearm);
    const int next = task + 1;
    if (next >= taskCount() || row(next).kind == TaskKind::Tap) return;
    if (Sprite* incoming = toolOfOrNull(next)) panel::slideIn(incoming, row(next).rest);
}

void ToolPanelRoom::moveback() {
    const int t = heldTask();
    if (t < 0) return;
    toolPicked[static_cast<size_t>(t)] = false;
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
    Sprite* t = toolOfOrNull(task);
    if (!t) return;
    if (const char* picture = r.restPicture)
        t->runAction(sequence(moveTo(kHomeTime, r.rest),
                              callFunc([t, picture] { t->setTexture(picture); })));
    else
        t->runAction(moveTo(kHomeTime, r.rest));
}

void ToolPanelRoom::returnCarried(int task) {
    letGoGarbage(carried(task), dragOrigin, &toolOf(task), row(task).restPicture);
}
