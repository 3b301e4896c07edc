#pragma once

#include <memory>

#include "engine/scene/Sprite.h"
#include "menus/ParentGate.h"

// The title screen: breathing children, a hopping play button that opens the level
// selection, a sound switch, the store and privacy links behind the grown-ups' gate, and the
// quit prompt on Back.
//
// Opacity marks state: play button 255 = can be pressed, 254 = pressed; title plate
// 255 = can be tapped, 250 = its tap animation runs; prompt shade 0 = hidden,
// 255 = shown, anything between = opening or closing.
class MainScreen : public engine::Layer {
  public:
    static std::unique_ptr<engine::Scene> createScene();
    bool init() override;
    bool onTouchBegan(const engine::Touch& touch) override;
    void onKeyReleased(int keyCode) override;
    const ParentGate& parentGate() const { return gate; }

  private:
    void buildLayout();
    void startAnimations();
    void touchPrompt(engine::Vec2 screenPoint);
    void touchTitleScreen(engine::Vec2 p);
    void pressPlay();
    void tapTitle();
    void switchSound();
    void openPrompt();
    void closePrompt();
    // A link out goes through the gate: only a grown-up's answer opens `url`.
    void askBeforeOpening(engine::Sprite* button, const char* url);

    engine::Sprite* background = nullptr;
    engine::Sprite* water = nullptr;
    engine::Sprite* carpet = nullptr;
    engine::Sprite* girl = nullptr;
    engine::Sprite* girlEyes = nullptr;
    engine::Sprite* boy = nullptr;
    engine::Sprite* boyEyes = nullptr;
    engine::Sprite* playButton = nullptr;
    engine::Sprite* soundButton = nullptr;
    engine::Sprite* rateButton = nullptr;
    engine::Sprite* shareButton = nullptr;
    engine::Sprite* moreAppsButton = nullptr;
    engine::Sprite* privacyButton = nullptr;
    engine::Sprite* title = nullptr;
    engine::Sprite* titleText = nullptr;
    engine::Sprite* promptShade = nullptr;
    engine::Sprite* promptPanel = nullptr;
    engine::Sprite* promptText = nullptr;
    engine::Sprite* promptYes = nullptr;
    engine::Sprite* promptNo = nullptr;
    ParentGate gate;
};
