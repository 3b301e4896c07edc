#include "engine/backend/TexturePages.h"

#include <algorithm>
#include <cstring>

namespace engine {

namespace {

constexpr int kCell = 2 * TexturePages::kBorder;
// bordered() writes a border of one texel.
static_assert(TexturePages::kBorder == 1);

bool oneColourAllOver(const Image& pixels) {
    if (pixels.rgba.size() < 4) return false;
    const uint8_t* first = pixels.rgba.data();
    for (size_t i = 4; i < pixels.rgba.size(); i += 4)
        if (std::memcmp(first, first + i, 4) != 0) return false;
    return true;
}

// The rectangle of texels with any alpha, and one more all round (clear, or the edge).
void keptRect(const Image& pixels, TexturePages::Place& place) {
    int x0 = pixels.width, y0 = pixels.height, x1 = -1, y1 = -1;
    for (int y = 0; y < pixels.height; ++y) {
        const uint8_t* row =
            &pixels.rgba[static_cast<size_t>(y) * static_cast<size_t>(pixels.width) * 4];
        for (int x = 0; x < pixels.width; ++x) {
            if (!row[x * 4 + 3]) continue;
            x0 = std::min(x0, x);
            x1 = std::max(x1, x);
            y0 = std::min(y0, y);
            y1 = std::max(y1, y);
        }
    }
    if (x1 < 0) {  // wholly clear: one clear texel
        place.width = place.height = 1;
        return;
    }
    x0 = std::max(0, x0 - 1);
    y0 = std::max(0, y0 - 1);
    x1 = std::min(pixels.width - 1, x1 + 1);
    y1 = std::min(pixels.height - 1, y1 + 1);
    place.keptX = x0;
    place.keptY = y0;
    place.width = x1 - x0 + 1;
    place.height = y1 - y0 + 1;
}

}  // namespace

TexturePages::Place TexturePages::add(uint64_t id, const Image& pixels) {
    remove(id);
    Place place;
    place.oneColour = oneColourAllOver(pixels);
    if (place.oneColour) {
        place.width = place.height = 1;
    } else if (pixels.opaque) {
        place.width = pixels.width;
        place.height = pixels.height;
    } else {
        keptRect(pixels, place);
    }
    const int w = place.width + kCell, h = place.height + kCell;
    // A large picture would leave a page mostly to itself: it is drawn alone all the same.
    const bool fits =
        w <= width_ && h <= height_ &&
        static_cast<long>(place.width) * place.height <= static_cast<long>(width_) * height_ / 4;
    if (fits) {
        // The newest page with pictures first (pictures loaded together, a scene's, share
        // pages), then an empty one, then a new one.
        bool placed = false;
        for (const bool empty : {false, true})
            for (int p = static_cast<int>(pages_.size()); p-- > 0 && !placed;)
                placed = !pages_[p].closed && pages_[p].shelves.empty() == empty &&
                         placeIn(p, w, h, id, place);
        if (!placed) {
            pages_.emplace_back();
            placeIn(static_cast<int>(pages_.size()) - 1, w, h, id, place);
        }
    }
    places_[id] = place;
    return place;
}

bool TexturePages::placeIn(int pageIndex, int w, int h, uint64_t id, Place& out) {
    Page& page = pages_[pageIndex];
    const auto take = [&](Shelf& shelf, size_t run) {
        Shelf::Run& r = shelf.runs[run];
        if (r.width > w)
            shelf.runs.insert(shelf.runs.begin() + static_cast<long>(run) + 1,
                              {r.x + w, r.width - w, 0});
        shelf.runs[run].width = w;
        shelf.runs[run].id = id;
        out.page = pageIndex;
        out.x = shelf.runs[run].x + kBorder;
        out.y = shelf.y + kBorder;
        page.usedArea += static_cast<long>(w) * h;
        return true;
    };
    // A free run of the lowest shelf the picture fits, if that is not much taller than
    // it: a short picture in a tall shelf leaves the texels above it unused.
    Shelf* best = nullptr;
    size_t bestRun = 0;
    for (Shelf& shelf : page.shelves) {
        if (shelf.height < h || (best && shelf.height >= best->height)) continue;
        for (size_t r = 0; r < shelf.runs.size(); ++r)
            if (!shelf.runs[r].id && shelf.runs[r].width >= w) {
                best = &shelf;
                bestRun = r;
                break;
            }
    }
    if (best && best->height <= h + h / 2 + 8) return take(*best, bestRun);
    // The top shelf grows to a taller picture: pictures loaded one by one come in any order.
    if (!page.shelves.empty()) {
        Shelf& last = page.shelves.back();
        const Shelf::Run& tail = last.runs.back();
        if (!tail.id && tail.width >= w && last.height < h && last.y + h <= height_) {
            last.height = h;
            page.top = last.y + h;
            return take(last, last.runs.size() - 1);
        }
    }
    if (page.top + h <= height_) {
        page.shelves.push_back({page.top, h, {{0, width_, 0}}});
        page.top += h;
        return take(page.shelves.back(), 0);
    }
    // No room above: any shelf with room, rather than a page more.
    return best && take(*best, bestRun);
}

const TexturePages::Place* TexturePages::find(uint64_t id) const {
    auto it = places_.find(id);
    return it == places_.end() ? nullptr : &it->second;
}

void TexturePages::remove(uint64_t id) {
    auto it = places_.find(id);
    if (it == places_.end()) return;
    const Place place = it->second;
    places_.erase(it);
    if (place.page < 0) return;
    Page& page = pages_[place.page];
    const int shelfY = place.y - kBorder;
    for (Shelf& shelf : page.shelves) {
        if (shelf.y != shelfY) continue;
        for (size_t r = 0; r < shelf.runs.size(); ++r) {
            if (shelf.runs[r].id != id) continue;
            shelf.runs[r].id = 0;
            page.usedArea -= static_cast<long>(place.width + kCell) * (place.height + kCell);
            // Free neighbours become one run.
            if (r + 1 < shelf.runs.size() && !shelf.runs[r + 1].id) {
                shelf.runs[r].width += shelf.runs[r + 1].width;
                shelf.runs.erase(shelf.runs.begin() + static_cast<long>(r) + 1);
            }
            if (r > 0 && !shelf.runs[r - 1].id) {
                shelf.runs[r - 1].width += shelf.runs[r].width;
                shelf.runs.erase(shelf.runs.begin() + static_cast<long>(r));
            }
            break;
        }
        break;
    }
    // Empty shelves at the top give their height back.
    while (!page.shelves.empty() && page.shelves.back().runs.size() == 1 &&
           !page.shelves.back().runs.front().id) {
        page.top = page.shelves.back().y;
        page.shelves.pop_back();
    }
    if (page.shelves.empty()) page.closed = false;
}

bool TexturePages::isEmpty(int page) const {
    return page >= 0 && page < static_cast<int>(pages_.size()) && pages_[page].shelves.empty();
}

std::vector<uint64_t> TexturePages::closeScattered(double share) {
    const long area = static_cast<long>(width_) * height_;
    std::vector<int> sparse;
    long sparseArea = 0, freeElsewhere = 0;
    for (int p = 0; p < static_cast<int>(pages_.size()); ++p) {
        const Page& page = pages_[p];
        if (page.shelves.empty()) continue;
        if (static_cast<double>(page.usedArea) < share * static_cast<double>(area)) {
            sparse.push_back(p);
            sparseArea += page.usedArea;
        } else {
            freeElsewhere += area - page.usedArea;
        }
    }
    // Worth it when two sparse pages make one, or when one goes into the others' room.
    if (sparse.size() < 2 && (sparse.empty() || 2 * sparseArea > freeElsewhere)) return {};
    std::vector<uint64_t> ids;
    for (int p : sparse) {
        pages_[p].closed = true;
        for (const Shelf& shelf : pages_[p].shelves)
            for (const Shelf::Run& r : shelf.runs)
                if (r.id) ids.push_back(r.id);
    }
    return ids;
}

TexelSpace TexturePages::texelsOf(const Place& place, const Image& pixels) const {
    const bool own = place.page < 0;
    TexelSpace t;
    t.textureWidth = static_cast<float>(own ? place.width : width_);
    t.textureHeight = static_cast<float>(own ? place.height : height_);
    t.pictureX = static_cast<float>((own ? 0 : place.x) - place.keptX);
    t.pictureY = static_cast<float>((own ? 0 : place.y) - place.keptY);
    t.pictureWidth = static_cast<float>(pixels.width);
    t.pictureHeight = static_cast<float>(pixels.height);
    t.oneTexel = place.oneColour;
    if (place.oneColour) {
        t.pictureX = static_cast<float>(own ? 0 : place.x);
        t.pictureY = static_cast<float>(own ? 0 : place.y);
    } else if (place.width < pixels.width || place.height < pixels.height) {
        t.kept = {{static_cast<float>(place.keptX), static_cast<float>(place.keptY)},
                  {static_cast<float>(place.width), static_cast<float>(place.height)}};
    }
    return t;
}

Image TexturePages::bordered(const Image& pixels, const Place& place) {
    const int border = place.page < 0 ? 0 : kBorder;
    Image out;
    out.width = place.width + 2 * border;
    out.height = place.height + 2 * border;
    out.opaque = pixels.opaque;
    out.rgba.resize(static_cast<size_t>(out.width) * static_cast<size_t>(out.height) * 4);
    // A texel of the kept rectangle, the nearest one for a place outside it.
    const auto src = [&](int x, int y) {
        x = place.keptX + std::clamp(x, 0, place.width - 1);
        y = place.keptY + std::clamp(y, 0, place.height - 1);
        return &pixels.rgba[(static_cast<size_t>(y) * static_cast<size_t>(pixels.width) +
                             static_cast<size_t>(x)) *
                            4];
    };
    for (int y = 0; y < out.height; ++y) {
        uint8_t* row = &out.rgba[static_cast<size_t>(y) * static_cast<size_t>(out.width) * 4];
        if (place.oneColour) {
            for (int x = 0; x < out.width; ++x) std::memcpy(row + x * 4, src(0, 0), 4);
            continue;
        }
        const int sy = y - border;
        if (border) std::memcpy(row, src(0, sy), 4);
        std::memcpy(row + border * 4, src(0, sy), static_cast<size_t>(place.width) * 4);
        if (border) std::memcpy(row + (out.width - 1) * 4, src(place.width - 1, sy), 4);
    }
    return out;
}

}  // namespace engine
