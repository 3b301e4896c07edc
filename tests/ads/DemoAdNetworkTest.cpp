#include <gtest/gtest.h>

#include "Harness.h"
#include "ads/AdRequests.h"
#include "ads/FacebookAdHelper.h"
#include "ads/HelloWorld.h"
#include "ads/UnityAdsJNI.h"
#include "ads/demo/DemoAdNetwork.h"
#include "engine/director/Director.h"
#include "engine/scene/DrawList.h"
#include "state/GameState.h"

using namespace engine;

namespace {

// Counts the taps that reach the game.
class TapCounter : public Layer {
  public:
    TapCounter() { setTouchEnabled(true); }
    bool onTouchBegan(const Touch&) override {
        ++taps;
        return true;
    }
    int taps = 0;
};

struct Demo {
    testing_support::Harness h;
    DemoAdNetwork* ads;
    explicit Demo(std::set<AdKind> ready = allAdKinds()) {
        resetGameState();
        auto net = std::make_unique<DemoAdNetwork>(std::move(ready));
        ads = net.get();
        JavaBridge::install(std::move(net));
    }
    ~Demo() {
        JavaBridge::install(nullptr);
        resetGameState();
    }
    // The last line of a category, without its time.
    std::string last(const std::string& category) const {
        for (auto it = h.log().rbegin(); it != h.log().rend(); ++it) {
            const size_t tab = it->find('\t');
            if (it->compare(tab + 1, category.size() + 1, category + "\t") == 0)
                return it->substr(tab + 1);
        }
        return "";
    }
};

}  // namespace

TEST(DemoAdNetwork, ReadinessFollowsTheConfiguredKinds) {
    struct Case {
        const char* ads;
        bool fbInterstitial, fbRewarded, unityInterstitial, unityRewarded;
    };
    const Case cases[] = {
        {"all", true, true, true, true},
        {"none", false, false, false, false},
        {"fb-rewarded,unity-interstitial", false, true, true, false},
        {"unity-rewarded", false, false, false, true},
    };
    for (const Case& c : cases) {
        std::set<AdKind> kinds;
        std::string error;
        ASSERT_TRUE(parseAdKinds(c.ads, kinds, error)) << error;
        Demo d(kinds);
        EXPECT_EQ(FacebookAdHelper::IsInterstitialLoaded(), c.fbInterstitial) << c.ads;
        EXPECT_EQ(FacebookAdHelper::IsRewardedLoaded(), c.fbRewarded) << c.ads;
        EXPECT_EQ(HelloWorld::IsInterstitialLoaded(), c.unityInterstitial) << c.ads;
        EXPECT_EQ(HelloWorld::IsRewardLoaded(), c.unityRewarded) << c.ads;
        // Placements are matched exactly, as the Unity SDK does.
        EXPECT_FALSE(UnityAdsIsReady("RewardedVideo")) << c.ads;
        EXPECT_FALSE(UnityAdsIsReady("fullscreenad")) << c.ads;
    }
}

TEST(DemoAdNetwork, RejectsUnknownAdKinds) {
    for (const char* bad : {"", "fb", "All", "fb-rewarded,", "fb-rewarded,,unity-rewarded",
                            "all,fb-rewarded", "fb-banner"}) {
        std::set<AdKind> kinds = {AdKind::UnityRewarded};
        std::string error;
        EXPECT_FALSE(parseAdKinds(bad, kinds, error)) << bad;
        EXPECT_NE(error.find("unknown ad kind"), std::string::npos) << bad;
        EXPECT_EQ(kinds, std::set<AdKind>{AdKind::UnityRewarded}) << "changed by " << bad;
    }
}

