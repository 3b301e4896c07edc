#pragma once

#include <memory>

#include "engine/media/AssetPacks.h"
#include "engine/scene/Sprite.h"

// Stands between start-up or a room and what follows: a pulsing logo for 3 s, then the
// scene LEVEL names, with an interstitial on the way to anything but the title screen.
class LoadingScreen : public engine::Layer {
  public:
    LoadingScreen() = default;
    // Waiting for the asset pack of the scene of `level` (a browser still loading it): the
    // same look without the advertisement's caption, and the scene as soon as its pack is in.
    explicit LoadingScreen(int level) : waitFor(level) {}
    static std::unique_ptr<engine::Scene> createScene();
    // Replaces the running scene by that of `level`: at once when its asset pack is in (as
    // everywhere but in a browser), else through a waiting loading screen.
    static void openWhenReady(int level, float fade);
    bool init() override;
    void replace();
    bool onTouchBegan(const engine::Touch&) override { return true; }
    void onKeyReleased(int keyCode) override;
    void update(float dt) override;

  private:
    void open(std::unique_ptr<engine::Scene> next);
    void openWaitedFor();
    int waitFor = 0;
    // The next scene's pictures, loaded while the logo pulses.
    engine::PicturePreload nextPictures;
    static constexpr float kFadeSeconds = 0.5f;
    float sinceStart = 0;

    engine::Sprite* background = nullptr;
    engine::Sprite* logo = nullptr;
    engine::Sprite* name = nullptr;
};
