#include "ads/UnityAdsJNI.h"

#include <string>

#include "ads/HelloWorld.h"
#include "engine/bridge/AndroidLog.h"
#include "engine/bridge/JavaBridge.h"
#include "engine/core/Director.h"
#include "engine/scene/Sprite.h"

namespace {

constexpr const char* kClass = "UnityAdsJNI";
constexpr const char* kTag = "UnityAdsJNI";

void logMissing(const char* method) {
    engine::androidLog(engine::kLogDebug, kTag,
                       std::string("Failed to find static method of ") + method);
}

}  // namespace

extern "C" void UnityAdsInit(const char* gameId, bool debugMode) {
    auto& bridge = engine::JavaBridge::instance();
    if (!bridge.callStaticVoid(kClass, "UnityAdsInitialize", "(Ljava/lang/String;Z)V",
                               {std::string(gameId ? gameId : ""), debugMode}))
        logMissing("UnityAdsInitialize");
}

extern "C" bool UnityAdsIsReady(const char* placement) {
    bool ready = false;
    if (!engine::JavaBridge::instance().callStaticBool(
            kClass, "UnityAdsIsReady", "(Ljava/lang/String;)Z",
            {std::string(placement ? placement : "")}, &ready)) {
        logMissing("UnityAdsIsReady");
        return false;
    }
    return ready;
}

extern "C" void UnityAdsShow(const char* placement) {
    if (!engine::JavaBridge::instance().callStaticVoid(kClass, "UnityAdsShow",
                                                       "(Ljava/lang/String;)V",
                                                       {std::string(placement ? placement : "")}))
        logMissing("UnityAdsShow");
}

void UnityRewardReceived(const char* placement) {
    std::string text = placement ? placement : "";
    engine::androidLog(engine::kLogDebug, kTag, "placement id = " + text);
    // Game state belongs to the main thread.
    engine::Director::instance().runOnMainThread(
        [text = std::move(text)] { applyUnityReward(text.c_str()); });
}

void applyUnityReward(const char* placement) {
    engine::Scene* scene = engine::Director::instance().getRunningScene();
    auto* layer = scene ? dynamic_cast<HelloWorld*>(scene->getLayer()) : nullptr;
    if (layer)
        layer->rewardPlayer(placement);
    else
        engine::androidLog(engine::kLogDebug, kTag, "gameScene is still NULL");
}
