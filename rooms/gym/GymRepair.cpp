// The treadmill close-up: a tap opens it, the glue tube closes both tears, the paint brush
// rubs both glued patches away, and closing it completes the level.

#include "engine/action/Action.h"
#include "engine/media/Audio.h"
#include "rooms/gym/Gym.h"
#include "toolkit/PanelSlide.h"
#include "toolkit/SpriteHelper.h"

using namespace engine;

namespace {

// Positions inside closeUpTreadmill, the parent of tears and patches. The tap positions below mark
// the same tears for tapTarget: (145, 175) shifted by (314, 149) is (459, 324), and (290, 115)
// shifted by (314, 153) is (604, 268). Moving a tear means moving both.
constexpr Vec2 kCloseUpTearsAt[] = {{145, 175}, {290, 115}};
// Where tapTarget marks tear 1 and tear 2 in the opened close-up.
constexpr Vec2 kTearTapAt[] = {{459, 324}, {604, 268}};
constexpr Vec2 kTrayAt{1070, 384};
constexpr int kToolZ = 5;
constexpr float kSlide = 0.5f;
// Shorter than the 1.5 seconds after which applyGlue hides the tear, so the patch is fully opaque
// before the tear under it goes.
constexpr float kGlueSpread = 1.25f;

void playZoom() {
    AudioEngine::instance().playEffect("ZoomSFX.mp3");
}

}  // namespace

void Gym::buildCloseUp() {
    const Vec2 centre = background->getPosition();
    backdrop = SH.GetSprite(this, 1, "RVA_Pop_Bg.png", centre);
    backdrop->setOpacity(0);
    popup = SH.GetSprite(this, 1, "Gym_Popup.png", centre);
    popup->setScale(0);
    closeUpTreadmill = SH.GetSprite(popup, 1, "Gym_TreadMill.png", SH.GetMid(popup));
    for (size_t k = 0; k < closeUpTears.size(); ++k)
        closeUpTears[k] = SH.GetSprite(closeUpTreadmill, 1, "Gym_Cut1.png", kCloseUpTearsAt[k]);
    for (size_t k = 0; k < patches.size(); ++k) {
        patches[k] = SH.GetSprite(closeUpTreadmill, 1, "Gym_Cut2.png", kCloseUpTearsAt[k]);
        patches[k]->setOpacity(0);
    }
    toolTray = SH.GetSprite(this, 1, "Gym_ToolPanel.png", kParking);
    addItem(GlueTube, {"Gym_GlueP.png", kParking, 1, kToolZ});
    addItem(PaintBrush, {"Gym_PaintBrush.png", kParking, 1, kToolZ});
}

void Gym::openCloseUp(int) {
    taskDone[TapTreadmill] = true;
    taskCounter = 1;
    backdrop->runAction(fadeIn(1));
    popup->runAction(
        sequence(delay(0.5f), spawn(callFunc(playZoom), easeBackOut(scaleTo(0.5f, 1)))));
    SH.ObjEntryEffect(toolTray, kTrayAt, panel::kEdgeMode, kSlide, 1, false);
    panel::slideIn(&item(GlueTube), kTrayAt);
    scheduleRearm(2);
    tapTarget->setPosition(kTearTapAt[0]);
}

// The tube touching the tear finishes its pass at once: no rubbing is needed.
void Gym::runGlue(int) {
    Sprite* tube = &item(GlueTube);
    tube->runAction(sequence(moveTo(kSlide, tapTarget->getPosition()),
                             callFunc([this] { applyGlue(taskCounter); }), moveBy(0.75f, {75, 90}),
                             moveBy(0.75f, {0, -135}), moveTo(kSlide, toolTray->getPosition()),
                             callFunc([this] { glueDone(); })));
}

void Gym::applyGlue(int tear) {
    if (tear < 1 || tear > 2) return;
    const auto k = static_cast<size_t>(tear - 1);
    patches[k]->runAction(fadeIn(kGlueSpread));
    beltTears[k]->runAction(fadeOut(kGlueSpread));
    closeUpTears[k]->runAction(sequence(delay(1.5f), hide()));
}

void Gym::glueDone() {
    Sprite* tube = &item(GlueTube);
    tube->setTexture("Gym_GlueP.png");
    SH.PlayParticleComp(this, tapTarget->getPosition(), true);
    if (taskCounter == 2) {
        tapTarget->setPosition(kTearTapAt[0]);
        taskCounter = 1;
        panel::slideOut(tube);
        panel::slideIn(&item(PaintBrush), kTrayAt);
        scheduleRearm(2);
        return;
    }
    // The same tube now glues the second tear.
    tapTarget->setPosition(kTearTapAt[1]);
    taskDone[GlueTears] = false;
    toolPicked[GlueTears] = false;
    taskCounter = 2;
    scheduleRearm(1);
}

void Gym::applyPaintMove(int, Vec2 p) {
    placeToolAndProbe(PaintPatches, p);
    if (taskCounter < 1 || taskCounter > 2) return;
    Sprite* patch = patches[static_cast<size_t>(taskCounter - 1)];
    if (!probeTouches(tapTarget) || !patch->isVisible()) return;
    if (!rub(patch, row(PaintPatches).sound, kPanelPaint, tapTarget->getPosition())) return;
    taskDone[PaintPatches] = true;
    item(PaintBrush).runAction(sequence(moveTo(kSlide, toolTray->getPosition()), callFunc([this] {
                                            paintDone();
                                        })));
}

void Gym::paintDone() {
    if (taskCounter != 2) {
        tapTarget->setPosition(kTearTapAt[1]);
        taskDone[PaintPatches] = false;
        toolPicked[PaintPatches] = false;
        taskCounter = 2;
        scheduleRearm(0.5f);
        return;
    }
    SH.ObjExitEffect(toolTray, panel::kEdgeMode, kSlide, 0.5f, false);
    panel::slideOut(&item(PaintBrush));
    backdrop->runAction(fadeOut(1));
    popup->runAction(sequence(spawn(callFunc(playZoom), easeBackIn(scaleTo(0.5f, 0))),
                              callFunc([this] { runLevelComplete(); })));
}
