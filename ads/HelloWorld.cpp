#include "ads/HelloWorld.h"

#include <cstring>

#include "ads/UnityAdsJNI.h"
#include "state/GameState.h"

void HelloWorld::initUnityAdsFunc() {
    UnityAdsInit(TIDYUP_UNITY_GAME_ID, false);
}

bool HelloWorld::IsRewardLoaded() {
    return UnityAdsIsReady(kRewardPlacement);
}

void HelloWorld::ShowUnityRewardedVideoAd() {
    if (UnityAdsIsReady(kRewardPlacement)) UnityAdsShow(kRewardPlacement);
}

bool HelloWorld::IsInterstitialLoaded() {
    return UnityAdsIsReady(kInterstitialPlacement);
}

void HelloWorld::ShowUnityFullScreenAd() {
    if (UnityAdsIsReady(kInterstitialPlacement)) UnityAdsShow(kInterstitialPlacement);
}

void HelloWorld::rewardPlayer(const char* placement) {
    // The null test comes first because strcmp must not receive a null pointer; the interstitial's
    // placement leaves the flag alone.
    if (placement && std::strcmp(placement, kRewardPlacement) == 0) ISREWARDLOADED = true;
}
