#include "engine/backend/FrameDamage.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "engine/director/Director.h"
#include "engine/media/Texture.h"

namespace engine {

namespace {

// How far a changed stretch of the list is searched for where the two lists agree again
// (a quad added or gone; particles come and go).
constexpr size_t kLookAhead = 32;

long area(const FrameDamage::PixelRect& r) {
    return static_cast<long>(r.width) * r.height;
}

FrameDamage::PixelRect joined(const FrameDamage::PixelRect& a, const FrameDamage::PixelRect& b) {
    const int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    const int x1 = std::max(a.x + a.width, b.x + b.width);
    const int y1 = std::max(a.y + a.height, b.y + b.height);
    return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace

bool FrameDamage::Seen::operator==(const Seen& o) const {
    const auto same = [](const Affine& a, const Affine& b) {
        return a.a == b.a && a.b == b.b && a.c == b.c && a.d == b.d && a.tx == b.tx && a.ty == b.ty;
    };
    return picture == o.picture && same(transform, o.transform) && width == o.width &&
           height == o.height && color.r == o.color.r && color.g == o.color.g &&
           color.b == o.color.b && color.a == o.color.a && opacity == o.opacity &&
           flipX == o.flipX && additive == o.additive && source.origin == o.source.origin &&
           source.size == o.source.size;
}

void FrameDamage::damage(const Seen& q) {
    const Affine toPixels{
        static_cast<float>(width_) / kDesignSize.width,    0, 0,
        -static_cast<float>(height_) / kDesignSize.height, 0, static_cast<float>(height_)};
    const Rect box = (toPixels * q.transform).applyToRect({{0, 0}, {q.width, q.height}});
    if (box.isEmpty()) return;
    // A pixel more on each side: a filtered edge reaches into the next pixel.
    const int x0 = std::max(0, static_cast<int>(std::floor(box.minX())) - 1);
    const int y0 = std::max(0, static_cast<int>(std::floor(box.minY())) - 1);
    const int x1 = std::min(width_, static_cast<int>(std::ceil(box.maxX())) + 1);
    const int y1 = std::min(height_, static_cast<int>(std::ceil(box.maxY())) + 1);
    if (x0 >= x1 || y0 >= y1) return;
    rects_.push_back({x0, y0, x1 - x0, y1 - y0});
}

DrawQuad FrameDamage::Seen::quad() const {
    return {nullptr, transform, width, height, color, opacity, flipX, additive, source};
}

void FrameDamage::damageChange(const Seen& was, const Seen& is) {
    // Only moved: all else as it was, the picture's size too.
    Seen moved = is;
    moved.transform = was.transform;
    const bool alike = nearest_ && was.texWidth > 0 && moved == was &&
                       was.texWidth == is.texWidth && was.texHeight == is.texHeight;
    if (!alike ||
        !straightSampling(was.quad(), was.texWidth, was.texHeight, width_, height_, was_) ||
        !straightSampling(is.quad(), is.texWidth, is.texHeight, width_, height_, is_)) {
        damage(was);
        damage(is);
        return;
    }
    // The lines either reaches, as [begin, end).
    const auto reached = [](const std::vector<int>& a, int aFirst, const std::vector<int>& b,
                            int bFirst, int& begin, int& end) {
        begin = std::numeric_limits<int>::max();
        end = std::numeric_limits<int>::min();
        for (const auto& [lines, first] : {std::pair{&a, aFirst}, std::pair{&b, bFirst}})
            for (size_t k = 0; k < lines->size(); ++k)
                if ((*lines)[k] >= 0) {
                    begin = std::min(begin, first + static_cast<int>(k));
                    end = std::max(end, first + static_cast<int>(k) + 1);
                }
    };
    int x0, x1, y0, y1;
    reached(was_.columns, was_.x0, is_.columns, is_.x0, x0, x1);
    reached(was_.rows, was_.y0, is_.rows, is_.y0, y0, y1);
    if (x0 >= x1 || y0 >= y1) return;
    // A pixel takes another texel only in a column or a row that does.
    const size_t before = rects_.size();
    damageLines(was_.columns, was_.x0, is_.columns, is_.x0, false, y0, y1);
    damageLines(was_.rows, was_.y0, is_.rows, is_.y0, true, x0, x1);
    long lines = 0;
    for (size_t k = before; k < rects_.size(); ++k) lines += area(rects_[k]);
    // Lines changed all over (a breath): the box around both is fewer pixels.
    const PixelRect box{x0, y0, x1 - x0, y1 - y0};
    if (lines > area(box)) {
        rects_.resize(before);
        rects_.push_back(box);
    }
}

void FrameDamage::damageLines(const std::vector<int>& a, int aFirst, const std::vector<int>& b,
                              int bFirst, bool rows, int acrossBegin, int acrossEnd) {
    if (acrossBegin >= acrossEnd) return;
    const long across = acrossEnd - acrossBegin;
    const auto at = [](const std::vector<int>& lines, int first, int p) {
        const int k = p - first;
        return k >= 0 && k < static_cast<int>(lines.size()) ? lines[static_cast<size_t>(k)] : -1;
    };
    const int begin = std::min(aFirst, bFirst);
    const int end =
        std::max(aFirst + static_cast<int>(a.size()), bFirst + static_cast<int>(b.size()));
    runs_.clear();
    for (int p = begin, start = -1; p <= end; ++p) {
        const bool differs = p < end && at(a, aFirst, p) != at(b, bFirst, p);
        if (differs && start < 0) start = p;
        if (differs || start < 0) continue;
        // Close to the run before: one part, where that draws no more than a part costs.
        if (!runs_.empty() && (start - runs_.back().second) * across <= kPartCost)
            runs_.back().second = p;
        else
            runs_.push_back({start, p});
        start = -1;
    }
    // A breath changes lines all over: a few parts, joined where the gaps are smallest.
    while (runs_.size() > kLineParts) {
        size_t best = 1;
        for (size_t k = 2; k < runs_.size(); ++k)
            if (runs_[k].first - runs_[k - 1].second < runs_[best].first - runs_[best - 1].second)
                best = k;
        runs_[best - 1].second = runs_[best].second;
        runs_.erase(runs_.begin() + static_cast<long>(best));
    }
    for (const auto& [from, to] : runs_) {
        if (rows)
            rects_.push_back({acrossBegin, from, static_cast<int>(across), to - from});
        else
            rects_.push_back({from, acrossBegin, to - from, static_cast<int>(across)});
    }
}

void FrameDamage::join() {
    // Two parts become one where that draws no more pixels than the two apart (their overlap
    // drawn twice, and a part's own cost): a child's box beside the title's stays apart
    // instead of becoming the box around both, most of it standing still.
    for (bool again = true; again;) {
        again = false;
        for (size_t i = 0; i < rects_.size(); ++i)
            for (size_t j = i + 1; j < rects_.size(); ++j) {
                const PixelRect both = joined(rects_[i], rects_[j]);
                if (area(both) > area(rects_[i]) + area(rects_[j]) + kPartCost) continue;
                rects_[i] = both;
                rects_.erase(rects_.begin() + static_cast<long>(j));
                again = true;
                --j;
            }
    }
    // Too many: the two that join with the least area added, again and again.
    while (rects_.size() > kMaxRects) {
        size_t bi = 0, bj = 1;
        long best = -1;
        for (size_t i = 0; i < rects_.size(); ++i)
            for (size_t j = i + 1; j < rects_.size(); ++j) {
                const long added =
                    area(joined(rects_[i], rects_[j])) - area(rects_[i]) - area(rects_[j]);
                if (best < 0 || added < best) {
                    best = added;
                    bi = i;
                    bj = j;
                }
            }
        rects_[bi] = joined(rects_[bi], rects_[bj]);
        rects_.erase(rects_.begin() + static_cast<long>(bj));
    }
    long total = 0;
    for (const PixelRect& r : rects_) total += area(r);
    if (static_cast<float>(total) >=
        kWholeShare * static_cast<float>(width_) * static_cast<float>(height_)) {
        whole_ = true;
        rects_ = {{0, 0, width_, height_}};
    }
}

FrameDamage::PixelRect FrameDamage::bounds() const {
    if (rects_.empty()) return {};
    PixelRect all = rects_.front();
    for (const PixelRect& r : rects_) all = joined(all, r);
    return all;
}

void FrameDamage::update(const DrawList& list, int width, int height) {
    now_.clear();
    for (const DrawQuad& q : list.quads) {
        // Without a texture, one colour: as one texel.
        int texWidth = q.texture ? 0 : 1, texHeight = texWidth;
        if (nearest_ && q.texture && q.texture->hasPixels()) {
            texWidth = q.texture->pixels().width;
            texHeight = q.texture->pixels().height;
        }
        now_.push_back({q.texture ? q.texture->id() : 0, q.transform, q.width, q.height, q.color,
                        q.opacity, q.flipX, q.additive, q.source, texWidth, texHeight});
    }
    rects_.clear();
    whole_ = false;
    if (!valid_ || width != width_ || height != height_) {
        width_ = width;
        height_ = height;
        valid_ = true;
        whole_ = true;
        rects_ = {{0, 0, width, height}};
        std::swap(last_, now_);
        return;
    }
    // Walk both lists together; where they part, find where they agree again nearby: the
    // quads skipped over came or went, the others changed where they stand.
    size_t i = 0, j = 0;
    const size_t n = last_.size(), m = now_.size();
    while (i < n && j < m) {
        if (last_[i] == now_[j]) {
            ++i;
            ++j;
            continue;
        }
        bool found = false;
        for (size_t k = 1; k <= kLookAhead && !found; ++k) {
            if (i + k < n && last_[i + k] == now_[j]) {
                for (size_t g = i; g < i + k; ++g) damage(last_[g]);
                i += k;
                found = true;
            } else if (j + k < m && last_[i] == now_[j + k]) {
                for (size_t a = j; a < j + k; ++a) damage(now_[a]);
                j += k;
                found = true;
            }
        }
        if (!found) damageChange(last_[i++], now_[j++]);
    }
    for (; i < n; ++i) damage(last_[i]);
    for (; j < m; ++j) damage(now_[j]);
    if (!rects_.empty()) join();
    std::swap(last_, now_);
}

}  // namespace engine
