#pragma once

#include "engine/scene/Sprite.h"

// A thing a tap sets right, and how it looks afterwards (none: it keeps its picture).
struct TapFix {
    engine::Sprite* object;
    const char* fixedPicture;
};

// The tap's effect, as both room families show it: the tidy picture, then (if `burst`) a
// burst and a praise at `burstAt`, a point of `room`.
void setRight(engine::Node* room, const TapFix& fix, engine::Vec2 burstAt, bool burst = true);