TEST(DemoAdNetwork, ShownAdCoversTheScreenAndBlocksInputForThreeSeconds) {
    Demo d;
    auto scene = Scene::create();
    auto* game = scene->addChild(std::make_unique<TapCounter>());
    d.h.runScene(std::move(scene));

    requestInterstitial();
    EXPECT_TRUE(d.ads->isShowingAd());
    EXPECT_TRUE(Director::instance().isInputBlocked());
    // A second request while the card is up does not stack another card.
    requestInterstitial();
    EXPECT_EQ(Director::instance().overlay().getChildrenCount(), 1u);

    DrawList list;
    Director::instance().buildDrawList(list);
    ASSERT_FALSE(list.quads.empty());
    bool covered = false;
    for (const DrawQuad& q : list.quads)
        covered |= !q.texture && q.width == 1024 && q.height == 768 && q.color.r < 0.2f;
    EXPECT_TRUE(covered);

    d.h.step(2.9f);
    d.h.tap(nullptr, {512, 384});
    EXPECT_EQ(game->taps, 0);
    EXPECT_TRUE(d.ads->isShowingAd());

    d.h.step(0.2f);
    EXPECT_FALSE(d.ads->isShowingAd());
    EXPECT_FALSE(Director::instance().isInputBlocked());
    EXPECT_EQ(Director::instance().overlay().getChildrenCount(), 0u);
    d.h.tap(nullptr, {512, 384});
    EXPECT_EQ(game->taps, 1);
}

TEST(DemoAdNetwork, FinishedFacebookVideoGrantsExactlyOnce) {
    Demo d({AdKind::FacebookRewarded});
    requestRewardedVideo();
    ASSERT_TRUE(d.ads->isShowingAd());
    EXPECT_FALSE(FacebookAdHelper::GetReward());  // not before the video has ended
    d.h.step(3.1f);
    EXPECT_TRUE(FacebookAdHelper::GetReward());
    for (int frame = 0; frame < 3; ++frame) {
        d.h.frames(1);
        EXPECT_FALSE(FacebookAdHelper::GetReward()) << frame;
    }
    // A Facebook interstitial grants nothing.
    d.ads->setReady(AdKind::FacebookInterstitial, true);
    requestInterstitial();
    d.h.step(3.1f);
    EXPECT_FALSE(FacebookAdHelper::GetReward());
}

TEST(DemoAdNetwork, FinishedUnityVideoReportsItsPlacementToTheGame) {
    Demo d({AdKind::UnityRewarded, AdKind::UnityInterstitial});
    std::vector<std::string> reported;
    d.ads->setUnityRewardListener([&](const std::string& p) { reported.push_back(p); });
    HelloWorld::ShowUnityFullScreenAd();
    d.h.step(3.1f);
    EXPECT_TRUE(reported.empty());
    HelloWorld::ShowUnityRewardedVideoAd();
    d.h.step(2.9f);
    EXPECT_TRUE(reported.empty());
    d.h.step(0.2f);
    EXPECT_EQ(reported, std::vector<std::string>{"rewardedVideo"});
}

TEST(DemoAdNetwork, NothingReadyMeansNoCardAndTheNoVideoMessage) {
    Demo d(std::set<AdKind>{});
    requestInterstitial();
    requestRewardedVideo();
    FacebookAdHelper::ShowRewardedAd();
    UnityAdsShow("rewardedVideo");
    EXPECT_FALSE(d.ads->isShowingAd());
    EXPECT_FALSE(Director::instance().isInputBlocked());
    ASSERT_EQ(d.h.platform().messages.size(), 1u);
    EXPECT_EQ(d.h.platform().messages[0].first, "No Video");
    EXPECT_NE(d.h.platform().messages[0].second.find("No video is available"), std::string::npos);
}

TEST(DemoAdNetwork, BannerStateAnswersItsQueries) {
    Demo d;
    EXPECT_FALSE(FacebookAdHelper::BannerAdVisibility());
    EXPECT_EQ(FacebookAdHelper::Get_Banner_Height(), 0);
    FacebookAdHelper::ShowBannerAd();
    EXPECT_TRUE(FacebookAdHelper::BannerAdVisibility());
    EXPECT_EQ(FacebookAdHelper::Get_Banner_Height(), DemoAdNetwork::kBannerHeight);
    FacebookAdHelper::HideBannerAd();
    EXPECT_FALSE(FacebookAdHelper::BannerAdVisibility());
}

