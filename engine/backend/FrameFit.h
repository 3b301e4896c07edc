#pragma once

#include <optional>
#include <vector>

#include "engine/core/Types.h"
#include "engine/media/Texture.h"
#include "engine/scene/DrawList.h"

namespace engine {

// The picture the scenes are made for: the 1024 x 768 design area as their 0.8 horizontal
// squeeze shows it, a 1280 x 768 frame (5:3). Stretched onto any other shape it distorts.
inline constexpr float kFrameAspect = 1280.0f / 768.0f;
// A display this close to the frame's shape gets the frame stretched over all of it.
inline constexpr float kExactFitTolerance = 0.02f;

// Where the frame lands on a display of displayWidth x displayHeight units (pixels or
// window units; origin top left, y down).
struct FrameFit {
    int x = 0, y = 0, width = 0, height = 0;  // the frame
    int displayWidth = 0, displayHeight = 0;

    bool hasBars() const { return width < displayWidth || height < displayHeight; }
    bool operator==(const FrameFit&) const = default;
    // A display point on the design area (y up); nothing on a bar.
    std::optional<Vec2> toDesign(Vec2 display) const;
    // As toDesign, but a point on a bar counts at the frame's nearest edge: a drag that
    // slips off the frame goes on along its edge.
    Vec2 toDesignClamped(Vec2 display) const;
    Vec2 toDisplay(Vec2 design) const;
};

// Exact-fit while the display's shape is within kExactFitTolerance of the frame's; otherwise
// the largest frame of the true shape, centred, with bars on the two sides left over.
FrameFit fitFrame(int displayWidth, int displayHeight);

// One corner of the bars' triangles, in display units, with its colour.
struct BarVertex {
    Vec2 position;
    Color4 color;
};

// The bars beside (or above and below) the frame, as triangles shaded with what the frame
// shows along its facing edge: the scene's background, its fades and full-screen cards,
// carried out to the display's edge and dimmed, so the bars read as "outside".
class FrameBars {
  public:
    const std::vector<BarVertex>& build(const FrameFit& fit, const DrawList& list);

  private:
    DrawList backdrop_;
    Image edges_;
    std::vector<BarVertex> vertices_;
};

}  // namespace engine
