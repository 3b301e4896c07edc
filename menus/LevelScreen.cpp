#include "menus/LevelScreen.h"

#include <span>
#include <string>

#include "ads/AdRequests.h"
#include "ads/FacebookAdHelper.h"
#include "engine/action/Action.h"
#include "engine/bridge/Platform.h"
#include "engine/director/Director.h"
#include "engine/media/Audio.h"
#include "frame/LoadingScreen.h"
#include "frame/Router.h"
#include "frame/WideScreen.h"
#include "menus/MenuEffects.h"
#include "state/GameState.h"
#include "toolkit/SpriteHelper.h"

using namespace engine;
using menu::kButtonTap;
using menu::kToolTap;
using menu::playSound;
using menu::pressEffect;

namespace {

// One room button of a page, with the name board that page 1 gives its buttons.
struct LevelRow {
    int level;
    Vec2 button;
    Vec2 board{};
    bool hasBoard = false;
};

constexpr LevelRow kOutdoorLevels[] = {
    {1, {114, 587}, {299, 615}, true},  // turns to page 2
    {2, {905, 612}, {761, 641}, true},  // gym
    {3, {133, 184}, {236, 159}, true},  // garden
    {4, {912, 215}, {740, 155}, true},  // swimming pool
};

constexpr LevelRow kIndoorLevels[] = {
    {5, {505, 620}},  // hall
    {6, {120, 470}},  // bedroom
    {7, {120, 320}},  // bathroom
    {8, {875, 470}},  // kitchen
    {9, {875, 320}},  // laundry
};

// A page other than 1 or 2 has no rows, so the loops that build and test buttons do nothing for
// it.
std::span<const LevelRow> pageRows(int page) {
    if (page == 1) return kOutdoorLevels;
    if (page == 2) return kIndoorLevels;
    return {};
}

// The rooms each page may open; anything else stays on this screen.
bool pageOpens(int page, int level) {
    return (page == 1 && level >= 2 && level <= 4) || (page == 2 && level >= 5 && level <= 9);
}

using Field = Sprite* LevelScreen::*;

struct FieldPlacement {
    Field field;
    const char* picture;
    Vec2 position;
    float scale;
    int z;
    Field parent = nullptr;
};

constexpr Vec2 kCentre{512, 384};
constexpr int kTopZ = 100;
// Neighbouring opacities look the same on screen, which lets them carry state. Any other fade run
// on the home button or the popup panel would change that state too.
constexpr int kHomeReady = 255, kHomePressed = 254;
constexpr int kPopupClosed = 255, kPopupMoving = 253, kPopupOpen = 254;

// Level 4 has a badge until LVLVIDCHK[4] is set, level 5 has none. The level is used as an index
// unchecked, so it must stay within 0 to 24.
bool hasBadge(int level) {
    return level % 2 == 0 && !LVLVIDCHK[level];
}

std::string numbered(const char* prefix, int n) {
    return prefix + std::to_string(n) + ".png";
}

}  // namespace

std::unique_ptr<Scene> LevelScreen::createScene() {
    return makeScene<LevelScreen>();
}

bool LevelScreen::init() {
    setKeyboardEnabled(true);
    setTouchEnabled(true, true);
    // Level buttons ignore touches for the first half second. The home button and the popup do not
    // look at isBusy.
    isBusy = true;
    scheduleOnce([this] { setAllTouch(); }, 0.5f, "setAllTouch");

    squeezeForWideScreen(*this);
    // Must come before the home button is placed, which uses BtnPosI5: with IPhone5 set its x is
    // 70 - 120 = -50, otherwise 70.
    setWideScreenShifts();

    homeButton = SH.GetSprite(this, 1, "UI_Home.png", {70.0f - BtnPosI5, 700}, kTopZ);
    buildPage(LSCENENO);
    buildPopup();
    startAnimations();
    scheduleUpdate();
    return true;
}

