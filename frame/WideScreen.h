#pragma once

#include "engine/scene/Node.h"

// With IPhone5 set, a screen's layer is squeezed by 0.8 along the longer side of the view
// (x in landscape), which brings layer x from -128 to 1152 on screen.
inline constexpr float kWideSqueeze = 0.8f;
// The edge shift of buttons and tools that goes with the squeeze.
inline constexpr int kWideEdgeShift = 120;

void squeezeForWideScreen(engine::Node& layer);
// BtnPosI5 and ToolPosI5 for the screens that shift their edges.
void setWideScreenShifts();
