#include "menus/MainScreen.h"

#include <iterator>

#include "ads/AdRequests.h"
#include "engine/action/Action.h"
#include "engine/bridge/Platform.h"
#include "engine/director/Director.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/media/Audio.h"
#include "frame/Router.h"
#include "frame/WideScreen.h"
#include "menus/MenuEffects.h"
#include "state/GameState.h"
#include "toolkit/SpriteHelper.h"

using namespace engine;
using menu::kButtonTap;
using menu::playSound;
using menu::pressEffect;

namespace {

using Field = Sprite* MainScreen::*;

// One row per sprite, in creation order; a row without parent goes on the layer.
struct FieldPlacement {
    // A pointer to member lets one table fill any sprite of the screen; the parent is given the
    // same way and is looked up only when its row is placed.
    Field field;
    const char* picture;
    Vec2 position;
    float scale = 1;
    Field parent = nullptr;
};

constexpr int kPlayReady = 255, kPlayPressed = 254;
constexpr int kTitleReady = 255, kTitleBusy = 250;
constexpr int kPromptHidden = 0, kPromptShown = 255;
constexpr int kPromptZ = 10;
constexpr int kGateZ = 20;
constexpr int kParticleZ = 100;

constexpr const char* kSoundOn = "MS_SoundOn.png";
constexpr const char* kSoundOff = "MS_SoundOff.png";
constexpr float kMusicVolume = 0.2f;

// { -3°, 0°, +3°, 0° } or the mirror of it, one rotate-to per step.
ActionPtr wobble(float firstTilt, float step) {
    // The angles are absolute and each round ends upright, so the loop repeats without a jump:
    // wobble(-3, 0.5f) turns to -3, 0, 3 and 0 in 2 s.
    return repeatForever(sequence(rotateTo(step, firstTilt), rotateTo(step, 0),
                                  rotateTo(step, -firstTilt), rotateTo(step, 0)));
}

}  // namespace

std::unique_ptr<Scene> MainScreen::createScene() {
    return makeScene<MainScreen>();
}

bool MainScreen::init() {
    setTouchEnabled(true, true);
    setKeyboardEnabled(true);
    if (IPhone5) setScaleX(kWideSqueeze);
    buildLayout();
    startAnimations();
    // The layout creates the button with the sound-on picture whatever the setting is, so the
    // picture is matched to MUSIC afterwards.
    soundButton->setTexture(MUSIC == 1 ? kSoundOn : kSoundOff);
    return true;
}

void MainScreen::buildLayout() {
    static constexpr FieldPlacement kScenery[] = {
        {&MainScreen::water, "MS_Water.png", {337, 131}},
        {&MainScreen::girl, "MS_Girl.png", {114, 366}},
        {&MainScreen::girlEyes, "MS_Girl-Eb.png", {139, 514}},
        {&MainScreen::carpet, "MS_Carpet.png", {896, 177}},
        {&MainScreen::boy, "MS_Boy.png", {891, 407}},
        {&MainScreen::boyEyes, "MS_BoyEb3.png", {882, 511}},
        {&MainScreen::playButton, "MS_Play.png", {545, 412}},
        {&MainScreen::moreAppsButton, "MS_MoreApp.png", {358, 279}, 0},
        {&MainScreen::soundButton, kSoundOn, {466, 279}},
        {&MainScreen::shareButton, "MS_Share.png", {705, 279}, 0},
        {&MainScreen::rateButton, "MS_RateUs.png", {597, 279}},
        {&MainScreen::privacyButton, "MS_Privacy.png", {0, 690}},
        {&MainScreen::title, "MS_Title1.png", {505, 625}},
        {&MainScreen::titleText, "MS_Title2.png", {266, 14}, 1, &MainScreen::title},
    };
    static constexpr FieldPlacement kPrompt[] = {
        {&MainScreen::promptText, "QPop_Text.png", {250, 240}, 1, &MainScreen::promptPanel},
        {&MainScreen::promptNo, "QPop_No.png", {360, 75}, 1, &MainScreen::promptPanel},
        {&MainScreen::promptYes, "QPop_Yes.png", {145, 75}, 1, &MainScreen::promptPanel},
    };
    auto place = [this](const FieldPlacement& p) {
        Node* parent = p.parent ? static_cast<Node*>(this->*p.parent) : this;
        this->*p.field = SH.GetSprite(parent, p.scale, p.picture, p.position);
    };

    const Size visible = Director::instance().getVisibleSize();
    auto bg = Sprite::create("MS_Bg.png");
    bg->setPosition(visible.width / 2, visible.height / 2);
    background = addChild(std::move(bg));

    for (const FieldPlacement& p : kScenery) place(p);
    playSound("MS_Title.mp3");

    const Vec2 centre = background->getPosition();
    promptShade = SH.GetSprite(this, 1, "QPop_BG.png", centre, kPromptZ);
    promptShade->setOpacity(kPromptHidden);
    promptPanel = SH.GetSprite(this, 0, "QPop_Back.png", centre, kPromptZ);
    for (const FieldPlacement& p : kPrompt) place(p);
    gate.build(this, centre, kGateZ);
}

