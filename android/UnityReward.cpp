#include <jni.h>

#include <string>

#include "ads/UnityAdsJNI.h"
#include "android/JniNames.h"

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

}  // namespace

// UnityAdsJNI.reward(String placement), called by the Java side on any of its threads.
extern "C" JNIEXPORT void JNICALL TIDYUP_JNI_UNITY_REWARD(JNIEnv* env, jclass /*cls*/,
                                                          jstring placement) {
    UnityRewardReceived(utf8(env, placement).c_str());
}
