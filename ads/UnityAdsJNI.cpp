#include "ads/UnityAdsJNI.h"

#include <string>

#include "ads/HelloWorld.h"
#include "ads/JavaApi.h"
#include "engine/bridge/AndroidLog.h"
#include "engine/bridge/JavaBridge.h"
#include "engine/director/Director.h"
#include "engine/scene/Sprite.h"

namespace {

constexpr const char* kTag = java_api::kUnityClass;

// Called for any false from the bridge, which can also mean that the arguments did not fit the
// signature, not just that the method is absent.
void logMissing(const java_api::Method& m) {
    engine::androidLog(engine::kLogDebug, kTag,
                       std::string("Failed to find static method of ") + m.name);
}

}  // namespace

extern "C" void UnityAdsInit(const char* gameId, bool debugMode) {
    const java_api::Method& m = java_api::kUnityAdsInitialize;
    if (!engine::JavaBridge::instance().callStaticVoid(
            m.cls, m.name, m.signature, {std::string(gameId ? gameId : ""), debugMode}))
        logMissing(m);
}

extern "C" bool UnityAdsIsReady(const char* placement) {
    const java_api::Method& m = java_api::kUnityAdsIsReady;
    bool ready = false;
    if (!engine::JavaBridge::instance().callStaticBool(
            m.cls, m.name, m.signature, {std::string(placement ? placement : "")}, &ready)) {
        logMissing(m);
        return false;
    }
    return ready;
}

extern "C" void UnityAdsShow(const char* placement) {
    const java_api::Method& m = java_api::kUnityAdsShow;
    if (!engine::JavaBridge::instance().callStaticVoid(m.cls, m.name, m.signature,
                                                       {std::string(placement ? placement : "")}))
        logMissing(m);
}

void UnityRewardReceived(const char* placement) {
    // The text is copied because the queued lambda may run after the caller's pointer has become
    // invalid.
    std::string text = placement ? placement : "";
    engine::androidLog(engine::kLogDebug, kTag, "placement id = " + text);
    // Game state belongs to the main thread.
    engine::Director::instance().runOnMainThread(
        [text = std::move(text)] { applyUnityReward(text.c_str()); });
}

void applyUnityReward(const char* placement) {
    engine::Scene* scene = engine::Director::instance().getRunningScene();
    // The cast gives null for a layer of another type, so the message below appears both without a
    // scene and with a scene whose layer is no HelloWorld.
    auto* layer = scene ? dynamic_cast<HelloWorld*>(scene->getLayer()) : nullptr;
    if (layer)
        layer->rewardPlayer(placement);
    else
        engine::androidLog(engine::kLogDebug, kTag, "gameScene is still NULL");
}
