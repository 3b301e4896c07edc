#include "ads/AdRequests.h"

#include "ads/FacebookAdHelper.h"
#include "ads/HelloWorld.h"
#include "state/GameState.h"

void requestInterstitial() {
    if (FacebookAdHelper::IsInterstitialLoaded())
        FacebookAdHelper::ShowInterstitialAd();
    else if (HelloWorld::IsInterstitialLoaded())
        HelloWorld::ShowUnityFullScreenAd();
}

void requestRewardedVideo() {
    if (FacebookAdHelper::IsRewardedLoaded()) {
        FacebookAdHelper::ShowRewardedAd();
    } else if (HelloWorld::IsRewardLoaded()) {
        HelloWorld::ShowUnityRewardedVideoAd();
        ISREWARDLOADED = true;
    } else {
        // Reached when both wrappers answered not ready; no reward flag changes here.
        FacebookAdHelper::ShowMessage();
    }
}
