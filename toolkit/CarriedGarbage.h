#pragma once

#include <functional>

#include "engine/scene/Sprite.h"

// Garbage carried by the finger into a bin, as the tool-panel rooms and the pool do it. The
// bin opens while an item is held and remembers in its tag which item that is.

// The item is taken: the bin opens (if it has an open picture), the item is drawn over the
// others and jumps to the finger. Returns where it was picked.
engine::Vec2 liftGarbage(engine::Sprite* item, engine::Sprite* bin, int tag,
                         const char* openPicture, engine::Vec2 p);
// Dropped over the bin: the item is marked thrown (254) and jumps in, shrinking, then hides
// and `thrown` runs.
void throwGarbage(engine::Sprite* item, engine::Vec2 landing, std::function<void()> thrown);
// The item is in: the bin closes and a burst and a praise mark it.
void closeBin(engine::Node* room, engine::Sprite* bin, const char* closedPicture);
// Let go elsewhere: the item glides back to where it was picked, under the others again.
void carryGarbageHome(engine::Sprite* item, engine::Vec2 origin);
