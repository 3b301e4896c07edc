#pragma once

#include <algorithm>
#include <span>

#include "engine/scene/Sprite.h"

// A repair puzzle, as both room families build them: slot k takes piece k only, both
// numbered from 1. A view over the room's two lists; a number outside a list gives null.
class PiecePuzzle {
  public:
    PiecePuzzle(std::span<engine::Sprite* const> pieces, std::span<engine::Sprite* const> slots)
        : pieces_(pieces), slots_(slots) {}

    int pieceCount() const { return static_cast<int>(pieces_.size()); }
    // The numbers that have both a piece and its slot.
    int pairCount() const { return static_cast<int>(std::min(pieces_.size(), slots_.size())); }
    engine::Sprite* piece(int k) const { return at(pieces_, k); }
    // The one slot piece k fits.
    engine::Sprite* slotFor(int k) const { return at(slots_, k); }

    // A piece whose middle is at `at` goes into slot k only when no other slot of the puzzle
    // lies nearer: the slots lie so close together that a piece over a neighbour's slot
    // often touches its own as well. `boxOf` gives a slot's box in the space of `at`; the
    // slots are measured by their boxes' middles, and a tie goes to slot k.
    template <class BoxOf>
    bool isNearestSlot(int k, engine::Vec2 at, BoxOf boxOf) const {
        const engine::Sprite* own = slotFor(k);
        if (!own) return false;
        const float ownDistance = distanceSquared(at, boxOf(own).center());
        return std::none_of(slots_.begin(), slots_.end(), [&](const engine::Sprite* other) {
            return other != own && distanceSquared(at, boxOf(other).center()) < ownDistance;
        });
    }

  private:
    static float distanceSquared(engine::Vec2 a, engine::Vec2 b) {
        const engine::Vec2 d = a - b;
        return d.x * d.x + d.y * d.y;
    }
    static engine::Sprite* at(std::span<engine::Sprite* const> list, int k) {
        if (k < 1 || static_cast<size_t>(k) > list.size()) return nullptr;
        return list[static_cast<size_t>(k - 1)];
    }

    std::span<engine::Sprite* const> pieces_;
    std::span<engine::Sprite* const> slots_;
};
