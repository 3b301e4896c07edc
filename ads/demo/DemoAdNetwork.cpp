#include "ads/demo/DemoAdNetwork.h"

#include <optional>

#include "ads/demo/AdCard.h"
#include "engine/bridge/JavaSignature.h"
#include "engine/bridge/Platform.h"
#include "engine/core/EventLog.h"

using engine::JavaArg;

namespace {

constexpr const char* kNoVideoTitle = "No Video";
constexpr const char* kNoVideoText = "No video is available right now. Please try again later.";

std::string escapeText(const std::string& text) {
    // One log line per event: a tab or line break inside an argument would split it.
    std::string out;
    for (char c : text) {
        if (c == '\t')
            out += "\\t";
        else if (c == '\n')
            out += "\\n";
        else if (c == '\r')
            out += "\\r";
        else
            out += c;
    }
    return out;
}

std::string argumentsText(const std::vector<JavaArg>& args) {
    std::string out;
    for (size_t i = 0; i < args.size(); ++i) {
        if (i) out += ",";
        if (const auto* s = std::get_if<std::string>(&args[i]))
            out += escapeText(*s);
        else
            out += std::get<bool>(args[i]) ? "true" : "false";
    }
    return out;
}

const std::string& placementOf(const std::vector<JavaArg>& args) {
    return std::get<std::string>(args.at(0));
}

}  // namespace

DemoAdNetwork::DemoAdNetwork(std::set<AdKind> ready)
    : ready_(std::move(ready)), state_(std::make_shared<State>()) {
    actAsUnity();
    actAsFacebook();
}

DemoAdNetwork::~DemoAdNetwork() = default;

void DemoAdNetwork::respond(const java_api::Method& method, Run run) {
    methods_[std::string(method.cls) + "." + method.name] = {method.signature, std::move(run)};
}

void DemoAdNetwork::actAsUnity() {
    const auto readyKind = [](const std::string& placement) -> std::optional<AdKind> {
        if (placement == java_api::kRewardPlacement) return AdKind::UnityRewarded;
        if (placement == java_api::kInterstitialPlacement) return AdKind::UnityInterstitial;
        return std::nullopt;
    };
    respond(java_api::kUnityAdsInitialize, [](const auto&) { return Answer{}; });
    respond(java_api::kUnityAdsIsReady, [this, readyKind](const auto& args) {
        const std::optional<AdKind> kind = readyKind(placementOf(args));
        return Answer{Answer::Bool, kind && isReady(*kind) ? 1 : 0};
    });
    respond(java_api::kUnityAdsShow, [this, readyKind](const auto& args) {
        const std::string& placement = placementOf(args);
        if (const std::optional<AdKind> kind = readyKind(placement); kind && isReady(*kind))
            showAd(*kind, placement);
        return Answer{};
    });
}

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
        state_->bannerVisible = true;
        return Answer{};
    });
    respond(java_api::kHideBanner, [this](const auto&) {
        state_->bannerVisible = false;
        return Answer{};
    });
    respond(java_api::kBannerHeight, [this](const auto&) {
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
        const bool granted = state_->rewardGranted;
        state_->rewardGranted = false;
        return yes(granted);
    });
    respond(java_api::kShowMessage, [](const auto&) {
        engine::Platform::instance().messageBox(kNoVideoTitle, kNoVideoText);
        return Answer{};
    });
}

void DemoAdNetwork::setReady(AdKind kind, bool ready) {
    if (ready)
        ready_.insert(kind);
    else
        ready_.erase(kind);
}

void DemoAdNetwork::setUnityRewardListener(std::function<void(const std::string&)> fn) {
    state_->unityReward = std::move(fn);
}

const DemoAdNetwork::Method* DemoAdNetwork::find(const std::string& cls, const std::string& method,
                                                 const std::string& signature) const {
    if (removed_.count(method)) return nullptr;
    const auto it = methods_.find(cls + "." + method);
    return it != methods_.end() && it->second.signature == signature ? &it->second : nullptr;
}

bool DemoAdNetwork::hasStaticMethod(const std::string& cls, const std::string& method,
                                    const std::string& signature) {
    if (find(cls, method, signature)) return true;
    engine::EventLog::write("bridge-missing", cls + "." + method + "\t" + signature);
    return false;
}

bool DemoAdNetwork::call(const std::string& cls, const std::string& method,
                         const std::string& signature, const std::vector<JavaArg>& args,
                         Answer::Kind expected, Answer* answer) {
    const Method* m = find(cls, method, signature);
    const std::string name = cls + "." + method;
    if (!m) {
        engine::EventLog::write("bridge-missing", name + "\t" + signature);
        return false;
    }
    // A wrong call would be undefined behaviour on a device; here it is refused and logged.
    static constexpr char kLetters[] = {'V', 'Z', 'I'};
    switch (engine::fitSignature(signature, args, kLetters[expected])) {
        case engine::SignatureFit::WrongResult:
            engine::logError("bridge " + name + " " + signature +
                             " called for the wrong result type");
            return false;
        case engine::SignatureFit::WrongArguments:
            engine::logError("bridge " + name + " " + signature + " called with arguments (" +
                             argumentsText(args) + ")");
            return false;
        case engine::SignatureFit::Fits:
            break;
    }
    const std::string head = name + "\t" + signature + "\t" + argumentsText(args) + "\t";
    if (expected == Answer::Void) {
        // Logged before running: a shown message writes its own line after this one.
        engine::EventLog::write("bridge", head);
        m->run(args);
        return true;
    }
    *answer = m->run(args);
    engine::EventLog::write(
        "bridge", head + (expected == Answer::Bool ? std::string(answer->value ? "true" : "false")
                                                   : std::to_string(answer->value)));
    return true;
}

bool DemoAdNetwork::callStaticVoid(const std::string& cls, const std::string& method,
                                   const std::string& signature, const std::vector<JavaArg>& args) {
    Answer a;
    return call(cls, method, signature, args, Answer::Void, &a);
}

bool DemoAdNetwork::callStaticBool(const std::string& cls, const std::string& method,
                                   const std::string& signature, const std::vector<JavaArg>& args,
                                   bool* result) {
    Answer a;
    if (!call(cls, method, signature, args, Answer::Bool, &a)) return false;
    if (result) *result = a.value != 0;
    return true;
}

bool DemoAdNetwork::callStaticInt(const std::string& cls, const std::string& method,
                                  const std::string& signature, const std::vector<JavaArg>& args,
                                  int* result) {
    Answer a;
    if (!call(cls, method, signature, args, Answer::Int, &a)) return false;
    if (result) *result = a.value;
    return true;
}

void DemoAdNetwork::showAd(AdKind kind, const std::string& placement) {
    if (card_) return;  // one ad at a time, as on a device
    // The card may outlive this network (a test installs another bridge); it then only
    // clears itself away.
    std::weak_ptr<State> state = state_;
    card_ = showAdCard(kAdSeconds, [state, kind, placement] {
        const std::shared_ptr<State> s = state.lock();
        if (!s) return;
        if (kind == AdKind::FacebookRewarded) s->rewardGranted = true;
        if (kind == AdKind::UnityRewarded && s->unityReward) s->unityReward(placement);
    });
}
