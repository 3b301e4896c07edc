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

inline constexpr const char* kUnityClass = "UnityAdsJNI";
inline constexpr const char* kFacebookClass = "FacebookAdsActivity";

inline constexpr Method kUnityAdsInitialize{kUnityClass, "UnityAdsInitialize",
                                            "(Ljava/lang/String;Z)V"};
inline constexpr Method kUnityAdsIsReady{kUnityClass, "UnityAdsIsReady", "(Ljava/lang/String;)Z"};
inline constexpr Method kUnityAdsShow{kUnityClass, "UnityAdsShow", "(Ljava/lang/String;)V"};
// Native: the Java side calls it with the placement of a finished rewarded video.
inline constexpr Method kUnityReward{kUnityClass, "reward", "(Ljava/lang/String;)V"};

inline constexpr Method kFacebookAdsInitialize{kFacebookClass, "FacebookAdsInitialize", "()V"};
inline constexpr Method kLoadInterstitialAd{kFacebookClass, "LoadInterstitialAd", "()V"};
inline constexpr Method kLoadRewardedVideoAd{kFacebookClass, "LoadRewardedVideoAd", "()V"};
inline constexpr Method kShowInterstitialAd{kFacebookClass, "ShowInterstitialAd", "()V"};
inline constexpr Method kShowRewardedVideoAd{kFacebookClass, "ShowRewardedVideoAd", "()V"};
inline constexpr Method kShowBanner{kFacebookClass, "ShowBanner", "()V"};
inline constexpr Method kHideBanner{kFacebookClass, "HideBanner", "()V"};
inline constexpr Method kBannerHeight{kFacebookClass, "BannerHeight", "()I"};
inline constexpr Method kBannerVisibility{kFacebookClass, "BannerVisibility", "()Z"};
inline constexpr Method kIsRewardedLoaded{kFacebookClass, "IsRewardedLoaded", "()Z"};
// The Java method's name is spelled so.
inline constexpr Method kIsInterstitialLoaded{kFacebookClass, "IsInterstitalLoaded", "()Z"};
inline constexpr Method kIsRewardGranted{kFacebookClass, "ISREWARDGRANT", "()Z"};
inline constexpr Method kShowMessage{kFacebookClass, "ShowMessage", "()V"};

inline constexpr const char* kRewardPlacement = "rewardedVideo";
inline constexpr const char* kInterstitialPlacement = "FullScreenAd";

}  // namespace java_api
