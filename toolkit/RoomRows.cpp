// What both room families keep alike: the numbered items and groups the rows name, the
// rooms' own task members, and the hand each row's hint shows.

#include "toolkit/Room.h"
#include "toolkit/SpriteHelper.h"

using namespace engine;

// --- layout ---

void Room::buildPlacements(std::span<const Placement> rows, Node* parent) {
    for (const Placement& p : rows)
        SH.GetSprite(parent ? parent : this, p.scale, p.picture, p.position, p.z);
}

Sprite* Room::addItem(int index, const Placement& p, Node* parent) {
    Sprite* s = SH.GetSprite(parent ? parent : this, p.scale, p.picture, p.position, p.z);
    setItem(index, s);
    return s;
}

void Room::addItems(std::span<const ItemPlacement> items, Node* parent) {
    for (const ItemPlacement& i : items) addItem(i.item, i.at, parent);
}

void Room::setItem(int index, Sprite* sprite) {
    parts_.set(index, sprite);
}

void Room::addGroup(int index, std::span<const Placement> targets) {
    if (index < 0) return;
    for (const Placement& p : targets)
        addToGroup(index, SH.GetSprite(this, p.scale, p.picture, p.position, p.z));
}

void Room::addGroups(std::span<const GroupPlacements> groups) {
    for (const GroupPlacements& g : groups) addGroup(g.group, g.targets);
}

void Room::addToGroup(int index, Sprite* target) {
    parts_.addToGroup(index, target);
}

Sprite& Room::item(int index) const {
    return *itemOrNull(index);
}

Sprite* Room::itemOrNull(int index) const {
    if (index == TaskRow::kTapTarget) return tapTarget;
    return parts_.get(index);
}

const std::vector<Sprite*>& Room::group(int index) const {
    return parts_.group(index);
}

const OwnTask* Room::ownTask(int number) const {
    for (const OwnTask& own : ownTasks_)
        if (own.task == number) return &own;
    return nullptr;
}

// --- hints ---

const Node* Room::triggerOf(int index) const {
    const TaskRow& r = row(index);
    if (r.targets == TaskRow::kNone) return tapTarget;
    const std::vector<Sprite*>& targets = group(r.targets);
    if (r.trigger < 0 || static_cast<size_t>(r.trigger) >= targets.size()) return nullptr;
    return targets[static_cast<size_t>(r.trigger)];
}

void Room::showRowHint(int index) {
    const TaskRow& r = row(index);
    const Sprite* s = itemOfOrNull(index);  // none for the hints on tapTarget or a point
    auto at = [this](const Node* n) { return layerPosition(n); };
    auto move = [this](Vec2 from, Vec2 to) { SH.setMoveIndication(this, from, to, 0); };
    auto pulse = [this](Vec2 on) { SH.SetScaleIndication(this, on, 0); };
    switch (r.hint) {
        case Hint::None:
            return;
        case Hint::ItemToFirstTarget:
            for (const Sprite* target : group(r.targets))
                if (!isGone(target)) return move(at(s), at(target));
            return;
        case Hint::TargetToItem:
            for (const Sprite* target : group(r.targets))
                if (target->getOpacity() == kOpaque) return move(at(target), at(s));
            return;
        case Hint::ItemToTrigger:
            if (const Node* trigger = triggerOf(index)) move(at(s), at(trigger));
            return;
        case Hint::ItemToOnto:
            return move(at(s), at(&item(r.onto)));
        case Hint::ItemToPoint:
            return move(at(s), r.hintAt);
        case Hint::ItemToTapTarget:
            return move(at(s), tapTarget->getPosition());
        case Hint::RestToTapTarget:
            return move(r.rest, tapTarget->getPosition());
        case Hint::PieceToSlot:
            return showPieceHint(index);
        case Hint::PulseOnItem:
            return pulse(at(s));
        case Hint::PulseOnTapTarget:
            return pulse(tapTarget->getPosition());
        case Hint::PulseOnPoint:
            return pulse(r.hintAt);
    }
}
