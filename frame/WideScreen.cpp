#include "frame/WideScreen.h"

#include "engine/director/Director.h"
#include "state/GameState.h"

void squeezeForWideScreen(engine::Node& layer) {
    if (!IPhone5) return;
    const engine::Size visible = engine::Director::instance().getVisibleSize();
    if (visible.width > visible.height)
        layer.setScaleX(kWideSqueeze);
    else
        layer.setScaleY(kWideSqueeze);
}

void setWideScreenShifts() {
    BtnPosI5 = ToolPosI5 = IPhone5 ? kWideEdgeShift : 0;
}
