#include "engine/backend/FrameFit.h"

#include <algorithm>
#include <cmath>

#include "engine/backend/Rasterizer.h"
#include "engine/core/Director.h"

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
    return box.minX() <= kSlack && box.minY() <= kSlack &&
           box.maxX() >= kDesignSize.width - kSlack && box.maxY() >= kDesignSize.height - kSlack;
}

Color4 shaded(const Image& edges, int column, int row) {
    const uint8_t* p = &edges.rgba[static_cast<size_t>((row * edges.width + column) * 4)];
    return {p[0] / 255.0f * kBarShade, p[1] / 255.0f * kBarShade, p[2] / 255.0f * kBarShade, 1};
}

void appendQuad(std::vector<BarVertex>& out, Vec2 topLeft, Vec2 bottomRight, Color4 topLeftColor,
                Color4 topRightColor, Color4 bottomLeftColor, Color4 bottomRightColor) {
    const BarVertex tl{topLeft, topLeftColor};
    const BarVertex tr{{bottomRight.x, topLeft.y}, topRightColor};
    const BarVertex bl{{topLeft.x, bottomRight.y}, bottomLeftColor};
    const BarVertex br{bottomRight, bottomRightColor};
    out.insert(out.end(), {tl, tr, br, tl, br, bl});
}

}  // namespace

FrameFit fitFrame(int displayWidth, int displayHeight) {
    FrameFit fit;
    fit.displayWidth = std::max(0, displayWidth);
    fit.displayHeight = std::max(0, displayHeight);
    fit.width = fit.displayWidth;
    fit.height = fit.displayHeight;
    if (fit.width == 0 || fit.height == 0) return fit;
    const float aspect = static_cast<float>(fit.width) / static_cast<float>(fit.height);
    if (std::abs(aspect / kFrameAspect - 1) <= kExactFitTolerance) return fit;
    if (aspect > kFrameAspect) {
        fit.width = std::max(1, static_cast<int>(std::lround(fit.height * kFrameAspect)));
        fit.x = (fit.displayWidth - fit.width) / 2;
    } else {
        fit.height = std::max(1, static_cast<int>(std::lround(fit.width / kFrameAspect)));
        fit.y = (fit.displayHeight - fit.height) / 2;
    }
    return fit;
}

std::optional<Vec2> FrameFit::toDesign(Vec2 display) const {
    if (width <= 0 || height <= 0) return std::nullopt;
    const float fx = (display.x - static_cast<float>(x)) / static_cast<float>(width);
    const float fy = (display.y - static_cast<float>(y)) / static_cast<float>(height);
    if (fx < 0 || fx > 1 || fy < 0 || fy > 1) return std::nullopt;
    return Vec2{fx * kDesignSize.width, (1 - fy) * kDesignSize.height};
}

Vec2 FrameFit::toDesignClamped(Vec2 display) const {
    const Vec2 inside{std::clamp(display.x, static_cast<float>(x), static_cast<float>(x + width)),
                      std::clamp(display.y, static_cast<float>(y), static_cast<float>(y + height))};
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
    for (const DrawQuad& q : list.quads)
        if (coversDesignArea(q)) backdrop_.quads.push_back(q);
    edges_.width = kEdgeColumns;
    edges_.height = kEdgeRows;
    rasterizeInto(backdrop_, edges_);

    const auto left = static_cast<float>(fit.x), top = static_cast<float>(fit.y);
    const auto right = static_cast<float>(fit.x + fit.width);
    const auto bottom = static_cast<float>(fit.y + fit.height);
    const auto displayRight = static_cast<float>(fit.displayWidth);
    const auto displayBottom = static_cast<float>(fit.displayHeight);
    if (fit.width < fit.displayWidth) {
        // Bars left and right: one band per edge row, each shaded from row to row.
        const float band = static_cast<float>(fit.height) / kEdgeRows;
        for (int r = 0; r < kEdgeRows; ++r) {
            const int next = std::min(r + 1, kEdgeRows - 1);
            const float y0 = top + band * static_cast<float>(r);
            const float y1 = r + 1 == kEdgeRows ? bottom : y0 + band;
            const Color4 l0 = shaded(edges_, 0, r), l1 = shaded(edges_, 0, next);
            const Color4 r0 = shaded(edges_, kEdgeColumns - 1, r);
            const Color4 r1 = shaded(edges_, kEdgeColumns - 1, next);
            appendQuad(vertices_, {0, y0}, {left, y1}, l0, l0, l1, l1);
            appendQuad(vertices_, {right, y0}, {displayRight, y1}, r0, r0, r1, r1);
        }
    }
    if (fit.height < fit.displayHeight) {
        const float band = static_cast<float>(fit.width) / kEdgeColumns;
        for (int c = 0; c < kEdgeColumns; ++c) {
            const int next = std::min(c + 1, kEdgeColumns - 1);
            const float x0 = left + band * static_cast<float>(c);
            const float x1 = c + 1 == kEdgeColumns ? right : x0 + band;
            const Color4 t0 = shaded(edges_, c, 0), t1 = shaded(edges_, next, 0);
            const Color4 b0 = shaded(edges_, c, kEdgeRows - 1);
            const Color4 b1 = shaded(edges_, next, kEdgeRows - 1);
            appendQuad(vertices_, {x0, 0}, {x1, top}, t0, t1, t0, t1);
            appendQuad(vertices_, {x0, bottom}, {x1, displayBottom}, b0, b1, b0, b1);
        }
    }
    return vertices_;
}

}  // namespace engine