void LevelScreen::buildPage(int page) {
    if (page == 1) background = SH.GetSprite(this, 1, "Vemo_LS_BG1.jpg", kCentre);
    if (page == 2) {
        background = SH.GetSprite(this, 1, "Vemo_LS_BG2.jpg", kCentre);
        boy = SH.GetSprite(this, 0.7f, "MS_Boy.png", {575, 175});
        boyEyes = SH.GetSprite(boy, 1, "MS_BoyEb3.png", {151, 362});
        boyEyes->setVisible(false);
    }
    for (const LevelRow& row : pageRows(page)) {
        const int n = row.level;
        Sprite* button = SH.GetSprite(this, 1, numbered("Vemo_LS_LvlBtn", n), row.button);
        levelButtons[n] = button;
        if (row.hasBoard)
            levelBoards[n] = SH.GetSprite(this, 1, numbered("Vemo_LS_LvlBrd", n), row.board);
        // Made for every row, even where it stays hidden, because chooseLevel reads the badge of a
        // room level without a null check.
        videoBadges[n] = SH.GetSprite(button, 1, "UI_VidBtn.png", SH.GetMid(button));
        videoBadges[n]->setVisible(hasBadge(n));
    }
}

void LevelScreen::buildPopup() {
    static constexpr FieldPlacement kPopup[] = {
        {&LevelScreen::popupShade, "RVA_Pop_Bg.png", kCentre, 1, kTopZ},
        {&LevelScreen::popupPanel, "RVA_Pop_Popup.png", kCentre, 0, kTopZ},
        {&LevelScreen::popupText,
         "RVA_Pop_TextL.png",
         {250, 240},
         1,
         kTopZ,
         &LevelScreen::popupPanel},
        {&LevelScreen::watchButton,
         "RVA_Pop_Watch.png",
         {357, 70},
         1,
         kTopZ,
         &LevelScreen::popupPanel},
        {&LevelScreen::cancelButton,
         "RVA_Pop_Cancle.png",
         {148, 70},
         1,
         kTopZ,
         &LevelScreen::popupPanel},
    };
    for (const FieldPlacement& p : kPopup) {
        Node* parent = p.parent ? static_cast<Node*>(this->*p.parent) : this;
        this->*p.field = SH.GetSprite(parent, p.scale, p.picture, p.position, p.z);
    }
    popupShade->setOpacity(0);
}

void LevelScreen::startAnimations() {
    // Only page 1 fills this array; on page 2 every entry is null.
    for (Sprite* board : levelBoards)
        if (board) board->runAction(menu::breathe(1.1f, 1.0f, menu::restDelay()));
    if (LSCENENO != 2) return;
    for (const LevelRow& row : kIndoorLevels)
        levelButtons[row.level]->runAction(menu::breathe(0.9f, 1.0f, menu::restDelay()));
    boy->runAction(menu::breathe(0.6f, 0.7f, menu::restDelay()));
    boyEyes->runAction(menu::blink());
}

void LevelScreen::setAllTouch() {
    isBusy = false;
}

void LevelScreen::replace() {
    if (!pageOpens(LSCENENO, LEVEL)) return;
    LoadingScreen::openWhenReady(LEVEL, 0.5f);
}

bool LevelScreen::onTouchBegan(const Touch& touch) {
    // The popup's buttons are children of the panel, so they are tested with q in the panel's
    // space; the home button and levels use p in the layer's.
    const Vec2 p = convertToNodeSpace(touch.location);
    const Vec2 q = popupPanel->convertToNodeSpace(touch.location);
    const int popup = popupPanel->getOpacity();
    if (popup == kPopupOpen && watchButton->getBoundingBox().containsPoint(q)) {
        watchVideo();
    } else if (popup == kPopupOpen && cancelButton->getBoundingBox().containsPoint(q)) {
        playSound(kToolTap);
        pressEffect(cancelButton);
        closePopup();
    } else if (popup != kPopupClosed) {
        // The popup covers the page while it is open or moving.
    } else if (homeButton->getBoundingBox().containsPoint(p) &&
               homeButton->getOpacity() == kHomeReady) {
        goHome();
    } else {
        touchLevels(p);
    }
    return true;
}

// A touch on the name board counts as one on its button. Rows are tested in table order and the
// first hit wins.
void LevelScreen::touchLevels(Vec2 p) {
    for (const LevelRow& row : pageRows(LSCENENO)) {
        const Sprite* button = levelButtons[row.level];
        const Sprite* board = row.hasBoard ? levelBoards[row.level] : nullptr;
        if (!button) continue;  // a page other than the one built
        const bool hit = button->getBoundingBox().containsPoint(p) ||
                         (board && board->getBoundingBox().containsPoint(p));
        if (hit && !isBusy) {
            chooseLevel(row.level);
            return;
        }
    }
}

