#include "engine/action/Action.h"
#include "engine/media/Audio.h"
#include "rooms/swimming/Swimming.h"
#include "toolkit/CarriedGarbage.h"
#include "toolkit/PanelSlide.h"
#include "toolkit/SpriteHelper.h"

using namespace engine;

namespace {

constexpr Vec2 kBinRest{1060, 400};
constexpr Vec2 kToolRest{1040, 150};
constexpr Vec2 kBinLanding{1050, 450};
constexpr Vec2 kDirtyWaterAt{530, 95};
constexpr float kReturnRearm = 0.5f;
constexpr float kNextItemRearm = 0.75f;
// A spot under 10 goes on the next rub: at 7 or less after it. Gone, it is hidden at 0.
constexpr RubRule kPoolDirt{.goneAt = 7, .clearsGone = true};

size_t at(int index) {
    return static_cast<size_t>(index);
}

}  // namespace

void Swimming::bringInFirstTool() {
    panel::slideIn(&item(Bin), kBinRest);
}

// Every pick starts alike: the hint goes, the tap sound, the lock; the item jumps to the
// finger and remembers where it came from.
bool Swimming::grab(int index, Vec2 p, bool keepsMarker) {
    Sprite* s = &item(row(index).item);
    beginPick();
    if (!keepsMarker) s->setOpacity(kNormal);
    toolPicked[at(index)] = true;
    dragOrigin = s->getPosition();
    s->setPosition(toParentOf(s, p));
    return true;
}

bool Swimming::grabCap(int index, Vec2 p) {
    const TaskRow& r = row(index);
    return isArmed(&item(r.item), r.armedAt, p) && grab(index, p, true);
}

bool Swimming::grabArmed(int index, Vec2 p) {
    const TaskRow& r = row(index);
    return isArmed(&item(r.item), r.armedAt, p) && grab(index, p);
}

// A released item glides back to where it was picked and its task is offered again.
void Swimming::goHome(int index) {
    const TaskRow& r = row(index);
    toolPicked[at(index)] = false;
    item(r.item).runAction(moveTo(kHomeTime, dragOrigin));
    taskStep = r.step;
    scheduleRearm(kReturnRearm);
}

// --- garbage into the bin ---

// The lowest-numbered item under the finger is taken; the bin's tag remembers which (1 to 9).
bool Swimming::pickGarbage(int index, Vec2 p) {
    for (size_t k = 0; k < garbage_.size(); ++k) {
        Sprite* g = garbage_[k];
        if (!g->isVisible() || g->getOpacity() != kNormal || !g->getBoundingBox().containsPoint(p))
            continue;
        beginPick();
        toolPicked[at(index)] = true;
        dragOrigin =
            liftGarbage(g, &item(Bin), static_cast<int>(k) + 1, "BathRoom_DustUse2.png", p);
        return true;
    }
    return false;
}

void Swimming::hintGarbage(int) {
    for (const Sprite* g : garbage_)
        if (g->getOpacity() == kNormal)
            return void(SH.setMoveIndication(this, g->getPosition(), item(Bin).getPosition(), 0));
}

void Swimming::moveGarbage(int index, Vec2 p) {
    const int k = item(Bin).getTag();
    if (k < 1 || k > static_cast<int>(garbage_.size())) return;
    Sprite* g = garbage_[static_cast<size_t>(k - 1)];
    g->setPosition(p);
    collisionProbe->setPosition(p);
    if (!collisionProbe->getBoundingBox().intersectsRect(tapTarget->getBoundingBox()) ||
        g->getOpacity() != kNormal)
        return;
    toolPicked[at(index)] = false;
    ++taskCounter;
    throwGarbage(g, kBinLanding, [this] { garbageThrown(); });
}

void Swimming::garbageThrown() {
    const TaskRow& r = *rowFor(GarbageIntoBin);
    closeBin(this, &item(Bin), "BathRoom_DustUse1.png");
    if (taskCounter < static_cast<int>(garbage_.size())) {
        taskStep = GarbageIntoBin;
        scheduleRearm(kNextItemRearm);
        return;
    }
    taskCounter = 0;
    taskStep = r.next;
    toolLeaves(Bin, Net);
    scheduleRearm(r.rearmAfter);
}

void Swimming::returnGarbage(int index) {
    toolPicked[at(index)] = false;
    const int k = item(Bin).getTag();
    Sprite* held = k >= 1 && k <= static_cast<int>(garbage_.size())
                       ? garbage_[static_cast<size_t>(k - 1)]
                       : nullptr;
    letGoGarbage(held, dragOrigin, &item(Bin), "BathRoom_DustUse1.png");
    taskStep = GarbageIntoBin;
    scheduleRearm(kReturnRearm);
}

// The finished tool slides out to the right and the next one comes in 1 s later.
void Swimming::toolLeaves(Item tool, int nextTool) {
    panel::slideOut(&item(tool));
    if (Sprite* next = itemOrNull(nextTool)) panel::slideIn(next, kToolRest);
}

// --- the net, the brush and the wiper ---

bool Swimming::pickTool(int index, Vec2 p) {
    const TaskRow& r = row(index);
    if (taskStep != r.step || !item(r.item).getBoundingBox().containsPoint(p)) return false;
    return grab(index, p);
}

void Swimming::hintTool(int index) {
    const TaskRow& r = row(index);
    const Sprite* tool = &item(r.item);
    // The net takes any target still there; the brush and the wiper the first not worn away.
    const bool net = r.step == NetLeaves;
    for (const Sprite* t : targets(Group(r.targets)))
        if (net ? t->getOpacity() == kNormal : t->getOpacity() != 0)
            return void(SH.setMoveIndication(this, tool->getPosition(), t->getPosition(), 0));
}

// The net takes a leaf or a flower on its first touch.
void Swimming::moveNet(int index, Vec2 p) {
    const TaskRow& r = row(index);
    Sprite* net = &item(Net);
    net->setPosition(p);
    collisionProbe->setPosition(p + r.probeOffset);
    const Rect probe = collisionProbe->getBoundingBox();
    for (Sprite* t : netCatch_) {
        if (!t->isVisible() || !probe.intersectsRect(t->getBoundingBox())) continue;
        t->setVisible(false);
        t->setOpacity(kMarked);
        net->setTexture("SW_LNetU.png");
        ++taskCounter;
    }
    if (taskCounter < static_cast<int>(netCatch_.size())) return;
    toolPicked[at(index)] = false;
    SH.PlayParticleComp(this, kDirtyWaterAt, true);
    taskCounter = 0;
    taskStep = r.next;
    toolLeaves(Net, Brush);
    scheduleRearm(r.rearmAfter);
}

// The brush and the wiper wear their targets down.
void Swimming::applyRub(int index, Vec2 p) {
    const TaskRow& r = row(index);
    Sprite* tool = &item(r.item);
    tool->setPosition(p);
    collisionProbe->setPosition(p + r.probeOffset);
    const Rect probe = collisionProbe->getBoundingBox();
    const std::span<Sprite* const> list = targets(Group(r.targets));
    for (Sprite* t : list) {
        if (!t->isVisible() || !probe.intersectsRect(t->getBoundingBox())) continue;
        if (!rub(t, r.sound, kPoolDirt, t->getPosition())) continue;
        if (++taskCounter < static_cast<int>(list.size())) continue;
        toolPicked[at(index)] = false;
        taskCounter = 0;
        taskStep = r.next;
        toolLeaves(Item(r.item), r.nextTool);
        scheduleRearm(r.rearmAfter);
        return;
    }
}

void Swimming::rubToolHome(int index) {
    stopLoopSound();
    goHome(index);
}