TEST(DemoAdNetwork, EveryCallIsLoggedWithSignatureArgumentsAndResult) {
    Demo d({AdKind::UnityRewarded});
    UnityAdsInit("3456789", false);
    EXPECT_EQ(d.last("bridge"),
              "bridge\tUnityAdsJNI.UnityAdsInitialize\t(Ljava/lang/String;Z)V\t3456789,false\t");
    EXPECT_TRUE(UnityAdsIsReady("rewardedVideo"));
    EXPECT_EQ(d.last("bridge"),
              "bridge\tUnityAdsJNI.UnityAdsIsReady\t(Ljava/lang/String;)Z\trewardedVideo\ttrue");
    FacebookAdHelper::Get_Banner_Height();
    EXPECT_EQ(d.last("bridge"), "bridge\tFacebookAdsActivity.BannerHeight\t()I\t\t0");
    // The message line follows the call that asked for it.
    FacebookAdHelper::ShowMessage();
    ASSERT_GE(d.h.log().size(), 2u);
    EXPECT_NE(d.h.log().rbegin()[1].find("FacebookAdsActivity.ShowMessage\t()V\t\t"),
              std::string::npos);
    EXPECT_NE(d.h.log().back().find("\tplatform\tmessage No Video\t"), std::string::npos);
}

TEST(DemoAdNetwork, AnswersEveryStaticMethodOfTheJavaApi) {
    Demo d;
    for (const java_api::Method* m : java_api::kStaticMethods)
        EXPECT_TRUE(d.ads->hasStaticMethod(m->cls, m->name, m->signature))
            << m->cls << "." << m->name << m->signature;
    EXPECT_EQ(d.h.logCount("\tbridge-missing\t"), 0u);
}

TEST(DemoAdNetwork, RemovedOrMisnamedMethodsAreMissing) {
    Demo d;
    d.ads->removeMethod("UnityAdsShow");
    d.ads->removeMethod("IsInterstitalLoaded");
    UnityAdsShow("FullScreenAd");
    EXPECT_EQ(d.last("bridge-missing"),
              "bridge-missing\tUnityAdsJNI.UnityAdsShow\t(Ljava/lang/String;)V");
    EXPECT_TRUE(
        d.h.logContains("android-log\tUnityAdsJNI\tFailed to find static method of "
                        "UnityAdsShow"));
    EXPECT_FALSE(d.ads->isShowingAd());
    // The interstitial then falls through to Unity, whose show is gone too: no card.
    requestInterstitial();
    EXPECT_FALSE(d.ads->isShowingAd());

    JavaBridge& java = JavaBridge::instance();
    bool answer = true;
    const size_t missingBefore = d.h.logCount("\tbridge-missing\t");
    EXPECT_FALSE(
        java.callStaticBool("FacebookAdsActivity", "IsRewardedLoaded", "()I", {}, &answer));
    EXPECT_FALSE(java.callStaticVoid("FacebookAdActivity", "ShowBanner", "()V", {}));
    EXPECT_FALSE(java.hasStaticMethod("UnityAdsJNI", "UnityAdsIsReady", "()Z"));
    EXPECT_TRUE(java.hasStaticMethod("UnityAdsJNI", "UnityAdsIsReady", "(Ljava/lang/String;)Z"));
    EXPECT_EQ(d.h.logCount("\tbridge-missing\t"), missingBefore + 3);
    EXPECT_TRUE(answer);  // untouched on failure
}

TEST(DemoAdNetwork, CallsThatDoNotFitTheSignatureAreRefused) {
    Demo d;
    JavaBridge& java = JavaBridge::instance();
    bool answer = false;
    int number = 0;
    EXPECT_FALSE(java.callStaticBool("UnityAdsJNI", "UnityAdsIsReady", "(Ljava/lang/String;)Z",
                                     {true}, &answer));
    EXPECT_FALSE(java.callStaticVoid("UnityAdsJNI", "UnityAdsShow", "(Ljava/lang/String;)V", {}));
    EXPECT_FALSE(java.callStaticInt("FacebookAdsActivity", "IsRewardedLoaded", "()Z", {}, &number));
    EXPECT_EQ(d.h.logCount("\terror\tbridge "), 3u);
    EXPECT_EQ(d.h.logCount("\tbridge\t"), 0u);
    EXPECT_FALSE(d.ads->isShowingAd());
}

TEST(DemoAdNetwork, CardOutlivingItsNetworkStillClearsAway) {
    Demo d;
    FacebookAdHelper::ShowRewardedAd();
    JavaBridge::install(nullptr);  // the network is gone while its card is up
    d.h.step(3.1f);
    EXPECT_FALSE(Director::instance().isInputBlocked());
    EXPECT_EQ(Director::instance().overlay().getChildrenCount(), 0u);
}
