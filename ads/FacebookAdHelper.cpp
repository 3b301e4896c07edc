#include "ads/FacebookAdHelper.h"

#include "engine/bridge/JavaBridge.h"

namespace {

constexpr const char* kClass = "FacebookAdsActivity";

void call(const char* method) {
    engine::JavaBridge::instance().callStaticVoid(kClass, method, "()V", {});
}

bool ask(const char* method) {
    bool answer = false;
    return engine::JavaBridge::instance().callStaticBool(kClass, method, "()Z", {}, &answer) &&
           answer;
}

}  // namespace

void FacebookAdHelper::init() {
    call("FacebookAdsInitialize");
    call("LoadInterstitialAd");
    call("LoadRewardedVideoAd");
}

void FacebookAdHelper::InitializeFacebookAds() {
    call("FacebookAdsInitialize");
}
void FacebookAdHelper::LoadInterstitialAd() {
    call("LoadInterstitialAd");
}
void FacebookAdHelper::LoadRewardedAd() {
    call("LoadRewardedVideoAd");
}
void FacebookAdHelper::ShowInterstitialAd() {
    call("ShowInterstitialAd");
}
void FacebookAdHelper::ShowRewardedAd() {
    call("ShowRewardedVideoAd");
}
void FacebookAdHelper::ShowBannerAd() {
    call("ShowBanner");
}
void FacebookAdHelper::HideBannerAd() {
    call("HideBanner");
}

int FacebookAdHelper::Get_Banner_Height() {
    int height = 0;
    if (!engine::JavaBridge::instance().callStaticInt(kClass, "BannerHeight", "()I", {}, &height))
        return 0;
    return height;
}

bool FacebookAdHelper::BannerAdVisibility() {
    return ask("BannerVisibility");
}
bool FacebookAdHelper::IsRewardedLoaded() {
    return ask("IsRewardedLoaded");
}
// The Java method's name is spelled so.
bool FacebookAdHelper::IsInterstitialLoaded() {
    return ask("IsInterstitalLoaded");
}
bool FacebookAdHelper::GetReward() {
    return ask("ISREWARDGRANT");
}
void FacebookAdHelper::ShowMessage() {
    call("ShowMessage");
}
