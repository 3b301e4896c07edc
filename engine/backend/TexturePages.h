#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/backend/QuadGeometry.h"
#include "engine/media/Texture.h"

namespace engine {

// Where a GPU front end keeps its pictures: most of them packed into a few shared textures
// (pages), so that the quads of a frame share a texture and go out in a few draw calls. The
// bookkeeping only; the front end makes, fills and draws with the textures.
//
// A picture keeps only the rectangle of its texels that are not wholly see-through, with
// one clear texel around them (a filtered sample at the edge reads what it read before),
// and is drawn on that rectangle: the rest would add nothing to any pixel. In a page it has
// a border of its kept edge texels around it: a filtered sample at its edge then reads the
// picture, not its neighbour, as with a texture of its own. A picture of one colour all
// over (a shade) keeps only one texel. A picture larger than a quarter of a page gets a
// texture of its own.
class TexturePages {
  public:
    static constexpr int kBorder = 1;

    struct Place {
        int page = -1;              // -1: a texture of its own
        int x = 0, y = 0;           // the first texel kept (top left) in the page
        int width = 0, height = 0;  // texels kept (a picture of one colour keeps one)
        int keptX = 0, keptY = 0;   // where the kept texels begin in the picture
        bool oneColour = false;     // drawn with that one texel all over
    };

    TexturePages(int pageWidth, int pageHeight) : width_(pageWidth), height_(pageHeight) {}
    int pageWidth() const { return width_; }
    int pageHeight() const { return height_; }

    // A place for the picture, in a page with room (opening one if none has) or on its
    // own. Replaces any place the id had.
    Place add(uint64_t id, const Image& pixels);
    const Place* find(uint64_t id) const;
    // The picture left: its texels are free for others.
    void remove(uint64_t id);
    // Pages that hold no picture; the front end may let their textures go.
    bool isEmpty(int page) const;
    size_t pageCount() const { return pages_.size(); }
    // After a scene left, a few pictures it shared with the next may each hold a page of
    // their own. Closes the pages less than `share` full (by area) to new pictures, when
    // their pictures would fit in fewer pages, and returns those pictures: the front end
    // adds each again (into an open page) and writes its texels there.
    std::vector<uint64_t> closeScattered(double share);

    // Where a placed picture's texels are, for drawing: in its page, or in a texture of its
    // own that holds its kept texels (bordered()).
    TexelSpace texelsOf(const Place& place, const Image& pixels) const;

    // The texels to write for a placed picture: its kept pixels with their border (or the
    // bordered single texel of a picture of one colour), rows top first;
    // (x - kBorder, y - kBorder) is where they go (a texture of its own: the kept pixels
    // alone, at 0, 0).
    static Image bordered(const Image& pixels, const Place& place);

  private:
    // A row of a page: pictures side by side, free runs between them.
    struct Shelf {
        int y = 0, height = 0;
        struct Run {
            int x, width;
            uint64_t id;  // 0: free
        };
        std::vector<Run> runs;
    };
    struct Page {
        std::vector<Shelf> shelves;
        int top = 0;  // the height the shelves take
        long usedArea = 0;
        bool closed = false;  // being emptied: no new pictures until it is
    };
    bool placeIn(int pageIndex, int w, int h, uint64_t id, Place& out);

    int width_, height_;
    std::vector<Page> pages_;
    std::unordered_map<uint64_t, Place> places_;
};

}  // namespace engine
