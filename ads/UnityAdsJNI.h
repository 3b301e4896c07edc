#pragma once

// The native side of the Unity Ads bridge class "UnityAdsJNI".
extern "C" {
void UnityAdsInit(const char* gameId, bool debugMode);
bool UnityAdsIsReady(const char* placement);
void UnityAdsShow(const char* placement);
}

// The Java side reported a granted Unity reward (any thread): logs it and hands the rest to
// the main thread.
void UnityRewardReceived(const char* placement);
// The main-thread part: the running scene's layer rewards the player if it can.
void applyUnityReward(const char* placement);
