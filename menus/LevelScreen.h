#pragma once

#include <memory>

#include "engine/scene/Sprite.h"

// The level selection, page LSCENENO: 1 outdoors (page switch, gym, garden, pool), 2
// indoors (hall, bedroom, bathroom, kitchen, laundry). Levels 2, 4, 6 and 8 wear a video
// badge until a rewarded video opens them for the rest of the process.
//
// Opacity marks state: home button 255 = can be pressed, 254 = pressed; popup panel
// 255 = closed, 253 = opening or closing, 254 = open; popup shade 0 hidden, 255 shown.
class LevelScreen : public engine::Layer {
  public:
    static std::unique_ptr<engine::Scene> createScene();
    bool init() override;
    void update(float dt) override;
    bool onTouchBegan(const engine::Touch& touch) override;
    void onKeyReleased(int keyCode) override;

    void setAllTouch();
    void replace();

  private:
    void buildPage(int page);
    void buildPopup();
    void startAnimations();
    void touchLevels(engine::Vec2 p);
    void chooseLevel(int n);
    void watchVideo();
    void openPopup();
    void closePopup();
    void goHome();
    void applyGrant();

    bool isBusy = true;
    int chosenLevel = 0;
    // A grant that came while no popup had been opened on this visit; it opens the next
    // level whose popup would open.
    bool keptGrant = false;

    engine::Sprite* background = nullptr;
    engine::Sprite* homeButton = nullptr;
    engine::Sprite* levelButtons[10] = {};  // by level number 1 to 9
    engine::Sprite* levelBoards[5] = {};    // by level number 1 to 4
    engine::Sprite* videoBadges[10] = {};   // by level number 1 to 9
    engine::Sprite* boy = nullptr;
    engine::Sprite* boyEyes = nullptr;
    engine::Sprite* popupShade = nullptr;
    engine::Sprite* popupPanel = nullptr;
    engine::Sprite* popupText = nullptr;
    engine::Sprite* watchButton = nullptr;
    engine::Sprite* cancelButton = nullptr;
};
