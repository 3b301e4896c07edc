#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/backend/Rasterizer.h"
#include "engine/core/Types.h"
#include "engine/scene/DrawList.h"

namespace engine {

// The parts of a frame that changed since the last one drawn, so that a front end draws
// and shows only those: each quad that moved, changed or came or went damages where it
// was and where it is. Quads are compared by value (their picture by its id), so a frame
// drawn again with nothing changed damages nothing.
class FrameDamage {
  public:
    struct PixelRect {
        int x = 0, y = 0, width = 0, height = 0;  // of the frame's pixels, y down
    };
    // Damage beyond this share of the frame is drawn as the whole frame.
    static constexpr float kWholeShare = 0.6f;
    // At most so many separate parts; more are joined.
    static constexpr size_t kMaxRects = 12;
    // What drawing one more part costs (a clip, the batches again), in pixels drawn.
    static constexpr long kPartCost = 64 * 64;
    // At most so many parts for the rows, and as many for the columns, of one quad's change.
    static constexpr size_t kLineParts = 4;

    // Compares `list` with the list of the last update for a frame of width x height
    // pixels onto which the design area is stretched exact-fit. The whole frame when it
    // is the first, its size changed, or after invalidate().
    void update(const DrawList& list, int width, int height);
    // The next update damages the whole frame (a window shown again, a lost context).
    void invalidate() { valid_ = false; }
    // For a drawing that takes each pixel's nearest texel (the game's rasteriser): a quad
    // standing straight that changed so little that most pixels take the same texels as
    // before (a title's wobble, a breath) damages only the rows and columns that do not.
    void sampleNearest(bool on) { nearest_ = on; }

    bool none() const { return rects_.empty(); }
    bool whole() const { return whole_; }
    const std::vector<PixelRect>& rects() const { return rects_; }
    // One rectangle around all the parts.
    PixelRect bounds() const;

  private:
    // A quad as compared: its picture by id, since the last frame's may be gone.
    struct Seen {
        uint64_t picture;
        Affine transform;
        float width, height;
        Color4 color;
        uint8_t opacity;
        bool flipX, additive;
        Rect source;
        // The picture's decoded size where the drawing samples the nearest texel; 0 when
        // not known.
        int texWidth, texHeight;
        bool operator==(const Seen& o) const;
        DrawQuad quad() const;
    };
    void damage(const Seen& q);
    // A quad changed in place from `was` to `is`: where its pixels may differ.
    void damageChange(const Seen& was, const Seen& is);
    // Runs [begin, end) of the lines (rows or columns) from `first` on whose texel differs
    // in a and b, as parts across `across` (the other axis's pixels).
    void damageLines(const std::vector<int>& a, int aFirst, const std::vector<int>& b, int bFirst,
                     bool rows, int acrossBegin, int acrossEnd);
    void join();

    std::vector<Seen> last_, now_;
    std::vector<PixelRect> rects_;
    int width_ = 0, height_ = 0;
    bool nearest_ = false;
    StraightSampling was_, is_;
    std::vector<std::pair<int, int>> runs_;
    bool valid_ = false;
    bool whole_ = false;
};

}  // namespace engine