// Ends in one of three ways: the page switch, the popup or a kept grant, or the room. isBusy is
// released only in the second; in the others it stays set, so no other level can be picked while
// the scene change is pending.
void LevelScreen::chooseLevel(int n) {
    isBusy = true;
    playSound(kToolTap);
    LEVEL = n;
    if (n == 1) {
        // Set before createScene, whose init reads it to decide which page to build.
        LSCENENO = 2;
        SH.PlayParticleComp(this, levelButtons[1]->getPosition(), false);
        Director::instance().replaceScene(createScene(), 0.5f);
        return;
    }
    if (videoBadges[n]->isVisible()) {
        // Stored before a grant can be applied, since applyGrant finds the badge through it.
        chosenLevel = n;
        if (keptGrant) {
            // The video was already watched: this level opens without asking again.
            keptGrant = false;
            // The next update sees the flag and lets applyGrant remove the badge.
            ISREWARDLOADED = true;
        } else {
            openPopup();
        }
        scheduleOnce([this] { setAllTouch(); }, 0.5f, "setAllTouch");
        return;
    }
    SH.PlayParticleComp(this, levelButtons[n]->getPosition(), false);
    scheduleOnce([this] { replace(); }, 0.5f, "replace");
}

// Only asks for the video and closes the popup. The reward comes in later through update, while
// chosenLevel still holds the level it is for.
void LevelScreen::watchVideo() {
    playSound(kToolTap);
    requestRewardedVideo();
    pressEffect(watchButton);
    closePopup();
}

// While the panel grows its opacity is 253 and touches do nothing. The zero-length fade at the end
// of the sequence sets 254, and from then on the two buttons respond.
void LevelScreen::openPopup() {
    popupPanel->setOpacity(kPopupMoving);
    popupPanel->runAction(sequence(easeBackOut(scaleTo(0.5f, 1)), fadeTo(0, kPopupOpen)));
    popupShade->runAction(fadeIn(0.5f));
}

void LevelScreen::closePopup() {
    popupPanel->setOpacity(kPopupMoving);
    popupShade->runAction(fadeOut(0.5f));
    // Runs after the shrinking, so the page takes touches again only once the panel is gone.
    popupPanel->runAction(sequence(easeBackIn(scaleTo(0.5f, 0)), fadeIn(0)));
}

void LevelScreen::goHome() {
    playSound(kButtonTap);
    pressEffect(homeButton);
    homeButton->setOpacity(kHomePressed);
    openRoute(kTitleRoute, 1.0f);
}

void LevelScreen::onKeyReleased(int keyCode) {
    if (keyCode != kKeyBack) return;
    AudioEngine::instance().stopAllEffects();
    LSCENENO = 1;
    openRoute(kTitleRoute, 0.5f);
}

void LevelScreen::update(float) {
    if (LSCENENO != 1 && LSCENENO != 2) return;
    // A reward can come from this poll or from ISREWARDLOADED being set elsewhere; both end in the
    // same flag.
    if (FacebookAdHelper::GetReward()) ISREWARDLOADED = true;
    if (ISREWARDLOADED) applyGrant();
}

// Clears the flag first, so that one grant is applied once. With chosenLevel still 0 there is no
// badge, and the grant is kept; touching level 4 afterwards sets chosenLevel to 4 and raises the
// flag, and the next update unlocks level 4.
void LevelScreen::applyGrant() {
    ISREWARDLOADED = false;
    Sprite* badge = chosenLevel > 0 && chosenLevel < 10 ? videoBadges[chosenLevel] : nullptr;
    if (!badge) {
        keptGrant = true;
        return;
    }
    runAction(sequence(delay(0.5f), callFunc([] {
                           Platform::instance().messageBox("Congratulations",
                                                           "You Have Unlocked New Level!");
                       })));
    badge->setVisible(false);
    // Outlives this screen: hasBadge reads it when the page is next built.
    LVLVIDCHK[chosenLevel] = true;
}