void MainScreen::startAnimations() {
    for (Sprite* eyes : {girlEyes, boyEyes}) {
        // blink() waits 2.5 s before its first show, so without this the children would start with
        // closed eyes.
        eyes->setVisible(false);
        eyes->runAction(menu::blink());
    }

    // A child and its eyelids share one rest, so the eyelids stay on the eyes.
    const float d1 = menu::restDelay();
    const float d2 = menu::restDelay();
    for (Sprite* s : {boy, boyEyes}) s->runAction(menu::breathe(0.95f, 1.0f, d1));
    for (Sprite* s : {girl, girlEyes}) s->runAction(menu::breathe(0.95f, 1.0f, d2));

    title->runAction(repeatForever(
        sequence(rotateXTo(0.5f, -5), rotateXTo(0.5f, 0), rotateXTo(0.5f, 5), rotateXTo(0.5f, 0))));

    const Vec2 home = playButton->getPosition();
    // The entrance takes 1.2 s: a wait of 0.5 s, then two full turns in 0.7 s. Each round after it
    // takes 4 s: three hops in 3 s with the squashing alongside, then 1 s of rest. The jump ends
    // at the absolute point `home`, so the button does not drift over the rounds, which would take
    // more than twelve years to run out.
    playButton->runAction(
        sequence(delay(0.5f), spawn(scaleTo(0.7f, 1.0f), rotateBy(0.7f, 720)),
                 repeat(sequence(spawn(jumpTo(3, home, 10, 3),
                                       sequence(scaleTo(1, 0.95f, 1.05f), scaleTo(1, 1.05f, 0.95f),
                                                scaleTo(1, 1, 1))),
                                 delay(1)),
                        100000000)));

    moreAppsButton->runAction(wobble(-3, 0.5f));
    soundButton->runAction(wobble(-3, 0.3f));
    shareButton->runAction(wobble(3, 0.5f));
    rateButton->runAction(wobble(3, 0.5f));
    privacyButton->runAction(wobble(3, 0.5f));
}

bool MainScreen::onTouchBegan(const Touch& touch) {
    // While the gate or the prompt is up (or moving) nothing behind it reacts.
    if (gate.isUp()) {
        gate.onTouch(touch.location);
        return true;
    }
    if (promptShade->getOpacity() != kPromptHidden) {
        if (promptShade->getOpacity() == kPromptShown) touchPrompt(touch.location);
        return true;
    }
    touchTitleScreen(convertToNodeSpace(touch.location));
    return true;
}

void MainScreen::touchPrompt(Vec2 screenPoint) {
    const Vec2 q = promptPanel->convertToNodeSpace(screenPoint);
    if (promptYes->getBoundingBox().containsPoint(q)) {
        playSound(kButtonTap);
        pressEffect(promptYes);
        Platform::instance().endApplication();
    } else if (promptNo->getBoundingBox().containsPoint(q)) {
        playSound(kButtonTap);
        pressEffect(promptNo);
        closePrompt();
    }
}

void MainScreen::touchTitleScreen(Vec2 p) {
    auto hit = [p](const Sprite* s) { return s->getBoundingBox().containsPoint(p); };
    auto openPage = [this](Sprite* button, const char* url) { askBeforeOpening(button, url); };

    // A pressed play button falls through to the buttons below; none lies under it.
    if (hit(playButton) && playButton->getOpacity() == kPlayReady) {
        pressPlay();
    } else if (hit(rateButton)) {
        openPage(rateButton, TIDYUP_STORE_URL);
    } else if (hit(shareButton)) {
        openPage(shareButton, TIDYUP_STORE_URL);
    } else if (hit(privacyButton)) {
        openPage(privacyButton, TIDYUP_PRIVACY_URL);
    } else if (hit(title) && title->getOpacity() == kTitleReady) {
        tapTitle();
    } else if (hit(moreAppsButton)) {
        openPage(moreAppsButton, TIDYUP_DEVELOPER_URL);
    } else if (hit(soundButton)) {
        switchSound();
    }
}

void MainScreen::askBeforeOpening(Sprite* button, const char* url) {
    playSound(kButtonTap);
    pressEffect(button);
    gate.open(url);
}

void MainScreen::pressPlay() {
    playSound(kButtonTap);
    pressEffect(playButton);
    playButton->setOpacity(kPlayPressed);
    SH.PlayParticleComp(this, playButton->getPosition(), false);
    playSound("PSnd1.mp3");
    scheduleOnce(
        [] {
            LSCENENO = 1;
            openRoute(kLevelSelectionRoute, 1.0f);
        },
        0.5f, "openLevels");
}

void MainScreen::tapTitle() {
    playSound(kButtonTap);
    playSound("MS_Title1.mp3");
    // The title stays busy for 2.5 s: four turns and one delay of 0.5 s each.
    title->setOpacity(kTitleBusy);
    auto burst = ParticleSystem::create("CompToolPar.plist");
    burst->setPosition(title->getPosition());
    addChild(std::move(burst), kParticleZ);
    // The closing fade-in gives the plate back its ready opacity.
    title->runAction(sequence(rotateXTo(0.5f, 5), rotateXTo(0.5f, 0), delay(0.5f),
                              rotateXTo(0.5f, -5), rotateXTo(0.5f, 0), fadeIn(0)));
}

void MainScreen::switchSound() {
    pressEffect(soundButton);
    AudioEngine& audio = AudioEngine::instance();
    if (MUSIC == 1) {
        MUSIC = 0;
        soundButton->setTexture(kSoundOff);
        audio.setBackgroundMusicVolume(0);
        audio.setEffectsVolume(0);
    } else {
        MUSIC = 1;
        soundButton->setTexture(kSoundOn);
        audio.setBackgroundMusicVolume(kMusicVolume);
        audio.setEffectsVolume(1.0f);
    }
    // Played after the volumes are set, so the tap is silent when the sound goes off and heard
    // when it comes on.
    playSound(kButtonTap);
}

void MainScreen::onKeyReleased(int keyCode) {
    if (keyCode != kKeyBack) return;
    if (gate.isUp()) return gate.onBack();
    if (promptShade->getOpacity() != kPromptHidden) return;
    openPrompt();
}

void MainScreen::openPrompt() {
    requestInterstitial();
    menu::openPopup(promptShade, promptPanel);
}

void MainScreen::closePrompt() {
    menu::closePopup(promptShade, promptPanel);
}
