#include "engine/backend/Rasterizer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Director.h"

namespace engine {

namespace {

void drawQuad(const DrawQuad& q, Image& out) {
    const float sx = static_cast<float>(out.width) / kDesignSize.width;
    const float sy = static_cast<float>(out.height) / kDesignSize.height;
    // Design space (y up) to pixel space (y down).
    const Affine toPixels{sx, 0, 0, -sy, 0, static_cast<float>(out.height)};
    const Affine m = toPixels * q.transform;
    const Rect box = m.applyToRect({{0, 0}, {q.width, q.height}});
    const int x0 = std::max(0, static_cast<int>(std::floor(box.minX())));
    const int x1 = std::min(out.width, static_cast<int>(std::ceil(box.maxX())));
    const int y0 = std::max(0, static_cast<int>(std::floor(box.minY())));
    const int y1 = std::min(out.height, static_cast<int>(std::ceil(box.maxY())));
    if (x0 >= x1 || y0 >= y1) return;
    const Affine inv = m.inverse();
    if (inv.a == 0 && inv.b == 0 && inv.c == 0 && inv.d == 0) return;

    const Image* tex = q.texture ? &q.texture->pixels() : nullptr;
    const float alphaScale = q.color.a * static_cast<float>(q.opacity) / 255.0f;
    if (alphaScale <= 0) return;
    // Content coordinates map to texels; a source rectangle picks part of the texture.
    const bool hasSource = !q.source.isEmpty();
    const float texW = tex ? static_cast<float>(tex->width) : 1;
    const float texH = tex ? static_cast<float>(tex->height) : 1;
    const float su = hasSource ? q.source.size.width / q.width : texW / std::max(1.0f, q.width);
    const float sv = hasSource ? q.source.size.height / q.height : texH / std::max(1.0f, q.height);
    const float ou = hasSource ? q.source.minX() : 0;
    const float ov = hasSource ? q.source.minY() : 0;

    for (int y = y0; y < y1; ++y) {
        const float py = static_cast<float>(y) + 0.5f;
        float u = inv.a * (static_cast<float>(x0) + 0.5f) + inv.c * py + inv.tx;
        float v = inv.b * (static_cast<float>(x0) + 0.5f) + inv.d * py + inv.ty;
        uint8_t* dst = &out.rgba[static_cast<size_t>((y * out.width + x0) * 4)];
        for (int x = x0; x < x1; ++x, u += inv.a, v += inv.b, dst += 4) {
            if (u < 0 || v < 0 || u >= q.width || v >= q.height) continue;
            float r = q.color.r, g = q.color.g, b = q.color.b, a = alphaScale;
            if (tex) {
                const float cu = q.flipX ? q.width - u : u;
                int tx = static_cast<int>(ou + cu * su);
                int ty = static_cast<int>(ov + (q.height - v) * sv);
                tx = std::clamp(tx, 0, tex->width - 1);
                ty = std::clamp(ty, 0, tex->height - 1);
                const uint8_t* t = &tex->rgba[static_cast<size_t>((ty * tex->width + tx) * 4)];
                if (t[3] == 0) continue;
                r *= t[0] / 255.0f;
                g *= t[1] / 255.0f;
                b *= t[2] / 255.0f;
                a *= t[3] / 255.0f;
            }
            if (q.additive) {
                dst[0] = static_cast<uint8_t>(std::min(255.0f, dst[0] + r * a * 255));
                dst[1] = static_cast<uint8_t>(std::min(255.0f, dst[1] + g * a * 255));
                dst[2] = static_cast<uint8_t>(std::min(255.0f, dst[2] + b * a * 255));
            } else {
                const float ia = 1 - a;
                dst[0] = static_cast<uint8_t>(r * a * 255 + dst[0] * ia + 0.5f);
                dst[1] = static_cast<uint8_t>(g * a * 255 + dst[1] * ia + 0.5f);
                dst[2] = static_cast<uint8_t>(b * a * 255 + dst[2] * ia + 0.5f);
            }
            dst[3] = 255;
        }
    }
}

}  // namespace

Image rasterize(const DrawList& list, int width, int height) {
    Image out;
    out.width = std::max(1, width);
    out.height = std::max(1, height);
    out.rgba.assign(static_cast<size_t>(out.width) * static_cast<size_t>(out.height) * 4, 0);
    for (size_t i = 3; i < out.rgba.size(); i += 4) out.rgba[i] = 255;
    for (const DrawQuad& q : list.quads) drawQuad(q, out);
    return out;
}

}  // namespace engine
