/*
 * Keeps non-owning sprite pointers in vectors indexed by number, which grow on demand when written
 * and tolerate unknown numbers when read.
 */
#include "toolkit/RoomParts.h"

using engine::Sprite;

void RoomParts::set(int index, Sprite* sprite) {
    if (index < 0) return;
    const auto i = static_cast<size_t>(index);
    // Growing fills skipped numbers with null, so get answers the same for a gap as for a number
    // past the end.
    if (i >= sprites_.size()) sprites_.resize(i + 1);
    sprites_[i] = sprite;
}

Sprite* RoomParts::get(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= sprites_.size()) return nullptr;
    return sprites_[static_cast<size_t>(index)];
}

void RoomParts::addToGroup(int index, Sprite* target) {
    if (index < 0 || !target) return;
    const auto i = static_cast<size_t>(index);
    if (i >= groups_.size()) groups_.resize(i + 1);
    groups_[i].push_back(target);
}

const std::vector<Sprite*>& RoomParts::group(int index) const {
    // Static, so the returned reference stays valid after the call.
    static const std::vector<Sprite*> none;
    if (index < 0 || static_cast<size_t>(index) >= groups_.size()) return none;
    return groups_[static_cast<size_t>(index)];
}
