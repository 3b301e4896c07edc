/*
 * Builds each slide as one action sequence with the sound as a step, so it plays when the movement
 * starts and not when the function is called. slideIn counts its distance from where the tool
 * stands, so the tool must be waiting at its place; slideOut first returns to the rest point and
 * counts from there.
 */
#include "toolkit/LeftSlide.h"

#include <vector>

#include "engine/action/Action.h"
#include "engine/media/Audio.h"

using namespace engine;

namespace left_slide {

namespace {

// Only the pointer is captured, so the name must outlive the action, as a literal does.
ActionPtr sound(const char* name) {
    return callFunc([name] { AudioEngine::instance().playEffect(name); });
}

}  // namespace

void slideIn(Sprite* tool, float after) {
    tool->runAction(sequence(delay(after), sound("EntrySFX.mp3"),
                             easeBackOut(moveBy(kSlideTime, {kSlideDistance, 0}))));
}

void slideOut(Sprite* tool, Vec2 rest) {
    tool->runAction(sequence(moveTo(kHomeTime, rest), sound("ExitSFX.mp3"),
                             easeBackIn(moveBy(kSlideTime, {-kSlideDistance, 0}))));
}

void slideInTo(Sprite* tool, Vec2 rest, float after) {
    std::vector<ActionPtr> steps;
    if (after > 0) steps.push_back(delay(after));
    steps.push_back(sound("EntrySFX.mp3"));
    steps.push_back(easeBackOut(moveTo(kSlideTime, rest)));
    tool->runAction(sequenceOf(std::move(steps)));
}

void slideOutTo(Sprite* tool, Vec2 out) {
    tool->runAction(sequence(sound("ExitSFX.mp3"), easeBackIn(moveTo(kSlideTime, out))));
}

}  // namespace left_slide
