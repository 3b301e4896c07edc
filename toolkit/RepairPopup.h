#pragma once

#include <functional>
#include <vector>

#include "engine/scene/Sprite.h"
#include "toolkit/PiecePuzzle.h"
#include "toolkit/Placement.h"

// A repair close-up: a layer shrunk to nothing until it opens, in which slot k accepts
// only piece k. A placed piece shows as its slot becoming visible.
struct RepairPopup {
    engine::Layer* layer = nullptr;
    engine::Sprite* shape = nullptr;   // the hole the slots fill
    engine::Sprite* damage = nullptr;  // the room's crack, hidden once the repair is done
    std::vector<engine::Sprite*> slots;
    std::vector<engine::Sprite*> pieces;
    std::vector<const char*> carried;  // what pieceCarrier shows while piece k is held
    int pieceIndex = 0;                // number (from 1) of the piece held
    bool slotsFade = true;             // false: the filled slots are hidden at once on closing

    PiecePuzzle puzzle() const { return {pieces, slots}; }

    // A slot waits hidden until its piece is in.
    engine::Sprite* addSlot(const Placement& at);
    // `carried`: what the hand shows while it is held (default: the piece's own picture).
    engine::Sprite* addPiece(const Placement& at, const char* carried = nullptr);
    // Hides the damage, fades the filled slots and the hole, then shrinks the close-up and
    // runs `then` if given.
    void close(std::function<void()> then) const;
};
