// What the simulated Java classes answer: UnityAdsJNI by placement, FacebookAdsActivity by
// ad kind, both from the configured readiness.
#include <optional>

#include "ads/demo/DemoAdNetwork.h"
#include "engine/bridge/Platform.h"

namespace {

constexpr const char* kNoVideoTitle = "No Video";
constexpr const char* kNoVideoText = "No video is available right now. Please try again later.";

// Expects a string as first argument; call() has checked the arguments against the signature
// before a handler runs. The reference points into the argument list, so it must not be kept
// beyond the call.
const std::string& placementOf(const std::vector<engine::JavaArg>& args) {
    return std::get<std::string>(args.at(0));
}

}  // namespace

// Registers the Unity methods. One handler serves both ad kinds, so the placement text decides
// which kind is meant.
void DemoAdNetwork::actAsUnity() {
    const auto readyKind = [](const std::string& placement) -> std::optional<AdKind> {
        if (placement == java_api::kRewardPlacement) return AdKind::UnityRewarded;
        if (placement == java_api::kInterstitialPlacement) return AdKind::UnityInterstitial;
        // An unknown placement has no kind: it is reported as not ready, and showing it does
        // nothing.
        return std::nullopt;
    };
    respond(java_api::kUnityAdsInitialize, [](const auto&) { return Answer{}; });
    respond(java_api::kUnityAdsIsReady, [this, readyKind](const auto& args) {
        const std::optional<AdKind> kind = readyKind(placementOf(args));
        // The optional is tested before it is dereferenced, so an unknown placement yields 0.
        return Answer{Answer::Bool, kind && isReady(*kind) ? 1 : 0};
    });
    respond(java_api::kUnityAdsShow, [this, readyKind](const auto& args) {
        const std::string& placement = placementOf(args);
        // Readiness is checked here too, because the Java method can be called without asking
        // first. Showing does not use the readiness up, so the same placement can be shown again
        // after the card has gone.
        if (const std::optional<AdKind> kind = readyKind(placement); kind && isReady(*kind))
            showAd(*kind, placement);
        return Answer{};
    });
}

// Registers the Facebook methods. Here each ad kind has its own method, so no placement is needed
// and showAd() gets an empty one, which only the Unity reward would read.
void DemoAdNetwork::actAsFacebook() {
    const auto none = [](const auto&) { return Answer{}; };
    const auto yes = [](bool b) { return Answer{Answer::Bool, b ? 1 : 0}; };
    // Loads change nothing: readiness is fixed by the configuration.
    respond(java_api::kFacebookAdsInitialize, none);
    respond(java_api::kLoadInterstitialAd, none);
    respond(java_api::kLoadRewardedVideoAd, none);
    respond(java_api::kShowInterstitialAd, [this](const auto&) {
        if (isReady(AdKind::FacebookInterstitial)) showAd(AdKind::FacebookInterstitial, "");
        return Answer{};
    });
    respond(java_api::kShowRewardedVideoAd, [this](const auto&) {
        if (isReady(AdKind::FacebookRewarded)) showAd(AdKind::FacebookRewarded, "");
        return Answer{};
    });
    respond(java_api::kShowBanner, [this](const auto&) {
        // The flag is all that a banner consists of here; the height and visibility queries below
        // are answered from it.
        state_->bannerVisible = true;
        return Answer{};
    });
    respond(java_api::kHideBanner, [this](const auto&) {
        state_->bannerVisible = false;
        return Answer{};
    });
    respond(java_api::kBannerHeight, [this](const auto&) {
        // The height is 50 while the banner is shown and 0 while it is hidden, so a layout that
        // reserves this space closes up by itself.
        return Answer{Answer::Int, state_->bannerVisible ? kBannerHeight : 0};
    });
    respond(java_api::kBannerVisibility,
            [this, yes](const auto&) { return yes(state_->bannerVisible); });
    respond(java_api::kIsRewardedLoaded,
            [this, yes](const auto&) { return yes(isReady(AdKind::FacebookRewarded)); });
    respond(java_api::kIsInterstitialLoaded,
            [this, yes](const auto&) { return yes(isReady(AdKind::FacebookInterstitial)); });
    // The game polls this every frame: a grant answers true once, or it would unlock again
    // and again.
    respond(java_api::kIsRewardGranted, [this, yes](const auto&) {
        // Read before it is cleared: after one finished video the first query returns true and the
        // second false.
        const bool granted = state_->rewardGranted;
        state_->rewardGranted = false;
        return yes(granted);
    });
    respond(java_api::kShowMessage, [](const auto&) {
        // The message goes through the platform layer and does not use the ad card, so it leaves
        // input blocking and isShowingAd() unchanged.
        engine::Platform::instance().messageBox(kNoVideoTitle, kNoVideoText);
        return Answer{};
    });
}
