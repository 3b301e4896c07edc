#pragma once

// The app's Java side as the game knows it: the bridge classes, their static methods with
// JNI signatures, the native method the Java side calls back, and the Unity placements.
// The ad wrappers call through these rows, the Android glue registers the callback from
// them and the demo network answers them; a Java name changes here only.
namespace java_api {

struct Method {
    const char* cls;  // short class name; the bridge knows the package
    const char* name;
    const char* signature;
};

constexpr const char* kUnityClass = "UnityAdsJNI";
constexpr const char* kFacebookClass = "FacebookAdsActivity";

constexpr Method kUnityAdsInitialize{kUnityClass, "UnityAdsInitialize", "(Ljava/lang/String;Z)V"};
constexpr Method kUnityAdsIsReady{kUnityClass, "UnityAdsIsReady", "(Ljava/lang/String;)Z"};
constexpr Method kUnityAdsShow{kUnityClass, "UnityAdsShow", "(Ljava/lang/String;)V"};
// Native: the Java side calls it with the placement of a finished rewarded video.
constexpr Method kUnityReward{kUnityClass, "reward", "(Ljava/lang/String;)V"};

constexpr Method kFacebookAdsInitialize{kFacebookClass, "FacebookAdsInitialize", "()V"};
constexpr Method kLoadInterstitialAd{kFacebookClass, "LoadInterstitialAd", "()V"};
constexpr Method kLoadRewardedVideoAd{kFacebookClass, "LoadRewardedVideoAd", "()V"};
constexpr Method kShowInterstitialAd{kFacebookClass, "ShowInterstitialAd", "()V"};
constexpr Method kShowRewardedVideoAd{kFacebookClass, "ShowRewardedVideoAd", "()V"};
constexpr Method kShowBanner{kFacebookClass, "ShowBanner", "()V"};
constexpr Method kHideBanner{kFacebookClass, "HideBanner", "()V"};
constexpr Method kBannerHeight{kFacebookClass, "BannerHeight", "()I"};
constexpr Method kBannerVisibility{kFacebookClass, "BannerVisibility", "()Z"};
constexpr Method kIsRewardedLoaded{kFacebookClass, "IsRewardedLoaded", "()Z"};
// The Java method's name is spelled so.
constexpr Method kIsInterstitialLoaded{kFacebookClass, "IsInterstitalLoaded", "()Z"};
constexpr Method kIsRewardGranted{kFacebookClass, "ISREWARDGRANT", "()Z"};
constexpr Method kShowMessage{kFacebookClass, "ShowMessage", "()V"};

// Every static method above: a stand-in for the Java side answers them all.
constexpr const Method* kStaticMethods[] = {
    &kUnityAdsInitialize, &kUnityAdsIsReady,      &kUnityAdsShow,       &kFacebookAdsInitialize,
    &kLoadInterstitialAd, &kLoadRewardedVideoAd,  &kShowInterstitialAd, &kShowRewardedVideoAd,
    &kShowBanner,         &kHideBanner,           &kBannerHeight,       &kBannerVisibility,
    &kIsRewardedLoaded,   &kIsInterstitialLoaded, &kIsRewardGranted,    &kShowMessage,
};

constexpr const char* kRewardPlacement = "rewardedVideo";
constexpr const char* kInterstitialPlacement = "FullScreenAd";

}  // namespace java_api
