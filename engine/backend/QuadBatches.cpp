#include "engine/backend/QuadBatches.h"

#include "engine/director/Director.h"

namespace engine {

namespace {

constexpr uint32_t kNone = UINT32_MAX;
// Boxes closer than this (design units, about a pixel of the largest window) count as
// touching: a filtered edge may reach a little past the quad.
constexpr float kMargin = 1;

bool overlap(const Rect& a, const Rect& b) {
    return a.minX() < b.maxX() + kMargin && b.minX() < a.maxX() + kMargin &&
           a.minY() < b.maxY() + kMargin && b.minY() < a.maxY() + kMargin;
}

// Nothing of it shows: beside the design area, or squeezed flat (scaled to 0).
bool drawsNothing(const Rect& box) {
    return box.isEmpty() || box.maxX() < 0 || box.maxY() < 0 || box.minX() > kDesignSize.width ||
           box.minY() > kDesignSize.height;
}

}  // namespace

bool QuadBatches::shows(const DrawQuad& q) {
    return !drawsNothing(q.transform.applyToRect({{0, 0}, {q.width, q.height}}));
}

QuadBatches::Blend QuadBatches::blendOf(const DrawQuad& q, bool opaquePicture) {
    if (q.additive) return Blend::Add;
    const bool plain =
        q.opacity == 255 && q.color.r >= 1 && q.color.g >= 1 && q.color.b >= 1 && q.color.a >= 1;
    return opaquePicture && plain ? Blend::Copy : Blend::Over;
}

void QuadBatches::build(const DrawList& list, const std::vector<const void*>& textureOf,
                        const std::vector<bool>& opaque) {
    const size_t n = list.quads.size();
    building_.clear();
    order_.clear();
    batches_.clear();
    next_.assign(n, kNone);
    boxes_.resize(n);
    for (uint32_t i = 0; i < n; ++i) {
        const DrawQuad& q = list.quads[i];
        boxes_[i] = q.transform.applyToRect({{0, 0}, {q.width, q.height}});
        if (drawsNothing(boxes_[i])) continue;
        const void* texture = textureOf[i];
        const Blend blend = blendOf(q, opaque[i]);
        // The last batch of this kind, if no quad drawn since overlaps this one.
        size_t join = building_.size();
        for (size_t b = building_.size(); b-- > 0;) {
            const Building& later = building_[b];
            if (later.texture == texture && later.blend == blend) {
                join = b;
                break;
            }
            bool clear = true;
            for (uint32_t k = later.head; k != kNone && clear; k = next_[k])
                clear = !overlap(boxes_[k], boxes_[i]);
            if (!clear) break;
        }
        if (join < building_.size()) {
            Building& b = building_[join];
            next_[b.tail] = i;
            b.tail = i;
            ++b.count;
        } else {
            building_.push_back({texture, blend, i, i, 1});
        }
    }
    for (const Building& b : building_) {
        batches_.push_back({b.texture, b.blend, static_cast<uint32_t>(order_.size()), b.count});
        for (uint32_t k = b.head; k != kNone; k = next_[k]) order_.push_back(k);
    }
}

}  // namespace engine
