#include <gtest/gtest.h>

#include "FakeJavaBridge.h"
#include "Harness.h"
#include "ads/AdRequests.h"
#include "ads/HelloWorld.h"
#include "ads/UnityAdsJNI.h"
#include "engine/director/Director.h"
#include "state/GameState.h"

using namespace engine;
using testing_support::FakeJavaBridge;

namespace {

// The ad bridge over a scripted Java side, from the game's first state.
struct Bridge {
    testing_support::Harness h;
    FakeJavaBridge* java;
    Bridge() {
        resetGameState();
        auto fake = std::make_unique<FakeJavaBridge>();
        java = fake.get();
        JavaBridge::install(std::move(fake));
    }
    ~Bridge() {
        JavaBridge::install(nullptr);
        resetGameState();
    }
};

std::unique_ptr<Scene> sceneOf(std::unique_ptr<Layer> layer) {
    auto scene = Scene::create();
    scene->addChild(std::move(layer));
    return scene;
}

}  // namespace

TEST(AdBridge, RewardedVideoOrderAndGrants) {
    {
        Bridge f;  // only Unity: shown, and granted at once
        f.java->answers["UnityAdsIsReady"] = true;
        requestRewardedVideo();
        EXPECT_EQ(f.java->trace(),
                  (std::vector<std::string>{"IsRewardedLoaded", "UnityAdsIsReady(rewardedVideo)",
                                            "UnityAdsIsReady(rewardedVideo)",
                                            "UnityAdsShow(rewardedVideo)"}));
        EXPECT_TRUE(ISREWARDLOADED);
    }
    {
        Bridge f;  // nothing ready: the Java side's message, no grant
        requestRewardedVideo();
        EXPECT_EQ(f.java->count("ShowMessage"), 1u);
        EXPECT_FALSE(ISREWARDLOADED);
    }
    {
        Bridge f;  // Facebook first; its grant comes later
        f.java->answers["IsRewardedLoaded"] = true;
        f.java->answers["UnityAdsIsReady"] = true;
        requestRewardedVideo();
        EXPECT_EQ(f.java->trace(),
                  (std::vector<std::string>{"IsRewardedLoaded", "ShowRewardedVideoAd"}));
        EXPECT_FALSE(ISREWARDLOADED);
    }
}

TEST(AdBridge, OnlyTheExactRewardPlacementGrants) {
    Bridge f;
    HelloWorld hw;
    for (const char* p : {"FullScreenAd", "RewardedVideo", "rewardedvideo", ""}) {
        hw.rewardPlayer(p);
        EXPECT_FALSE(ISREWARDLOADED) << p;
    }
    hw.rewardPlayer("rewardedVideo");
    EXPECT_TRUE(ISREWARDLOADED);
}

TEST(AdBridge, MissingMethodsLogForUnityAndStaySilentForFacebook) {
    Bridge f;
    f.java->missing = {"UnityAdsIsReady", "UnityAdsShow", "IsInterstitalLoaded", "HideBanner"};
    EXPECT_FALSE(HelloWorld::IsInterstitialLoaded());
    UnityAdsShow("FullScreenAd");
    requestInterstitial();
    EXPECT_EQ(f.h.logCount("UnityAdsJNI\tFailed to find static method of UnityAdsIsReady"), 2u);
    EXPECT_EQ(f.h.logCount("UnityAdsJNI\tFailed to find static method of UnityAdsShow"), 1u);
    EXPECT_EQ(f.h.logCount("Failed"), 3u);  // nothing for the Facebook methods
}

TEST(AdBridge, JavaRewardIsLoggedAndAppliedOnMainThreadOnly) {
    Bridge f;
    f.h.runScene(sceneOf(std::make_unique<Layer>()));
    UnityRewardReceived("rewardedVideo");
    EXPECT_TRUE(f.h.logContains("UnityAdsJNI\tplacement id = rewardedVideo"));
    EXPECT_FALSE(f.h.logContains("gameScene is still NULL"));
    f.h.frames(1);
    EXPECT_TRUE(f.h.logContains("UnityAdsJNI\tgameScene is still NULL"));
    EXPECT_FALSE(ISREWARDLOADED);

    auto scene = Scene::create();
    scene->addChild(std::make_unique<HelloWorld>());
    Director::instance().replaceScene(std::move(scene));
    f.h.frames(1);
    UnityRewardReceived("rewardedVideo");
    EXPECT_FALSE(ISREWARDLOADED);
    f.h.frames(1);
    EXPECT_TRUE(ISREWARDLOADED);
}
