#include <jni.h>

#include <memory>

#include "ads/JavaApi.h"
#include "android/JniBridge.h"
#include "android/PlatformLog.h"
#include "android/StartHook.h"
#include "android/UnityReward.h"
#include "engine/bridge/JavaBridge.h"

// The JVM calls this when the Java side loads our library.
extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void* /*reserved*/) {
    JNIEnv* env = nullptr;
    if (vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) != JNI_OK) return JNI_ERR;
    tidyup::android::installPlatformLog();
    auto bridge = std::make_unique<tidyup::android::JniBridge>(vm, TIDYUP_JAVA_PACKAGE);
    // Without the class only the Unity reward is lost (and logged): the game still starts.
    tidyup::android::registerUnityReward(env, bridge->classPath(java_api::kUnityClass));
    engine::JavaBridge::install(std::move(bridge));
    tidyup_android_app_init(env);
    return JNI_VERSION_1_6;
}
