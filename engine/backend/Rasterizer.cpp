#include "engine/backend/Rasterizer.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/backend/QuadGeometry.h"
#include "engine/director/Director.h"

namespace engine {

namespace {

// x * y / 255, rounded, for bytes.
inline uint32_t mul255(uint32_t x, uint32_t y) {
    // Adding 128 rounds to nearest, and the shifts stand in for the division: 255 * 255 gives
    // 65153, then 65407 >> 8 = 255, so full times full stays full.
    const uint32_t t = x * y + 128;
    return (t + (t >> 8)) >> 8;
}

// The quad's colour and opacity as integers, so that the pixel loop needs no floats.
struct Paint {
    uint32_t r, g, b;  // 0..255
    uint32_t alpha;    // 0..255
    bool additive;
    bool plain;  // white and fully opaque: texels are drawn as they are
};

[[gnu::always_inline]] inline void blend(uint8_t* dst, uint32_t r, uint32_t g, uint32_t b,
                                         uint32_t a, bool additive) {
    if (additive) {
        dst[0] = static_cast<uint8_t>(std::min<uint32_t>(255, dst[0] + mul255(r, a)));
        dst[1] = static_cast<uint8_t>(std::min<uint32_t>(255, dst[1] + mul255(g, a)));
        dst[2] = static_cast<uint8_t>(std::min<uint32_t>(255, dst[2] + mul255(b, a)));
    } else if (a == 255) {
        dst[0] = static_cast<uint8_t>(r);
        dst[1] = static_cast<uint8_t>(g);
        dst[2] = static_cast<uint8_t>(b);
    } else {
        const uint32_t ia = 255 - a;
        dst[0] = static_cast<uint8_t>(mul255(r, a) + mul255(dst[0], ia));
        dst[1] = static_cast<uint8_t>(mul255(g, a) + mul255(dst[1], ia));
        dst[2] = static_cast<uint8_t>(mul255(b, a) + mul255(dst[2], ia));
    }
}

[[gnu::always_inline]] inline void shade(uint8_t* dst, const uint8_t* texel, const Paint& p) {
    if (!texel) return blend(dst, p.r, p.g, p.b, p.alpha, p.additive);
    if (texel[3] == 0) return;
    if (p.plain) return blend(dst, texel[0], texel[1], texel[2], texel[3], false);
    blend(dst, mul255(texel[0], p.r), mul255(texel[1], p.g), mul255(texel[2], p.b),
          mul255(texel[3], p.alpha), p.additive);
}

// A texel drawn as it is (white, opaque paint), a pixel as one word: most texels are
// wholly opaque or wholly clear. The frame's pixels are opaque (drawn on black), so an
// opaque texel's word is the pixel's.
static_assert(std::endian::native == std::endian::little, "pixels as words: alpha on top");
[[gnu::always_inline]] inline void plainTexel(uint8_t* dst, const uint8_t* texel) {
    uint32_t word;
    std::memcpy(&word, texel, 4);
    const uint32_t a = word >> 24;
    if (a == 255)
        std::memcpy(dst, &word, 4);
    else if (a != 0)
        blend(dst, texel[0], texel[1], texel[2], a, false);
}

uint32_t toByte(float v) {
    // Clamped first, so that a colour outside 0..1 cannot wrap when it becomes a byte.
    return static_cast<uint32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
}

// The pixels a draw may touch: [x0, x1) x [y0, y1).
struct Clip {
    int x0, y0, x1, y1;
};

// Of a run of texel columns, rising or falling all along, the indices [from, to) of those
// in [begin, end).
std::pair<size_t, size_t> columnsWithin(const int* column, size_t count, int begin, int end) {
    if (begin >= end || count == 0) return {0, 0};
    const int* last = column + count;
    const int* from;
    const int* to;
    if (column[0] <= column[count - 1]) {
        from = std::lower_bound(column, last, begin);
        to = std::lower_bound(from, last, end);
    } else {
        from = std::partition_point(column, last, [end](int c) { return c >= end; });
        to = std::partition_point(from, last, [begin](int c) { return c >= begin; });
    }
    return {static_cast<size_t>(from - column), static_cast<size_t>(to - column)};
}

// Where a quad's content lands on a width x height picture, and which texel of a
// texWidth x texHeight picture each point of it takes. kx, ky: texels of the picture drawn
// from (a preview) per texel of the picture's own.
struct Mapping {
    const DrawQuad& q;
    Affine inv;
    Rect box;  // pixels
    float su, sv, ou, ov;
    int texWidth, texHeight;

