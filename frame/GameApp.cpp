#include "frame/GameApp.h"

#include "ads/FacebookAdHelper.h"
#include "ads/HelloWorld.h"
#include "engine/director/Director.h"
#include "engine/media/Audio.h"
#include "engine/media/Settings.h"
#include "frame/LoadingScreen.h"
#include "frame/Router.h"
#include "state/GameState.h"

using namespace engine;

namespace {

void readStoredSettings() {
    UserSettings& store = UserSettings::instance();
    // A stored true means the defaults were written by an earlier run. A first run finds no key,
    // takes the else branch, stores 6 as MULTILANGNO and reads it back.
    if (store.getBoolForKey("FIRSTTIME", false)) {
        MULTILANGNO = store.getIntegerForKey("MULTILANGNO", 0);
        REMOVE_AD_FLAG = store.getBoolForKey("REMOVE_AD_FLAG", false);
        store.flush();
    } else {
        store.setBoolForKey("REMOVE_AD_FLAG", false);
        store.setBoolForKey("FIRSTTIME", true);
        store.setIntegerForKey("MULTILANGNO", 6);
        store.flush();
        MULTILANGNO = store.getIntegerForKey("MULTILANGNO", 0);
    }
}

}  // namespace

bool GameApp::applicationDidFinishLaunching() {
    Director& director = Director::instance();
    // A view that was set beforehand is kept.
    if (!director.getOpenGLView()) director.setOpenGLView(std::make_unique<GLView>(kName));
    director.setDisplayStats(false);
    director.setAnimationInterval(1.0 / 60);
    director.getOpenGLView()->setDesignResolutionSize(1024, 768, ResolutionPolicy::ExactFit);

    readStoredSettings();

    HelloWorld::initUnityAdsFunc();
    FacebookAdHelper::init();

    IPhone5 = true;

    AudioEngine::instance().playBackgroundMusic("BGSound.mp3", true);
    AudioEngine::instance().setBackgroundMusicVolume(0.2f);

    registerRoutes_();
    director.runWithScene(LoadingScreen::createScene());
    return true;
}

void GameApp::applicationDidEnterBackground() {
    Director::instance().pause();
}

void GameApp::applicationWillEnterForeground() {
    Director::instance().resume();
}

void GameApp::initGLContextAttrs() {
    GLView::setGLContextAttrs({8, 8, 8, 8, 24, 8, 0});
}
