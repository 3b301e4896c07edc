/*
 * Answers the game's calls to Java ad classes without any Java, and plays an ad as a card over the
 * scene. The constructor fills methods_ with one lambda per method; the callStatic wrappers all go
 * through call(), which finds the entry, checks result type and arguments, runs the lambda and
 * logs the call. The show lambdas end in showAd(), which blocks input until a timer on the card
 * removes it and hands out any reward. Banner visibility, the pending reward and the reward
 * listener sit in a shared State, which that timer holds only weakly.
 */
#include "engine/bridge/DemoAdNetwork.h"

#include <filesystem>

#include "engine/bridge/Platform.h"
#include "engine/core/Director.h"
#include "engine/core/EventLog.h"
#include "engine/media/Texture.h"
#include "engine/scene/DrawList.h"
#include "engine/scene/Sprite.h"

namespace engine {

namespace {

constexpr const char* kUnity = "UnityAdsJNI";
constexpr const char* kFacebook = "FacebookAdsActivity";
constexpr const char* kUnityRewardPlacement = "rewardedVideo";
constexpr const char* kUnityInterstitialPlacement = "FullScreenAd";

struct KindName {
    AdKind kind;
    const char* name;
};
// Printing, parsing and "all" read this one table, so a kind without a row prints as "?" and
// cannot be chosen. The error text in parseAdKinds() spells the names out again and has to be kept
// in step by hand.
constexpr KindName kKindNames[] = {
    {AdKind::FacebookInterstitial, "fb-interstitial"},
    {AdKind::FacebookRewarded, "fb-rewarded"},
    {AdKind::UnityInterstitial, "unity-interstitial"},
    {AdKind::UnityRewarded, "unity-rewarded"},
};

// The screen an ad covers: a dark backdrop with a lighter card, and the card picture on top
// when the game ships one.
class AdCard : public Node {
  public:
    AdCard() { setContentSize(kDesignSize); }
    // A plain card stands in for the picture when the asset is missing.
    bool plainCard = true;

