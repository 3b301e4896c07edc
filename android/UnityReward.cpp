#include "android/UnityReward.h"

#include "ads/JavaApi.h"
#include "ads/UnityAdsJNI.h"
#include "engine/bridge/AndroidLog.h"

namespace {

// The string's "utf-8" bytes: the JNI UTF calls give modified UTF-8, which writes characters
// outside the basic plane (and NUL) differently.
std::string utf8(JNIEnv* env, jstring text) {
    if (!text) return {};
    jclass stringClass = env->GetObjectClass(text);
    jmethodID getBytes = env->GetMethodID(stringClass, "getBytes", "(Ljava/lang/String;)[B");
    env->DeleteLocalRef(stringClass);
    if (!getBytes) {
        env->ExceptionClear();
        return {};
    }
    jstring charset = env->NewStringUTF("utf-8");
    if (!charset) {
        env->ExceptionClear();
        return {};
    }
    auto bytes = static_cast<jbyteArray>(env->CallObjectMethod(text, getBytes, charset));
    env->DeleteLocalRef(charset);
    if (env->ExceptionCheck() || !bytes) {
        env->ExceptionClear();
        if (bytes) env->DeleteLocalRef(bytes);
        return {};
    }
    std::string out(static_cast<size_t>(env->GetArrayLength(bytes)), '\0');
    env->GetByteArrayRegion(bytes, 0, static_cast<jsize>(out.size()),
                            reinterpret_cast<jbyte*>(out.data()));
    env->DeleteLocalRef(bytes);
    return out;
}

// UnityAdsJNI.reward(String placement), called by the Java side on any of its threads.
void JNICALL unityReward(JNIEnv* env, jclass /*cls*/, jstring placement) {
    UnityRewardReceived(utf8(env, placement).c_str());
}

}  // namespace

bool tidyup::android::registerUnityReward(JNIEnv* env, const std::string& classPath) {
    const java_api::Method& m = java_api::kUnityReward;
    jclass cls = env->FindClass(classPath.c_str());
    if (!cls) {
        env->ExceptionClear();
        engine::androidLog(engine::kLogDebug, m.cls, "cannot find class " + classPath);
        return false;
    }
    // The JDK's jni.h takes plain char pointers; the names are only read.
    const JNINativeMethod method{const_cast<char*>(m.name), const_cast<char*>(m.signature),
                                 reinterpret_cast<void*>(&unityReward)};
    const bool registered = env->RegisterNatives(cls, &method, 1) == JNI_OK;
    if (!registered) {
        env->ExceptionClear();
        engine::androidLog(engine::kLogDebug, m.cls,
                           std::string("cannot register native ") + m.name + m.signature);
    }
    env->DeleteLocalRef(cls);
    return registered;
}
