#pragma once

#include <array>
#include <utility>

#include "engine/director/Director.h"
#include "engine/scene/DrawList.h"

namespace engine {

struct QuadCorner {
    Vec2 position;  // target pixels, y down
    float u = 0;    // texture coordinates, 0..1, v down
    float v = 0;
};

// The corners of one quad (bottom-left, bottom-right, top-right, top-left of its content)
// on a width x height target onto which the 1024 x 768 design area is stretched exact-fit.
// texWidth/texHeight are the texture's pixel size, needed only for a source rectangle.
// Texture coordinates follow the software rasteriser: content y grows up, texture rows down.
inline std::array<QuadCorner, 4> quadCorners(const DrawQuad& quad, float texWidth, float texHeight,
                                             float width, float height) {
    const Affine toPixels{width / kDesignSize.width, 0, 0, -height / kDesignSize.height, 0, height};
    const Affine m = toPixels * quad.transform;
    float u0 = 0, u1 = 1, vTop = 0, vBottom = 1;
    if (!quad.source.isEmpty() && texWidth > 0 && texHeight > 0) {
        u0 = quad.source.minX() / texWidth;
        u1 = quad.source.maxX() / texWidth;
        vTop = quad.source.minY() / texHeight;
        vBottom = quad.source.maxY() / texHeight;
    }
    if (quad.flipX) std::swap(u0, u1);
    return {{{m.apply({0, 0}), u0, vBottom},
             {m.apply({quad.width, 0}), u1, vBottom},
             {m.apply({quad.width, quad.height}), u1, vTop},
             {m.apply({0, quad.height}), u0, vTop}}};
}

}  // namespace engine
