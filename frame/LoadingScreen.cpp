#include "frame/LoadingScreen.h"

#include "ads/AdRequests.h"
#include "engine/action/Action.h"
#include "engine/core/Director.h"
#include "frame/GameState.h"
#include "frame/Router.h"
#include "frame/WideScreen.h"

using namespace engine;

namespace {

struct Caption {
    const char* picture;
    Vec2 position;
    Vec2 dots[3];
};

// A: the first routing, or ads removed. B: announces the advertisement.
constexpr Caption kCaptionA{"Loading_LoadTxt.png", {475, 100}, {{575, 85}, {605, 85}, {635, 85}}};
constexpr Caption kCaptionB{"Loading_AdLoadTxt.png", {500, 100}, {{645, 85}, {675, 85}, {705, 85}}};

// The dots appear one after another and vanish together, every 0.75 s.
ActionPtr dotBlink(int index) {
    switch (index) {
        case 0:
            return repeatForever(sequence(show(), delay(0.6f), hide(), delay(0.15f)));
        case 1:
            return repeatForever(
                sequence(delay(0.15f), show(), delay(0.45f), hide(), delay(0.15f)));
        default:
            return repeatForever(sequence(delay(0.3f), show(), delay(0.3f), hide(), delay(0.15f)));
    }
}

Sprite* addPicture(Node* parent, float scale, const char* picture, Vec2 position) {
    auto sprite = Sprite::create(picture);
    sprite->setScale(scale);
    sprite->setPosition(position);
    return parent->addChild(std::move(sprite));
}

}  // namespace

std::unique_ptr<Scene> LoadingScreen::createScene() {
    return makeScene<LoadingScreen>();
}

bool LoadingScreen::init() {
    setKeyboardEnabled(true);
    setTouchEnabled(true, true);
    squeezeForWideScreen(*this);
    background = addPicture(this, 1, "Loading_BG.png", {512, 384});
    logo = addPicture(this, 1, "Loading_Logo.png", {512, 500});
    name = addPicture(this, 1, "Loading_Name.png", {512, 225});

    scheduleOnce([this] { replace(); }, 3.0f, "replace");

    name->runAction(repeatForever(sequence(scaleTo(0.5f, 0.9f), scaleTo(0.5f, 0.8f))));
    logo->runAction(repeatForever(sequence(scaleTo(0.5f, 1.3f), scaleTo(0.5f, 1.2f))));

    const Caption& caption = (LEVEL == 0 || REMOVE_AD_FLAG) ? kCaptionA : kCaptionB;
    addPicture(this, 1.3f, caption.picture, caption.position);
    for (int i = 0; i < 3; ++i)
        addPicture(this, 1, "Loading_LoadingDot.png", caption.dots[i])->runAction(dotBlink(i));
    return true;
}

void LoadingScreen::replace() {
    if (LEVEL == 0) {
        LEVEL = 1;
        if (SceneFactory title = routeFor(0)) Director::instance().replaceScene(title(), 0.5f);
        return;
    }
    requestInterstitial();
    // LEVEL 1 and values above 10 have no scene: the loading screen stays.
    if (LEVEL < 2) return;
    if (SceneFactory next = routeFor(LEVEL)) Director::instance().replaceScene(next(), 0.5f);
}
