#pragma once

// The native side of the Facebook bridge class "FacebookAdsActivity". A missing Java
// method is not logged: nothing is called and queries answer false (0).
class FacebookAdHelper {
  public:
    static void init();
    static void InitializeFacebookAds();
    static void LoadInterstitialAd();
    static void LoadRewardedAd();
    static void ShowInterstitialAd();
    static void ShowRewardedAd();
    static void ShowBannerAd();
    static void HideBannerAd();
    static int Get_Banner_Height();
    static bool BannerAdVisibility();
    static bool IsRewardedLoaded();
    static bool IsInterstitialLoaded();
    static bool GetReward();
    static void ShowMessage();
};
