#pragma once

#include "engine/media/Texture.h"
#include "engine/scene/DrawList.h"

namespace engine {

// Draws a draw list in software: the 1024 x 768 design area is stretched exact-fit onto
// a width x height picture (1280 x 768 by default, the desktop window's size).
Image rasterize(const DrawList& list, int width = 1280, int height = 768);
// The same into out at its width x height, reusing its pixels: a window draws every frame.
// With previews, pictures are sampled from their small copies (Texture::preview), which
// outlive the pixels a GPU front end has let go.
void rasterizeInto(const DrawList& list, Image& out, bool previews = false);
// Draws the pixels of one rectangle of out (y down) again, as rasterizeInto would draw them,
// and leaves the others as they are: a window draws only what changed.
void rasterizeRegion(const DrawList& list, Image& out, int x, int y, int width, int height);

}  // namespace engine
