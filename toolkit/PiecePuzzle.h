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

  private:
    static engine::Sprite* at(std::span<engine::Sprite* const> list, int k) {
        if (k < 1 || static_cast<size_t>(k) > list.size()) return nullptr;
        return list[static_cast<size_t>(k - 1)];
    }

    std::span<engine::Sprite* const> pieces_;
    std::span<engine::Sprite* const> slots_;
};
