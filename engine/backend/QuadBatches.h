#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Types.h"
#include "engine/scene/DrawList.h"

namespace engine {

// The order in which a GPU front end draws a list's quads, so that quads from one texture
// with one blend mode go out in one draw call. A quad joins the last batch of its kind when
// it overlaps none of the quads drawn since: every pixel then still gets its quads in the
// list's order, and the picture is the same. Quads wholly off the design area, or
// squeezed flat, are left out. Kept between frames: a frame allocates nothing once the lists are
// grown.
class QuadBatches {
  public:
    // Light added, drawn over what is below, or (a picture with no see-through texel, drawn
    // as it is) copied, which spares a GPU reading what is below.
    enum class Blend : uint8_t { Over, Add, Copy };
    struct Batch {
        const void* texture = nullptr;  // the front end's handle; null for solid quads
        Blend blend = Blend::Over;
        uint32_t first = 0, count = 0;  // a run of order()
    };

    // textureOf[i]: the texture quad i is drawn from (null: none, or solid); opaque[i]:
    // whether its picture has no see-through texel.
    void build(const DrawList& list, const std::vector<const void*>& textureOf,
               const std::vector<bool>& opaque);
    static Blend blendOf(const DrawQuad& q, bool opaquePicture);
    // Whether any of the quad shows: it lies on the design area and is not squeezed flat.
    // A picture of a quad that does not show need not be uploaded.
    static bool shows(const DrawQuad& q);
    // Quad indices, batch after batch.
    const std::vector<uint32_t>& order() const { return order_; }
    const std::vector<Batch>& batches() const { return batches_; }

  private:
    struct Building {
        const void* texture;
        Blend blend;
        uint32_t head, tail, count;
    };
    std::vector<Building> building_;
    std::vector<uint32_t> next_;  // the quad after each in its batch
    std::vector<Rect> boxes_;
    std::vector<uint32_t> order_;
    std::vector<Batch> batches_;
};

}  // namespace engine