    void draw(DrawList& list, const Affine& world) const override {
        DrawQuad backdrop;
        backdrop.transform = world;
        backdrop.width = kDesignSize.width;
        backdrop.height = kDesignSize.height;
        backdrop.color = {0.07f, 0.08f, 0.11f, 1};
        list.quads.push_back(backdrop);
        // The picture is a child sprite, drawn after this method returns, so with a picture only
        // the backdrop is needed here.
        if (!plainCard) return;

        DrawQuad card = backdrop;
        // Centres the card on a 1024 by 768 screen: 212 + 600 + 212 = 1024 and 234 + 300 + 234 =
        // 768.
        card.transform = world * Affine::translation(212, 234);
        card.width = 600;
        card.height = 300;
        card.color = {0.93f, 0.93f, 0.90f, 1};
        list.quads.push_back(card);
    }
};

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

// The argument kinds of a JNI signature: 's' for a string, 'Z' for a boolean, '?' for
// anything the bridge cannot pass.
std::string parameterKinds(const std::string& signature) {
    // Starts at 1 to step over the opening parenthesis and yields one letter per parameter:
    // "(Ljava/lang/String;Z)V" gives "sZ", and "(I)V" gives "?". A class name is skipped up to its
    // semicolon so that its own letters are not read as types; one without a semicolon ends the
    // scan with '?'.
    std::string kinds;
    for (size_t i = 1; i < signature.size() && signature[i] != ')'; ++i) {
        if (signature[i] == 'L') {
            const size_t end = signature.find(';', i);
            if (end == std::string::npos) return kinds + '?';
            kinds += signature.compare(i, end - i + 1, "Ljava/lang/String;") == 0 ? 's' : '?';
            i = end;
        } else {
            kinds += signature[i] == 'Z' ? 'Z' : '?';
        }
    }
    return kinds;
}

bool argumentsFit(const std::string& signature, const std::vector<JavaArg>& args) {
    const std::string kinds = parameterKinds(signature);
    // Equal lengths come first, as the loop indexes both by the same i. A '?' matches neither
    // letter, so a signature with an unsupported parameter is always refused.
    if (kinds.size() != args.size()) return false;
    for (size_t i = 0; i < args.size(); ++i) {
        const char want = std::holds_alternative<std::string>(args[i]) ? 's' : 'Z';
        if (kinds[i] != want) return false;
    }
    return true;
}

// Gives the first character after the closing parenthesis, 'Z' for "()Z", or '?' when there is
// none, which matches no result type call() accepts.
char returnLetter(const std::string& signature) {
    const size_t close = signature.find(')');
    return close == std::string::npos || close + 1 >= signature.size() ? '?' : signature[close + 1];
}

// Needs a string as first argument; at() and get() throw otherwise. The lambdas using it are
// registered with a string first, and call() has checked the arguments before running them.
const std::string& placementOf(const std::vector<JavaArg>& args) {
    return std::get<std::string>(args.at(0));
}

}  // namespace

const char* adKindName(AdKind kind) {
    for (const KindName& k : kKindNames)
        if (k.kind == kind) return k.name;
    return "?";
}

std::set<AdKind> allAdKinds() {
    std::set<AdKind> all;
    for (const KindName& k : kKindNames) all.insert(k.kind);
    return all;
}

// Accepts "all", "none" or a comma-separated list of names. Words must match exactly, so a space,
// an empty list or a trailing comma fails as an unknown kind. Names are gathered in a local set
// and moved to out at the end, which leaves out untouched on failure; repeated names collapse.
bool parseAdKinds(std::string_view list, std::set<AdKind>& out, std::string& error) {
    if (list == "all") {
        out = allAdKinds();
        return true;
    }
    if (list == "none") {
        out.clear();
        return true;
    }
    std::set<AdKind> kinds;
    size_t start = 0;
    while (true) {
        const size_t comma = list.find(',', start);
        const std::string_view word =
            list.substr(start, comma == std::string_view::npos ? comma : comma - start);
        bool known = false;
        for (const KindName& k : kKindNames) {
            if (word == k.name) {
                kinds.insert(k.kind);
                known = true;
            }
        }
        if (!known) {
            error = "unknown ad kind '" + std::string(word) +
                    "' (known: fb-interstitial, fb-rewarded, unity-interstitial, "
                    "unity-rewarded, or all, or none)";
            return false;
        }
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    out = std::move(kinds);
    return true;
}

// Many of the lambdas stored in methods_ capture this, so they are valid only while this very
// object lives at the same address.
DemoAdNetwork::DemoAdNetwork(std::set<AdKind> ready)
    : ready_(std::move(ready)), state_(std::make_shared<State>()) {
    const auto none = [](const std::vector<JavaArg>&) { return Answer{}; };
    const auto answer = [](bool b) { return Answer{Answer::Bool, b ? 1 : 0}; };
    const auto add = [this](const char* cls, const char* method, const char* signature,
                            std::function<Answer(const std::vector<JavaArg>&)> run) {
        // The key holds no signature, so a class can have one entry per method name; adding an
        // overload would replace the first.
        methods_[std::string(cls) + "." + method] = {signature, std::move(run)};
    };

    add(kUnity, "UnityAdsInitialize", "(Ljava/lang/String;Z)V", none);
    add(kUnity, "UnityAdsIsReady", "(Ljava/lang/String;)Z", [this, answer](const auto& args) {
        const std::string& placement = placementOf(args);
        return answer(
            (placement == kUnityRewardPlacement && isReady(AdKind::UnityRewarded)) ||
            (placement == kUnityInterstitialPlacement && isReady(AdKind::UnityInterstitial)));
    });
    add(kUnity, "UnityAdsShow", "(Ljava/lang/String;)V", [this](const auto& args) {
        const std::string& placement = placementOf(args);
        // A placement counts only together with its own ad kind. An unknown or unready one shows
        // nothing, yet the call still succeeds, since the method itself exists.
        if (placement == kUnityRewardPlacement && isReady(AdKind::UnityRewarded))
            showAd(AdKind::UnityRewarded, placement);
        else if (placement == kUnityInterstitialPlacement && isReady(AdKind::UnityInterstitial))
            showAd(AdKind::UnityInterstitial, placement);
        return Answer{};
    });

    // Loads change nothing: readiness is fixed by the configuration.
    add(kFacebook, "FacebookAdsInitialize", "()V", none);
    add(kFacebook, "LoadInterstitialAd", "()V", none);
    add(kFacebook, "LoadRewardedVideoAd", "()V", none);
    add(kFacebook, "ShowInterstitialAd", "()V", [this](const auto&) {
        if (isReady(AdKind::FacebookInterstitial)) showAd(AdKind::FacebookInterstitial, "");
        return Answer{};
    });
    add(kFacebook, "ShowRewardedVideoAd", "()V", [this](const auto&) {
        if (isReady(AdKind::FacebookRewarded)) showAd(AdKind::FacebookRewarded, "");
        return Answer{};
    });
    add(kFacebook, "ShowBanner", "()V", [this](const auto&) {
        state_->bannerVisible = true;
        return Answer{};
    });
    add(kFacebook, "HideBanner", "()V", [this](const auto&) {
        state_->bannerVisible = false;
        return Answer{};
    });
    add(kFacebook, "BannerHeight", "()I", [this](const auto&) {
        return Answer{Answer::Int, state_->bannerVisible ? kBannerHeight : 0};
    });
    add(kFacebook, "BannerVisibility", "()Z",
        [this, answer](const auto&) { return answer(state_->bannerVisible); });
    add(kFacebook, "IsRewardedLoaded", "()Z",
        [this, answer](const auto&) { return answer(isReady(AdKind::FacebookRewarded)); });
    add(kFacebook, "IsInterstitalLoaded", "()Z",
        [this, answer](const auto&) { return answer(isReady(AdKind::FacebookInterstitial)); });
    // The game polls this every frame: a grant answers true once, or it would unlock again
    // and again.
    add(kFacebook, "ISREWARDGRANT", "()Z", [this, answer](const auto&) {
        // The flag is copied before it is cleared; showAd()'s timer sets it when a Facebook
        // rewarded ad finishes, not when it starts.
        const bool granted = state_->rewardGranted;
        state_->rewardGranted = false;
        return answer(granted);
    });
    add(kFacebook, "ShowMessage", "()V", [](const auto&) {
        Platform::instance().messageBox("No Video",
                                        "No video is available right now. Please try again later.");
        return Answer{};
    });
}

DemoAdNetwork::~DemoAdNetwork() = default;

void DemoAdNetwork::setReady(AdKind kind, bool ready) {
    if (ready)
        ready_.insert(kind);
    else
        ready_.erase(kind);
}

// Replaces any earlier listener. It is looked up when the ad ends, so one set while an ad is on
// screen still hears of that ad; an empty function is skipped.
void DemoAdNetwork::setUnityRewardListener(std::function<void(const std::string&)> fn) {
    state_->unityReward = std::move(fn);
}

const DemoAdNetwork::Method* DemoAdNetwork::find(const std::string& cls, const std::string& method,
                                                 const std::string& signature) const {
    // removed_ holds bare method names, so an entry hides that method in both classes. Otherwise
    // the signature must match the registered text exactly, and a mismatch counts as a missing
    // method.
    if (removed_.count(method)) return nullptr;
    const auto it = methods_.find(cls + "." + method);
    return it != methods_.end() && it->second.signature == signature ? &it->second : nullptr;
}

// A failed lookup writes the same line as a failed call, so a missing method shows in the log even
// if the game only asks for it.
bool DemoAdNetwork::hasStaticMethod(const std::string& cls, const std::string& method,
                                    const std::string& signature) {
    if (find(cls, method, signature)) return true;
    EventLog::write("bridge-missing", cls + "." + method + "\t" + signature);
    return false;
}

bool DemoAdNetwork::call(const std::string& cls, const std::string& method,
                         const std::string& signature, const std::vector<JavaArg>& args,
                         Answer::Kind expected, Answer* answer) {
    const Method* m = find(cls, method, signature);
    const std::string name = cls + "." + method;
    if (!m) {
        EventLog::write("bridge-missing", name + "\t" + signature);
        return false;
    }
    // A wrong call would be undefined behaviour on a device; here it is refused and logged.
    static constexpr char kLetters[] = {'V', 'Z', 'I'};
    // The letters are indexed by Answer::Kind, so they must stay in the order Void, Bool, Int.
    // This check also ensures that the value read below is of the kind the caller expects.
    if (returnLetter(signature) != kLetters[expected]) {
        logError("bridge " + name + " " + signature + " called for the wrong result type");
        return false;
    }
    if (!argumentsFit(signature, args)) {
        logError("bridge " + name + " " + signature + " called with arguments (" +
                 argumentsText(args) + ")");
        return false;
    }
    // Fields are separated by tabs: name, signature, arguments, result. The result stays empty for
    // a void call.
    const std::string head = name + "\t" + signature + "\t" + argumentsText(args) + "\t";
    if (expected == Answer::Void) {
        // Logged before running: a shown message writes its own line after this one.
        EventLog::write("bridge", head);
        m->run(args);
        return true;
    }
    *answer = m->run(args);
    EventLog::write("bridge",
                    head + (expected == Answer::Bool ? std::string(answer->value ? "true" : "false")
                                                     : std::to_string(answer->value)));
    return true;
}

bool DemoAdNetwork::callStaticVoid(const std::string& cls, const std::string& method,
                                   const std::string& signature, const std::vector<JavaArg>& args) {
    Answer a;
    return call(cls, method, signature, args, Answer::Void, &a);
}

// Returns whether the call went through, not what the method answered. On false, result is left as
// it was; a null result is allowed and drops the answer, though the method has still run.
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
    Director& director = Director::instance();
    auto card = std::make_unique<AdCard>();
    if (std::filesystem::exists(TextureCache::pathOf(kCardPicture))) {
        card->plainCard = false;
        Sprite* picture = card->addChild(Sprite::create(kCardPicture));
        picture->setPosition(kDesignSize.width / 2, kDesignSize.height / 2);
        // Drawn like the rooms, squeezed so the wide window's stretch leaves it undistorted.
        picture->setScaleX(0.8f);
    }
    // A raw pointer, because ownership of the card moves to the overlay below. It stays usable in
    // the timer, which belongs to the card itself.
    AdCard* self = card.get();
    // The card may outlive this network (a test installs another bridge); it then only
    // clears itself away.
    std::weak_ptr<State> state = state_;
    self->scheduleOnce(
        [self, state, kind, placement] {
            // Input is released before the check on the state, so the game gets its touches back
            // even when the network is gone.
            Director::instance().setInputBlocked(false);
            self->removeFromParent();
            const std::shared_ptr<State> s = state.lock();
            if (!s) return;
            // The two rewards travel differently: Facebook's waits in a flag until the game polls
            // ISREWARDGRANT, while Unity's is pushed to the listener with its placement.
            // Interstitials grant nothing.
            if (kind == AdKind::FacebookRewarded) s->rewardGranted = true;
            if (kind == AdKind::UnityRewarded && s->unityReward) s->unityReward(placement);
        },
        kAdSeconds, "finish");
    card_ = self->weak();
    // The overlay is ticked and drawn apart from the running scene, so the ad survives a scene
    // change. Its timer advances only in Director::frame(), so a paused director holds the ad
    // open.
    director.overlay().addChild(std::move(card));
    director.setInputBlocked(true);
}

}  // namespace engine
