/*
 * Hands both slides to the shared SH effects, filling in the panel's edge and times.
 */
#include "toolkit/PanelSlide.h"

#include "toolkit/SpriteHelper.h"

namespace panel {

void slideIn(engine::Sprite* tool, engine::Vec2 rest, float after) {
    SH.ObjEntryEffect(tool, rest, kEdgeMode, kSlideTime, after, true);
}

void slideOut(engine::Sprite* tool) {
    SH.ObjExitEffect(tool, kEdgeMode, kSlideTime, kExitDelay, true);
}

}  // namespace panel
