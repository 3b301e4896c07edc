#pragma once

#include "engine/scene/Sprite.h"

// A tool of the right-hand panel slides in from the right edge to its rest and back out,
// as the tool-panel rooms and the pool hand their tools over.
namespace panel {

constexpr int kEdgeMode = 3;  // tools enter from and leave to the right edge
constexpr float kSlideTime = 0.5f;
constexpr float kEntryDelay = 1.0f;
constexpr float kExitDelay = 0.5f;

void slideIn(engine::Sprite* tool, engine::Vec2 rest, float after = kEntryDelay);
void slideOut(engine::Sprite* tool);

}  // namespace panel
