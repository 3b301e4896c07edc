#pragma once

#include "engine/action/Action.h"
#include "engine/core/Random.h"
#include "engine/media/Audio.h"
#include "engine/scene/Node.h"

// What both menu screens do the same way.
namespace menu {

inline constexpr const char* kButtonTap = "ButtonTapSFX.mp3";
inline constexpr const char* kToolTap = "ToolTapSFX.mp3";

inline void playSound(const char* file) {
    engine::AudioEngine::instance().playEffect(file);
}

// A tapped button dips and comes back.
inline void pressEffect(engine::Node* button) {
    using namespace engine;
    button->runAction(sequence(scaleTo(0.1f, 0.9f), scaleTo(0.1f, 1.0f)));
}

// A popup of the title (the quit prompt, the grown-ups' gate) in kPopupTime: its shade fades
// in and its panel springs up from nothing with the zoom sound; closing, the other way.
inline constexpr float kPopupTime = 0.5f;
inline void openPopup(engine::Node* shade, engine::Node* panel) {
    using namespace engine;
    shade->runAction(fadeIn(kPopupTime));
    panel->runAction(
        spawn(callFunc([] { playSound("ZoomSFX.mp3"); }), easeBackOut(scaleTo(kPopupTime, 1))));
}
inline void closePopup(engine::Node* shade, engine::Node* panel) {
    using namespace engine;
    shade->runAction(fadeOut(kPopupTime));
    panel->runAction(
        spawn(callFunc([] { playSound("ZoomSFX.mp3"); }), easeBackIn(scaleTo(kPopupTime, 0))));
}

// Eyelids closed for a quarter second every 2.75 s.
inline engine::ActionPtr blink() {
    using namespace engine;
    return repeatForever(sequence(delay(2.5f), show(), delay(0.25f), hide()));
}

// Shrink to `low` and grow back to `high` in a second each, then rest for `rest`.
inline engine::ActionPtr breathe(float low, float high, float rest) {
    using namespace engine;
    return repeatForever(sequence(scaleTo(1, low), scaleTo(1, high), delay(rest)));
}

// A restful delay of its own for each breathing sprite, so they drift out of step.
inline float restDelay() {
    return engine::Random::real(0.5f, 1.0f);
}

}  // namespace menu
