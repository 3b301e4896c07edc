/*
 * Forwards each ad operation to a static Java method described by a row of java_api. Commands go
 * through call() and yes-or-no queries through ask(), both of which use whichever bridge is
 * currently installed, so nothing is cached here between calls.
 */
#include "ads/FacebookAdHelper.h"

#include "ads/JavaApi.h"
#include "engine/bridge/JavaBridge.h"

namespace {

// The bridge's success result is dropped, so a caller cannot tell a command that ran from one that
// found no method.
void call(const java_api::Method& m) {
    engine::JavaBridge::instance().callStaticVoid(m.cls, m.name, m.signature, {});
}

bool ask(const java_api::Method& m) {
    bool answer = false;
    // The answer counts only if the call itself succeeded; a failed call reads as false.
    return engine::JavaBridge::instance().callStaticBool(m.cls, m.name, m.signature, {}, &answer) &&
           answer;
}

}  // namespace

void FacebookAdHelper::init() {
    // Initialization goes first, before the two loads that depend on the ad library being set up.
    call(java_api::kFacebookAdsInitialize);
    call(java_api::kLoadInterstitialAd);
    call(java_api::kLoadRewardedVideoAd);
}

void FacebookAdHelper::InitializeFacebookAds() {
    call(java_api::kFacebookAdsInitialize);
}
void FacebookAdHelper::LoadInterstitialAd() {
    call(java_api::kLoadInterstitialAd);
}
void FacebookAdHelper::LoadRewardedAd() {
    call(java_api::kLoadRewardedVideoAd);
}
void FacebookAdHelper::ShowInterstitialAd() {
    call(java_api::kShowInterstitialAd);
}
void FacebookAdHelper::ShowRewardedAd() {
    call(java_api::kShowRewardedVideoAd);
}
void FacebookAdHelper::ShowBannerAd() {
    call(java_api::kShowBanner);
}
void FacebookAdHelper::HideBannerAd() {
    call(java_api::kHideBanner);
}

int FacebookAdHelper::Get_Banner_Height() {
    const java_api::Method& m = java_api::kBannerHeight;
    int height = 0;
    if (!engine::JavaBridge::instance().callStaticInt(m.cls, m.name, m.signature, {}, &height))
        return 0;
    return height;
}

bool FacebookAdHelper::BannerAdVisibility() {
    return ask(java_api::kBannerVisibility);
}
bool FacebookAdHelper::IsRewardedLoaded() {
    return ask(java_api::kIsRewardedLoaded);
}
bool FacebookAdHelper::IsInterstitialLoaded() {
    return ask(java_api::kIsInterstitialLoaded);
}
// With the demo network a true answer also clears the grant, so the caller has to act on it at
// once: the next query answers false.
bool FacebookAdHelper::GetReward() {
    return ask(java_api::kIsRewardGranted);
}
void FacebookAdHelper::ShowMessage() {
    call(java_api::kShowMessage);
}
