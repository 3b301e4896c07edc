#pragma once

#include <functional>

#include "engine/scene/Sprite.h"

// Garbage carried by the finger into a bin. The bin opens while an item is held.

// How a room carries it. The defaults are the tool-panel rooms' and the pool's way.
struct CarryStyle {
    // A stand-in the finger carries with the item's picture while the item lies hidden where
    // it was; the bin is then not told which item is held (the room remembers). Null: the
    // item itself is carried, drawn over the others, and the bin's tag holds its number.
    engine::Sprite* carrier = nullptr;
    float thrownScale = 0.5f;                         // what it shrinks to as it lands
    const char* throwSound = "BathRoom_PutDown.mp3";  // null: thrown silently
    bool marksThrown = true;  // the thrown item's kDropped mark keeps it from being taken again
};

// The item is taken: the bin opens (if it has an open picture) and the item, or the
// carrier, jumps to the finger. Returns where the item was picked.
engine::Vec2 liftGarbage(engine::Sprite* item, engine::Sprite* bin, int tag,
                         const char* openPicture, engine::Vec2 p, const CarryStyle& style = {});
// Dropped over the bin: what is carried jumps in, shrinking; then the item hides (a carrier
// is parked at full size again) and `thrown` runs.
void throwGarbage(engine::Sprite* item, engine::Vec2 landing, std::function<void()> thrown,
                  const CarryStyle& style = {});
// The item is in: the bin closes and a burst and a praise mark it.
void closeBin(engine::Node* room, engine::Sprite* bin, const char* closedPicture);
// Let go elsewhere: the bin shuts at once (if it has a closed picture) and the item glides
// back to `origin`, under the others again; a carrier glides to the item, which shows once
// it is there. `item` may be null: only the bin shuts.
void letGoGarbage(engine::Sprite* item, engine::Vec2 origin, engine::Sprite* bin,
                  const char* closedPicture, const CarryStyle& style = {});
