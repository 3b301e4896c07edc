#pragma once

#include "ads/JavaApi.h"
#include "engine/scene/Sprite.h"

// Holder of the Unity wrappers with the game's placement names. No scene of the game is a
// HelloWorld layer, so a reward reported by the Java side is only logged.
class HelloWorld : public engine::Layer {
  public:
    static constexpr const char* kRewardPlacement = java_api::kRewardPlacement;
    static constexpr const char* kInterstitialPlacement = java_api::kInterstitialPlacement;

    static void initUnityAdsFunc();
    static bool IsRewardLoaded();
    static void ShowUnityRewardedVideoAd();
    static bool IsInterstitialLoaded();
    static void ShowUnityFullScreenAd();

    void rewardPlayer(const char* placement);
};
