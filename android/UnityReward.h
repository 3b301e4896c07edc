#pragma once

#include <jni.h>

#include <string>

namespace tidyup::android {

// Registers the native reward method of the Unity bridge class (JNI path, e.g.
// "com/tidyup/game/UnityAdsJNI") as the game's Java API names it. False, with the reason
// logged, when the class or its native method is not there.
bool registerUnityReward(JNIEnv* env, const std::string& classPath);

}  // namespace tidyup::android
