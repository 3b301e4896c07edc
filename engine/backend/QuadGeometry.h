#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "engine/director/Director.h"
#include "engine/scene/DrawList.h"

namespace engine {

struct QuadCorner {
    Vec2 position;  // target pixels, y down
    float u = 0;    // texture coordinates, 0..1, v down
    float v = 0;
};

// Where a quad's picture lies in the texture it is drawn from: a texture of its own, or a
// place in a page shared with other pictures (TexturePages), of only the part of it that
// is not wholly see-through (kept); a picture of one colour is drawn with one texel all
// over.
struct TexelSpace {
    float textureWidth = 0, textureHeight = 0;
    // Where the picture's top-left texel lies in the texture (outside it when that texel
    // was not kept).
    float pictureX = 0, pictureY = 0;
    float pictureWidth = 0, pictureHeight = 0;
    Rect kept;  // the texels kept, in the picture's (rows down); empty: all
    bool oneTexel = false;

    // A picture that is the whole texture.
    static TexelSpace whole(float width, float height) {
        return {width, height, 0, 0, width, height, {}, false};
    }
};

// The corners of one quad (bottom-left, bottom-right, top-right, top-left of its content)
// on a width x height target onto which the 1024 x 768 design area is stretched exact-fit.
// The quad's source rectangle (particle sheets) is in its picture's texels. Of a picture
// kept in part, only that part is drawn: the rest adds nothing to any pixel.
// Texture coordinates follow the software rasteriser: content y grows up, texture rows down.
inline std::array<QuadCorner, 4> quadCorners(const DrawQuad& quad, const TexelSpace& texels,
                                             float width, float height) {
    const Affine toPixels{width / kDesignSize.width, 0, 0, -height / kDesignSize.height, 0, height};
    const Affine m = toPixels * quad.transform;
    // The content drawn (x right, y up) and the texels it shows (columns, rows down).
    float cx0 = 0, cx1 = quad.width, cyBottom = 0, cyTop = quad.height;
    float u0 = 0, u1 = 1, vTop = 0, vBottom = 1;
    const float tw = texels.textureWidth, th = texels.textureHeight;
    if (tw > 0 && th > 0 && texels.oneTexel) {
        u0 = u1 = (texels.pictureX + 0.5f) / tw;
        vTop = vBottom = (texels.pictureY + 0.5f) / th;
    } else if (tw > 0 && th > 0) {
        const Rect shown = quad.source.isEmpty()
                               ? Rect{{0, 0}, {texels.pictureWidth, texels.pictureHeight}}
                               : quad.source;
        const Rect kept = texels.kept.isEmpty() ? shown : texels.kept;
        const float kx0 = std::max(shown.minX(), kept.minX());
        const float kx1 = std::max(kx0, std::min(shown.maxX(), kept.maxX()));
        const float ky0 = std::max(shown.minY(), kept.minY());
        const float ky1 = std::max(ky0, std::min(shown.maxY(), kept.maxY()));
        const float sx = shown.size.width > 0 ? quad.width / shown.size.width : 0;
        const float sy = shown.size.height > 0 ? quad.height / shown.size.height : 0;
        cx0 = (kx0 - shown.minX()) * sx;
        cx1 = (kx1 - shown.minX()) * sx;
        cyTop = quad.height - (ky0 - shown.minY()) * sy;
        cyBottom = quad.height - (ky1 - shown.minY()) * sy;
        u0 = (texels.pictureX + kx0) / tw;
        u1 = (texels.pictureX + kx1) / tw;
        vTop = (texels.pictureY + ky0) / th;
        vBottom = (texels.pictureY + ky1) / th;
    }
    if (quad.flipX) {
        std::swap(u0, u1);
        const float left = quad.width - cx1;
        cx1 = quad.width - cx0;
        cx0 = left;
    }
    return {{{m.apply({cx0, cyBottom}), u0, vBottom},
             {m.apply({cx1, cyBottom}), u1, vBottom},
             {m.apply({cx1, cyTop}), u1, vTop},
             {m.apply({cx0, cyTop}), u0, vTop}}};
}

// Whether the quad, a picture with no see-through texel drawn as it is, puts one of its
// texels into every pixel of [x0, x1) x [y0, y1) of a width x height target (y down): the
// pixels need no clearing first. Only quads that stand straight are looked at.
inline bool coversOpaquely(const DrawQuad& q, bool opaquePicture, float width, float height, int x0,
                           int y0, int x1, int y1) {
    if (!q.texture || !opaquePicture || q.additive || !q.source.isEmpty() || q.opacity != 255 ||
        q.color.r < 1 || q.color.g < 1 || q.color.b < 1 || q.color.a < 1)
        return false;
    const Affine toPixels{width / kDesignSize.width, 0, 0, -height / kDesignSize.height, 0, height};
    const Affine inv = (toPixels * q.transform).inverse();
    if (inv.b != 0 || inv.c != 0 || inv.a == 0 || inv.d == 0) return false;
    // The first and last pixel centres, in the quad's content: u and v run straight, so the
    // ends inside means all inside.
    const auto inside = [](float t, float size) { return t >= 0 && t < size; };
    return inside(inv.a * (static_cast<float>(x0) + 0.5f) + inv.tx, q.width) &&
           inside(inv.a * (static_cast<float>(x1) - 0.5f) + inv.tx, q.width) &&
           inside(inv.d * (static_cast<float>(y0) + 0.5f) + inv.ty, q.height) &&
           inside(inv.d * (static_cast<float>(y1) - 0.5f) + inv.ty, q.height);
}

// Whether the corners (of quadCorners) put the texels of a texWidth x texHeight texture one
// to a pixel, standing straight (mirrored or not), their edges on pixel edges: sampled at
// pixel centres, linear filtering then mixes in nothing of a neighbour, so sampling the
// nearest texel gives the same pixels for less work. A thousandth of a pixel off counts
// as on: a weight that small is nothing in 8 bits.
inline bool texelsOnPixels(const std::array<QuadCorner, 4>& c, float texWidth, float texHeight) {
    constexpr float kSlack = 1.0f / 1024;
    const auto same = [](float a, float b) { return std::abs(a - b) <= kSlack; };
    const auto whole = [&](float p) { return same(p, std::round(p)); };
    const float w = c[1].position.x - c[0].position.x, h = c[0].position.y - c[3].position.y;
    const float tw = (c[1].u - c[0].u) * texWidth, th = (c[0].v - c[3].v) * texHeight;
    return same(c[0].position.y, c[1].position.y) && same(c[3].position.y, c[2].position.y) &&
           same(c[0].position.x, c[3].position.x) && same(c[1].position.x, c[2].position.x) &&
           same(c[0].u * texWidth, c[3].u * texWidth) &&
           same(c[1].u * texWidth, c[2].u * texWidth) &&
           same(c[0].v * texHeight, c[1].v * texHeight) &&
           same(c[3].v * texHeight, c[2].v * texHeight) && std::abs(w) >= 1 &&
           same(std::abs(w), std::abs(tw)) && same(std::abs(h), std::abs(th)) &&
           whole(c[0].position.x) && whole(c[0].position.y) && whole(c[2].position.x) &&
           whole(c[2].position.y) && whole(c[0].u * texWidth) && whole(c[0].v * texHeight);
}

// texWidth/texHeight are the texture's pixel size; without a texture (0), the whole 0..1.
inline std::array<QuadCorner, 4> quadCorners(const DrawQuad& quad, float texWidth, float texHeight,
                                             float width, float height) {
    return quadCorners(quad, TexelSpace::whole(texWidth, texHeight), width, height);
}

}  // namespace engine