    Mapping(const DrawQuad& quad, int texW, int texH, float kx, float ky, int width, int height)
        : q(quad), texWidth(texW), texHeight(texH) {
        const float sx = static_cast<float>(width) / kDesignSize.width;
        const float sy = static_cast<float>(height) / kDesignSize.height;
        // Design space (y up) to pixel space (y down).
        const Affine toPixels{sx, 0, 0, -sy, 0, static_cast<float>(height)};
        const Affine m = toPixels * q.transform;
        box = m.applyToRect({{0, 0}, {q.width, q.height}});
        inv = m.inverse();
        // Content coordinates map to texels; a source rectangle picks part of the texture,
        // in the full picture's texels.
        const bool hasSource = !q.source.isEmpty();
        const float tw = static_cast<float>(texW), th = static_cast<float>(texH);
        su = hasSource ? q.source.size.width * kx / q.width : tw / std::max(1.0f, q.width);
        sv = hasSource ? q.source.size.height * ky / q.height : th / std::max(1.0f, q.height);
        ou = hasSource ? q.source.minX() * kx : 0;
        ov = hasSource ? q.source.minY() * ky : 0;
    }
    bool turned() const { return inv.b != 0 || inv.c != 0; }
    bool flat() const { return inv.a == 0 && inv.b == 0 && inv.c == 0 && inv.d == 0; }
    // Of a quad standing straight: the content's u at pixel column x, v at pixel row y.
    float u(int x) const { return inv.a * (static_cast<float>(x) + 0.5f) + inv.tx; }
    float v(int y) const { return inv.d * (static_cast<float>(y) + 0.5f) + inv.ty; }
    bool insideU(float u) const { return u >= 0 && u < q.width; }
    bool insideV(float v) const { return v >= 0 && v < q.height; }
    int column(float u) const {
        const float cu = q.flipX ? q.width - u : u;
        return std::clamp(static_cast<int>(ou + cu * su), 0, texWidth - 1);
    }
    int row(float v) const {
        return std::clamp(static_cast<int>(ov + (q.height - v) * sv), 0, texHeight - 1);
    }
};

void drawQuad(const DrawQuad& q, Image& out, bool previews, const Clip& clip) {
    const Image* tex =
        q.texture ? (previews ? &q.texture->preview() : &q.texture->pixels()) : nullptr;
    const float kx = previews && tex
                         ? static_cast<float>(tex->width) / std::max(1.0f, q.texture->size().width)
                         : 1;
    const float ky =
        previews && tex ? static_cast<float>(tex->height) / std::max(1.0f, q.texture->size().height)
                        : 1;
    const Mapping map(q, tex ? tex->width : 1, tex ? tex->height : 1, kx, ky, out.width,
                      out.height);
    const Rect& box = map.box;
    const int x0 = std::max(clip.x0, static_cast<int>(std::floor(box.minX())));
    const int x1 = std::min(clip.x1, static_cast<int>(std::ceil(box.maxX())));
    const int y0 = std::max(clip.y0, static_cast<int>(std::floor(box.minY())));
    const int y1 = std::min(clip.y1, static_cast<int>(std::ceil(box.maxY())));
    if (x0 >= x1 || y0 >= y1) return;
    const Affine& inv = map.inv;
    if (map.flat()) return;

    Paint paint{toByte(q.color.r), toByte(q.color.g),
                toByte(q.color.b), toByte(q.color.a * static_cast<float>(q.opacity) / 255.0f),
                q.additive,        false};
    if (paint.alpha == 0) return;
    paint.plain =
        !q.additive && paint.alpha == 255 && paint.r == 255 && paint.g == 255 && paint.b == 255;

    if (!map.turned()) {
        // Not rotated: each column and each row maps to one texel column and row, and the
        // columns inside the quad are one run (u grows or falls with x).
        thread_local std::vector<int> columns;
        columns.clear();
        int first = x1;
        for (int x = x0; x < x1; ++x) {
            const float u = map.u(x);
            if (map.insideU(u)) {
                if (columns.empty()) first = x;
                columns.push_back(tex ? map.column(u) : 0);
            } else if (!columns.empty()) {
                break;
            }
        }
        const int* column = columns.data();
        const size_t count = columns.size();
        // One texel a pixel, left to right, of a picture with no see-through texel: its rows
        // are copied (a background drawn at its own size).
        bool copyRows = tex && paint.plain && tex->opaque && count > 0;
        for (size_t i = 1; i < count && copyRows; ++i) copyRows = column[i] == column[0] + int(i);
        for (int y = y0; y < y1 && count; ++y) {
            const float v = map.v(y);
            if (!map.insideV(v)) continue;
            uint8_t* dst = &out.rgba[static_cast<size_t>((y * out.width + first) * 4)];
            if (!tex) {
                for (size_t i = 0; i < count; ++i, dst += 4) shade(dst, nullptr, paint);
                continue;
            }
            const int texelY = map.row(v);
            const uint8_t* row =
                &tex->rgba[static_cast<size_t>(texelY) * static_cast<size_t>(tex->width) * 4];
            if (copyRows) {
                std::memcpy(dst, row + static_cast<size_t>(column[0]) * 4, count * 4);
                continue;
            }
            // A clear texel draws nothing: only the pixels whose texels lie within the
            // row's shown span are drawn.
            size_t from = 0, to = count;
            if (!tex->shown.empty()) {
                const Image::Span span = tex->shown[static_cast<size_t>(texelY)];
                std::tie(from, to) = columnsWithin(column, count, span.begin, span.end);
                dst += from * 4;
            }
            if (paint.plain) {
                for (size_t i = from; i < to; ++i, dst += 4)
                    plainTexel(dst, row + static_cast<size_t>(column[i]) * 4);
            } else {
                for (size_t i = from; i < to; ++i, dst += 4)
                    shade(dst, row + static_cast<size_t>(column[i]) * 4, paint);
            }
        }
        return;
    }

    for (int y = y0; y < y1; ++y) {
        const float py = static_cast<float>(y) + 0.5f;
        float u = inv.a * (static_cast<float>(x0) + 0.5f) + inv.c * py + inv.tx;
        float v = inv.b * (static_cast<float>(x0) + 0.5f) + inv.d * py + inv.ty;
        uint8_t* dst = &out.rgba[static_cast<size_t>((y * out.width + x0) * 4)];
        for (int x = x0; x < x1; ++x, u += inv.a, v += inv.b, dst += 4) {
            if (u < 0 || v < 0 || u >= q.width || v >= q.height) continue;
            const uint8_t* texel =
                tex ? &tex->rgba[static_cast<size_t>((map.row(v) * tex->width + map.column(u)) * 4)]
                    : nullptr;
            if (texel && paint.plain)
                plainTexel(dst, texel);
            else
                shade(dst, texel, paint);
        }
    }
}

// Opaque black over the clip, written a pixel at a time, then the quads.
void drawClipped(const DrawList& list, Image& out, bool previews, const Clip& clip) {
    const DrawQuad* first = list.quads.empty() ? nullptr : &list.quads.front();
    const bool covered =
        !previews && first && first->texture && first->texture->hasPixels() &&
        coversOpaquely(*first, first->texture->pixels().opaque, static_cast<float>(out.width),
                       static_cast<float>(out.height), clip.x0, clip.y0, clip.x1, clip.y1);
    if (!covered) {
        uint32_t black = 0;
        const uint8_t blackBytes[4] = {0, 0, 0, 255};
        std::memcpy(&black, blackBytes, 4);
        for (int row = clip.y0; row < clip.y1; ++row)
            std::fill_n(reinterpret_cast<uint32_t*>(
                            &out.rgba[(static_cast<size_t>(row) * static_cast<size_t>(out.width) +
                                       static_cast<size_t>(clip.x0)) *
                                      4]),
                        clip.x1 - clip.x0, black);
    }
    for (const DrawQuad& q : list.quads) drawQuad(q, out, previews, clip);
}

}  // namespace

bool straightSampling(const DrawQuad& q, int texWidth, int texHeight, int width, int height,
                      StraightSampling& out) {
    out.columns.clear();
    out.rows.clear();
    const Mapping map(q, std::max(1, texWidth), std::max(1, texHeight), 1, 1, width, height);
    if (map.turned() || map.flat()) return false;
    out.x0 = std::max(0, static_cast<int>(std::floor(map.box.minX())));
    out.y0 = std::max(0, static_cast<int>(std::floor(map.box.minY())));
    const int x1 = std::min(width, static_cast<int>(std::ceil(map.box.maxX())));
    const int y1 = std::min(height, static_cast<int>(std::ceil(map.box.maxY())));
    for (int x = out.x0; x < x1; ++x) {
        const float u = map.u(x);
        out.columns.push_back(map.insideU(u) ? map.column(u) : -1);
    }
    for (int y = out.y0; y < y1; ++y) {
        const float v = map.v(y);
        out.rows.push_back(map.insideV(v) ? map.row(v) : -1);
    }
    return true;
}

void rasterizeInto(const DrawList& list, Image& out, bool previews) {
    out.width = std::max(1, out.width);
    out.height = std::max(1, out.height);
    out.rgba.resize(static_cast<size_t>(out.width) * static_cast<size_t>(out.height) * 4);
    drawClipped(list, out, previews, {0, 0, out.width, out.height});
}

void rasterizeRegion(const DrawList& list, Image& out, int x, int y, int width, int height) {
    const Clip clip{std::max(0, x), std::max(0, y), std::min(out.width, x + width),
                    std::min(out.height, y + height)};
    if (clip.x0 < clip.x1 && clip.y0 < clip.y1) drawClipped(list, out, false, clip);
}

Image rasterize(const DrawList& list, int width, int height) {
    Image out;
    out.width = width;
    out.height = height;
    rasterizeInto(list, out);
    return out;
}

}  // namespace engine
