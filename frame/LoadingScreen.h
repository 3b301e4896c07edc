#pragma once

#include <memory>

#include "engine/media/AssetPacks.h"
#include "engine/scene/Sprite.h"

// Stands between start-up or a room and what follows: a pulsing logo for 3 s, then the
// scene LEVEL names, with an interstitial on the way to anything but the title screen.
class LoadingScreen : public engine::Layer {
  public:
    static std::unique_ptr<engine::Scene> createScene();
    bool init() override;
    void replace();
    bool onTouchBegan(const engine::Touch&) override { return true; }
    void update(float dt) override;

  private:
    void open(std::unique_ptr<engine::Scene> next);
    // The next scene's pictures, loaded while the logo pulses.
    engine::PicturePreload nextPictures;
    static constexpr float kFadeSeconds = 0.5f;
    float sinceStart = 0;

    engine::Sprite* background = nullptr;
    engine::Sprite* logo = nullptr;
    engine::Sprite* name = nullptr;
};
