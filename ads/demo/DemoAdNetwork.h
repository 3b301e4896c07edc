#pragma once

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "ads/JavaApi.h"
#include "ads/demo/AdKinds.h"
#include "engine/bridge/JavaBridge.h"
#include "engine/scene/Node.h"

// The app's Java ad classes simulated for desktop, web and tests, answering the game's Java
// API. A shown ad covers the screen with a card for kAdSeconds of game time while input is
// blocked; a finished Facebook rewarded video grants its reward exactly once. Every call is
// written to the event log ("bridge", or "bridge-missing" for an unknown method).
class DemoAdNetwork : public engine::JavaBridge {
  public:
    static constexpr float kAdSeconds = 3;
    static constexpr int kBannerHeight = 50;

    explicit DemoAdNetwork(std::set<AdKind> ready = allAdKinds());
    ~DemoAdNetwork() override;

    bool hasStaticMethod(const std::string& cls, const std::string& method,
                         const std::string& signature) override;
    bool callStaticVoid(const std::string& cls, const std::string& method,
                        const std::string& signature,
                        const std::vector<engine::JavaArg>& args) override;
    bool callStaticBool(const std::string& cls, const std::string& method,
                        const std::string& signature, const std::vector<engine::JavaArg>& args,
                        bool* result) override;
    bool callStaticInt(const std::string& cls, const std::string& method,
                       const std::string& signature, const std::vector<engine::JavaArg>& args,
                       int* result) override;

    void setReady(AdKind kind, bool ready);
    bool isReady(AdKind kind) const { return ready_.count(kind) > 0; }
    // Makes a method unknown to the simulated classes, as an older Java part would be.
    void removeMethod(const std::string& method) { removed_.insert(method); }
    // The Java side's native reward call for a finished Unity rewarded video (placement id).
    void setUnityRewardListener(std::function<void(const std::string&)> fn);

    bool isShowingAd() const { return static_cast<bool>(card_); }
    bool isBannerVisible() const { return state_->bannerVisible; }

  private:
    struct Answer {
        enum Kind { Void, Bool, Int } kind = Void;
        int value = 0;
    };
    using Run = std::function<Answer(const std::vector<engine::JavaArg>&)>;
    struct Method {
        std::string signature;
        Run run;
    };
    // What an ad card still needs when it finishes, even if the network is gone by then.
    struct State {
        bool bannerVisible = false;
        bool rewardGranted = false;
        std::function<void(const std::string&)> unityReward;
    };

    void respond(const java_api::Method& method, Run run);
    void actAsUnity();
    void actAsFacebook();
    bool call(const std::string& cls, const std::string& method, const std::string& signature,
              const std::vector<engine::JavaArg>& args, Answer::Kind expected, Answer* answer);
    const Method* find(const std::string& cls, const std::string& method,
                       const std::string& signature) const;
    void showAd(AdKind kind, const std::string& placement);

    std::set<AdKind> ready_;
    std::set<std::string> removed_;
    std::map<std::string, Method> methods_;  // by "Class.method"
    std::shared_ptr<State> state_;
    engine::WeakRef<engine::Node> card_;
};
