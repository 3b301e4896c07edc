#pragma once

#include "engine/scene/Sprite.h"

// The timer-armed rooms' tools wait off the left edge, slide in to the panel at the left and
// slide back out once their step is done, with the entry and exit sounds.
namespace left_slide {

constexpr float kSlideTime = 0.5f;
constexpr float kHomeTime = 0.5f;
constexpr float kSlideDistance = 500;  // a waiting tool lies this far left of its rest

// After `after`, the tool slides in by the slide distance.
void slideIn(engine::Sprite* tool, float after);
// The tool glides to `rest` (a point of its parent), then slides out by the slide distance.
void slideOut(engine::Sprite* tool, engine::Vec2 rest);
// The same slides to and from fixed points; `after` 0 starts at once.
void slideInTo(engine::Sprite* tool, engine::Vec2 rest, float after = 0);
void slideOutTo(engine::Sprite* tool, engine::Vec2 out);

}  // namespace left_slide
