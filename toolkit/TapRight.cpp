/*
 * Applies a tap's result; a null fixedPicture skips only the texture change, not the burst.
 */
#include "toolkit/TapRight.h"

#include "toolkit/SpriteHelper.h"

void setRight(engine::Node* room, const TapFix& fix, engine::Vec2 burstAt, bool burst) {
    if (fix.fixedPicture) fix.object->setTexture(fix.fixedPicture);
    if (burst) SH.PlayParticleComp(room, burstAt, true);
}
