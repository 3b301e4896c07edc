#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Types.h"

namespace engine {

class Texture;

// One textured (or, without texture, solid) quad. The transform maps the quad's content
// rectangle (0..width, 0..height) to screen design coordinates (1024 x 768, y up).
struct DrawQuad {
    const Texture* texture = nullptr;
    Affine transform;
    float width = 0;
    float height = 0;
    Color4 color;  // multiplies the texture; alpha multiplies opacity
    uint8_t opacity = 255;
    bool flipX = false;
    bool additive = false;
    // Part of the texture, in its pixels (for particle sheets); whole texture when empty.
    Rect source;
};

struct DrawList {
    // Room for the busiest scene from the start: growing in the first frame of a scene that
    // follows a smaller one costs that frame a large allocation among the old scene's frees.
    DrawList() { quads.reserve(256); }
    std::vector<DrawQuad> quads;
    void clear() { quads.clear(); }
};

}  // namespace engine
