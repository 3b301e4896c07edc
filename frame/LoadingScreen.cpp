#include "frame/LoadingScreen.h"

#include <iterator>

#include "ads/AdRequests.h"
#include "engine/action/Action.h"
#include "engine/director/Director.h"
#include "frame/Router.h"
#include "frame/WideScreen.h"
#include "state/GameState.h"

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

// What each LEVEL opens: the scene whose first pictures are loaded ahead (by its layer
// class, as the asset build lists them) and the asset pack that brings them.
struct Ahead {
    const char* scene;
    const char* pack;
};
constexpr Ahead kAheadOfLevel[] = {{"MainScreen", "start"},
                                   {"", "start"},
                                   {"Gym", "gym"},
                                   {"Garden", "garden"},
                                   {"Swimming", "swimming"},
                                   {"HallView", "hall"},
                                   {"BedroomView", "bedroom"},
                                   {"BathRoom", "bathroom"},
                                   {"Kitchen", "kitchen"},
                                   {"WashingMachineView", "laundry"},
                                   {"LevelScreen", "start"}};

const Ahead& aheadRow(int level) {
    const int n = static_cast<int>(std::size(kAheadOfLevel));
    return kAheadOfLevel[level >= 0 && level < n ? level : 1];
}

PicturePreload aheadOf(int level) {
    const Ahead& a = aheadRow(level);
    return PicturePreload(a.scene, a.pack);
}

// How often a waiting screen looks whether the pack is in.
constexpr float kPackPoll = 0.25f;
// The level selection, where a waiting screen goes back to.
constexpr int kLevelSelection = 10;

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

void LoadingScreen::openWhenReady(int level, float fade) {
    const SceneFactory next = routeFor(level);
    if (!next) return;
    if (AssetPacks::ready(aheadRow(level).pack))
        Director::instance().replaceScene(next(), fade);
    else
        Director::instance().replaceScene(makeScene<LoadingScreen>(level), fade);
}

bool LoadingScreen::init() {
    setKeyboardEnabled(true);
    setTouchEnabled(true, true);
    squeezeForWideScreen(*this);
    background = addPicture(this, 1, "Loading_BG.png", {512, 384});
    logo = addPicture(this, 1, "Loading_Logo.png", {512, 500});
    name = addPicture(this, 1, "Loading_Name.png", {512, 225});

    scheduleOnce([this] { replace(); }, waitFor ? kPackPoll : 3.0f, "replace");
    nextPictures = aheadOf(waitFor ? waitFor : LEVEL);
    scheduleUpdate();

    name->runAction(repeatForever(sequence(scaleTo(0.5f, 0.9f), scaleTo(0.5f, 0.8f))));
    logo->runAction(repeatForever(sequence(scaleTo(0.5f, 1.3f), scaleTo(0.5f, 1.2f))));

    const Caption& caption = (LEVEL == 0 || REMOVE_AD_FLAG || waitFor) ? kCaptionA : kCaptionB;
    addPicture(this, 1.3f, caption.picture, caption.position);
    for (int i = 0; i < 3; ++i)
        addPicture(this, 1, "Loading_LoadingDot.png", caption.dots[i])->runAction(dotBlink(i));
    return true;
}

void LoadingScreen::update(float dt) {
    // The scene that left is released halfway through the fade: loading starts once it is
    // gone, so that the two never take memory at once.
    sinceStart += dt;
    if (sinceStart < kFadeSeconds) return;
    if (!nextPictures.step()) unscheduleUpdate();
}

void LoadingScreen::replace() {
    // A browser still fetching the room's pack: the dots go on until it is there.
    if (!nextPictures.ready()) {
        scheduleOnce([this] { replace(); }, kPackPoll, "replace");
        return;
    }
    nextPictures.finish();
    if (waitFor) return openWaitedFor();
    if (LEVEL == 0) {
        LEVEL = 1;
        if (SceneFactory title = routeFor(kTitleRoute)) open(title());
        return;
    }
    requestInterstitial();
    // LEVEL 1 and values above 10 have no scene: the loading screen stays.
    if (LEVEL < 2) return;
    if (SceneFactory next = routeFor(LEVEL)) open(next());
}

// A waiting screen opens its scene as the level selection would have, with no advertisement.
void LoadingScreen::openWaitedFor() {
    if (SceneFactory next = routeFor(waitFor)) open(next());
}

// Waiting, Back returns to the level selection: a pack that does not come (a first visit gone
// offline) must not keep the child on the dots.
void LoadingScreen::onKeyReleased(int keyCode) {
    if (!waitFor || keyCode != kKeyBack) return;
    unschedule("replace");
    if (SceneFactory levels = routeFor(kLevelSelection))
        Director::instance().replaceScene(levels(), kFadeSeconds);
}

void LoadingScreen::open(std::unique_ptr<Scene> next) {
    next->holdPictures(nextPictures.take());
    Director::instance().replaceScene(std::move(next), kFadeSeconds);
}
