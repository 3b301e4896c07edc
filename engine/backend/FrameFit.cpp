#include "engine/backend/FrameFit.h"

#include <algorithm>
#include <cmath>

#include "engine/backend/Rasterizer.h"
#include "engine/director/Director.h"

namespace engine {

namespace {

// The frame's edges are read from a small picture of what covers the whole frame: one
// band of the bars per pixel along an edge.
constexpr int kEdgeColumns = 64;
constexpr int kEdgeRows = 48;
// Bars a little darker than the frame's edge: the picture ends there, and so do touches.
constexpr float kBarShade = 0.7f;

bool coversDesignArea(const DrawQuad& q) {
    const Rect box = q.transform.applyToRect({{0, 0}, {q.width, q.height}});
    // A squeezed 1280-pixel background lands on the edges give or take rounding.
    constexpr float kSlack = 0.5f;
    // A box from 0.3 to 1023.6 across still counts as covering the 1024 wide area.
    return box.minX() <= kSlack && box.minY() <= kSlack &&
           box.maxX() >= kDesignSize.width - kSlack && box.maxY() >= kDesignSize.height - kSlack;
}

// Row 0 is the top of the picture. Alpha is fixed at 1, so the bars are opaque whatever the
// picture holds.
Color4 shaded(const Image& edges, int column, int row) {
    const uint8_t* p = &edges.rgba[static_cast<size_t>((row * edges.width + column) * 4)];
    return {p[0] / 255.0f * kBarShade, p[1] / 255.0f * kBarShade, p[2] / 255.0f * kBarShade, 1};
}

// The two bars on either side of the frame along one of its axes (down its sides, or along
// its top and bottom): a band per edge pixel of the frame, shaded from each to the next.
void appendBars(bool sides, const FrameFit& fit, const Image& edges, std::vector<BarVertex>& out) {
    // Side bars get 48 bands, one per picture row; top and bottom bars get 64, one per column.
    const int bands = sides ? edges.height : edges.width;
    const auto start = static_cast<float>(sides ? fit.y : fit.x);
    const auto length = static_cast<float>(sides ? fit.height : fit.width);
    const auto frameFrom = static_cast<float>(sides ? fit.x : fit.y);
    const auto frameTo = frameFrom + static_cast<float>(sides ? fit.width : fit.height);
    const auto displayTo = static_cast<float>(sides ? fit.displayWidth : fit.displayHeight);
    const auto point = [sides](float along, float across) {
        return sides ? Vec2{across, along} : Vec2{along, across};
    };
    // The far bar reads the last column or row (63 or 47), the near bar the first.
    const auto edge = [&](bool far, int k) {
        const int outer = far ? (sides ? edges.width : edges.height) - 1 : 0;
        return sides ? shaded(edges, outer, k) : shaded(edges, k, outer);
    };
    for (int k = 0; k < bands; ++k) {
        // Both ends are worked out from k, not added up, so a band ends exactly where the next one
        // starts and no gap opens.
        const float a0 = start + length * static_cast<float>(k) / static_cast<float>(bands);
        const float a1 = start + length * static_cast<float>(k + 1) / static_cast<float>(bands);
        // The last band has no next pixel and repeats its own colour.
        const int next = std::min(k + 1, bands - 1);
        for (const bool far : {false, true}) {
            // For an 1800 wide frame on a 1920 wide display, the near bar spans 0 to 60 and the
            // far one 1860 to 1920.
            const float c0 = far ? frameTo : 0, c1 = far ? displayTo : frameFrom;
            const Color4 here = edge(far, k), there = edge(far, next);
            const BarVertex corners[4] = {{point(a0, c0), here},
                                          {point(a1, c0), there},
                                          {point(a1, c1), there},
                                          {point(a0, c1), here}};
            out.insert(out.end(),
                       {corners[0], corners[1], corners[2], corners[0], corners[2], corners[3]});
        }
    }
}

}  // namespace

FrameFit fitFrame(int displayWidth, int displayHeight) {
    FrameFit fit;
    fit.displayWidth = std::max(0, displayWidth);
    fit.displayHeight = std::max(0, displayHeight);
    fit.width = fit.displayWidth;
    fit.height = fit.displayHeight;
    // An empty display gets an empty frame, before the divisions below.
    if (fit.width == 0 || fit.height == 0) return fit;
    const float aspect = static_cast<float>(fit.width) / static_cast<float>(fit.height);
    if (std::abs(aspect / kFrameAspect - 1) <= kExactFitTolerance) return fit;
    if (aspect > kFrameAspect) {
        fit.width = std::max(1, static_cast<int>(std::lround(fit.height * kFrameAspect)));
        fit.x = (fit.displayWidth - fit.width) / 2;
    } else {
        // A 1024 x 768 display gives a frame 614 high with y = 77. An odd remainder leaves the far
        // bar one unit wider.
        fit.height = std::max(1, static_cast<int>(std::lround(fit.width / kFrameAspect)));
        fit.y = (fit.displayHeight - fit.height) / 2;
    }
    return fit;
}

std::optional<Vec2> FrameFit::toDesign(Vec2 display) const {
    if (width <= 0 || height <= 0) return std::nullopt;
    const float fx = (display.x - static_cast<float>(x)) / static_cast<float>(width);
    const float fy = (display.y - static_cast<float>(y)) / static_cast<float>(height);
    // Both edges count as inside, which toDesignClamped relies on for points it moves to an edge.
    if (fx < 0 || fx > 1 || fy < 0 || fy > 1) return std::nullopt;
    return Vec2{fx * kDesignSize.width, (1 - fy) * kDesignSize.height};
}

Vec2 FrameFit::toDesignClamped(Vec2 display) const {
    const Vec2 inside{std::clamp(display.x, static_cast<float>(x), static_cast<float>(x + width)),
                      std::clamp(display.y, static_cast<float>(y), static_cast<float>(y + height))};
    // The fallback serves an empty frame, where toDesign has no answer.
    return toDesign(inside).value_or(Vec2{});
}

Vec2 FrameFit::toDisplay(Vec2 design) const {
    return {
        static_cast<float>(x) + design.x / kDesignSize.width * static_cast<float>(width),
        static_cast<float>(y) + (1 - design.y / kDesignSize.height) * static_cast<float>(height)};
}

const std::vector<BarVertex>& FrameBars::build(const FrameFit& fit, const DrawList& list) {
    vertices_.clear();
    if (!fit.hasBars()) return vertices_;
    backdrop_.clear();
    // List order is kept, so a fade still lies over the background. With no covering quad the
    // picture, and so the bars, stay black.
    for (const DrawQuad& q : list.quads)
        if (coversDesignArea(q)) backdrop_.quads.push_back(q);
    edges_.width = kEdgeColumns;
    edges_.height = kEdgeRows;
    rasterizeInto(backdrop_, edges_, true);

    if (fit.width < fit.displayWidth) appendBars(true, fit, edges_, vertices_);
    if (fit.height < fit.displayHeight) appendBars(false, fit, edges_, vertices_);
    return vertices_;
}

}  // namespace engine
