#pragma once

#include <vector>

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

// Which texel each pixel takes where the rasteriser draws a quad standing straight, in a
// width x height picture from a texWidth x texHeight one (1 x 1 without texture): the
// texel column of each pixel column from x0 on, the texel row of each pixel row from y0
// on, -1 where the quad does not reach. Besides its picture and paint, that is all the
// quad's pixels depend on. False (and nothing) for a turned or flat quad.
struct StraightSampling {
    int x0 = 0, y0 = 0;
    std::vector<int> columns, rows;
};
bool straightSampling(const DrawQuad& q, int texWidth, int texHeight, int width, int height,
                      StraightSampling& out);

}  // namespace engine
