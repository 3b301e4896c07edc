#pragma once

// Facebook before Unity; no advertisement when neither has one ready.
void requestInterstitial();

// Facebook before Unity; the Unity path grants the reward at once (the Java side reports
// it only to a layer the game never shows). Without a video the Java side says so.
void requestRewardedVideo();
