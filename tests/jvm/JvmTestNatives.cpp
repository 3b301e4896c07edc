// Native entries of TestMain: they run the game's ad code inside the JVM and let the Java
// side read what the native side logged and changed.
#include <jni.h>

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "ads/FacebookAdHelper.h"
#include "ads/HelloWorld.h"
#include "ads/UnityAdsJNI.h"
#include "android/JniBridge.h"
#include "android/StartHook.h"
#include "engine/bridge/AndroidLog.h"
#include "engine/director/Director.h"
#include "frame/Router.h"
#include "state/GameState.h"

namespace {

// The sink appends to logText on whichever thread happens to log, including the extra thread of
// opOnNativeThread, while takeLog empties it from a Java call. Both therefore hold this mutex
// around the text.
std::mutex logMutex;
std::string logText;

// Java receives every result as text, so booleans travel as the words true and false.
std::string yes(bool b) {
    return b ? "true" : "false";
}

// The function is a template argument, so each instantiation is an ordinary function without
// arguments that fits the table's std::function type. An empty result means only that the call
// returned.
template <void (*F)()>
std::string voidOp() {
    F();
    return "";
}

template <bool (*F)()>
std::string boolOp() {
    return yes(F());
}

// The table is built on the first call, and the language makes that initialisation happen once
// even with several threads. Afterwards it is only read, so run can look names up from any thread
// without a lock.
const std::map<std::string, std::function<std::string()>>& ops() {
    using engine::JavaBridge;
    static const std::map<std::string, std::function<std::string()>> table = {
        {"HelloWorld::initUnityAdsFunc", voidOp<HelloWorld::initUnityAdsFunc>},
        {"HelloWorld::IsRewardLoaded", boolOp<HelloWorld::IsRewardLoaded>},
        {"HelloWorld::ShowUnityRewardedVideoAd", voidOp<HelloWorld::ShowUnityRewardedVideoAd>},
        {"HelloWorld::IsInterstitialLoaded", boolOp<HelloWorld::IsInterstitialLoaded>},
        {"HelloWorld::ShowUnityFullScreenAd", voidOp<HelloWorld::ShowUnityFullScreenAd>},
        {"UnityAdsShow", [] { return UnityAdsShow("rewardedVideo"), std::string(); }},
        {"FacebookAdHelper::init", voidOp<FacebookAdHelper::init>},
        {"FacebookAdHelper::InitializeFacebookAds",
         voidOp<FacebookAdHelper::InitializeFacebookAds>},
        {"FacebookAdHelper::LoadInterstitialAd", voidOp<FacebookAdHelper::LoadInterstitialAd>},
        {"FacebookAdHelper::LoadRewardedAd", voidOp<FacebookAdHelper::LoadRewardedAd>},
        {"FacebookAdHelper::ShowInterstitialAd", voidOp<FacebookAdHelper::ShowInterstitialAd>},
        {"FacebookAdHelper::ShowRewardedAd", voidOp<FacebookAdHelper::ShowRewardedAd>},
        {"FacebookAdHelper::ShowBannerAd", voidOp<FacebookAdHelper::ShowBannerAd>},
        {"FacebookAdHelper::HideBannerAd", voidOp<FacebookAdHelper::HideBannerAd>},
        {"FacebookAdHelper::ShowMessage", voidOp<FacebookAdHelper::ShowMessage>},
        {"FacebookAdHelper::Get_Banner_Height",
         [] { return std::to_string(FacebookAdHelper::Get_Banner_Height()); }},
        {"FacebookAdHelper::BannerAdVisibility", boolOp<FacebookAdHelper::BannerAdVisibility>},
        {"FacebookAdHelper::IsRewardedLoaded", boolOp<FacebookAdHelper::IsRewardedLoaded>},
        {"FacebookAdHelper::IsInterstitialLoaded", boolOp<FacebookAdHelper::IsInterstitialLoaded>},
        {"FacebookAdHelper::GetReward", boolOp<FacebookAdHelper::GetReward>},
        {"bool argument for a String parameter",
         [] {
             // The signature promises a String but the argument is a bool. The returned word tells
             // whether the bridge reported the call as made.
             return yes(JavaBridge::instance().callStaticVoid("UnityAdsJNI", "UnityAdsShow",
                                                              "(Ljava/lang/String;)V", {true}));
         }},
        {"bool call of a void method",
         [] {
             // Starts as true so that a false result proves two things: the call was reported as
             // not made, and the bridge overwrote the answer. If either stays true, the operation
             // returns true.
             bool answer = true;
             bool called = JavaBridge::instance().callStaticBool(
                 "UnityAdsJNI", "UnityAdsShow", "(Ljava/lang/String;)V",
                 {std::string("rewardedVideo")}, &answer);
             return yes(called || answer);
         }},
        {"missing argument",
         [] {
             // The signature takes a String and a boolean, but one argument is passed.
             return yes(JavaBridge::instance().callStaticVoid("UnityAdsJNI", "UnityAdsInitialize",
                                                              "(Ljava/lang/String;Z)V",
                                                              {std::string("1")}));
         }},
    };
    return table;
}

// An unknown name comes back as a readable text instead of an exception, so a misspelt operation
// shows up in the string that Java gets.
std::string run(const std::string& name) {
    auto it = ops().find(name);
    return it == ops().end() ? "no such operation: " + name : it->second();
}

// The characters are copied before they are released, because the pointer is invalid after that.
// If the JVM cannot provide them the result is empty. The string itself must not be null.
std::string text(JNIEnv* env, jstring s) {
    const char* chars = env->GetStringUTFChars(s, nullptr);
    std::string out = chars ? chars : "";
    if (chars) env->ReleaseStringUTFChars(s, chars);
    return out;
}

}  // namespace

extern "C" {

// Present so the JVM does not run the game library's load hook a second time for us.
JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM*, void*) {
    // The JVM refuses to load a library whose hook returns a version it does not support.
    return JNI_VERSION_1_6;
}

JNIEXPORT void JNICALL Java_TestMain_captureLog(JNIEnv*, jclass) {
    // One entry per line, as priority, tag and text: priority 4, tag T and text x become "4|T|x"
    // and a newline. The sink uses globals alone, so it can stay installed after this call
    // returns.
    engine::setAndroidLogSink([](int priority, const std::string& tag, const std::string& line) {
        std::lock_guard lock(logMutex);
        logText += std::to_string(priority) + "|" + tag + "|" + line + "\n";
    });
}

// The log goes out as raw bytes, because NewStringUTF demands modified UTF-8 and log text need not
// be that. Swapping under the lock empties the log in one step: a line logged later belongs to the
// next call.
JNIEXPORT jbyteArray JNICALL Java_TestMain_takeLog(JNIEnv* env, jclass) {
    std::string taken;
    {
        std::lock_guard lock(logMutex);
        taken.swap(logText);
    }
    jbyteArray bytes = env->NewByteArray(static_cast<jsize>(taken.size()));
    // A failed allocation gives null and leaves a Java exception pending, which is raised when
    // this method returns.
    if (bytes)
        env->SetByteArrayRegion(bytes, 0, static_cast<jsize>(taken.size()),
                                reinterpret_cast<const jbyte*>(taken.data()));
    return bytes;
}

// A JNIEnv is valid only on its own thread, so the bridge is given the JavaVM, which all threads
// share.
JNIEXPORT void JNICALL Java_TestMain_usePackage(JNIEnv* env, jclass, jstring package) {
    JavaVM* vm = nullptr;
    env->GetJavaVM(&vm);
    engine::JavaBridge::install(
        std::make_unique<tidyup::android::JniBridge>(vm, text(env, package)));
}

JNIEXPORT jboolean JNICALL Java_TestMain_bridgeIsJni(JNIEnv*, jclass) {
    // Casting the address gives null for another kind of bridge; casting the reference would
    // throw.
    return dynamic_cast<tidyup::android::JniBridge*>(&engine::JavaBridge::instance()) != nullptr;
}

JNIEXPORT jstring JNICALL Java_TestMain_op(JNIEnv* env, jclass, jstring name) {
    return env->NewStringUTF(run(text(env, name)).c_str());
}

// Returns the result of the last run only. With times at zero or below nothing runs and the result
// is empty.
JNIEXPORT jstring JNICALL Java_TestMain_repeat(JNIEnv* env, jclass, jstring name, jint times) {
    std::string op = text(env, name), result;
    for (jint i = 0; i < times; ++i) result = run(op);
    return env->NewStringUTF(result.c_str());
}

JNIEXPORT jstring JNICALL Java_TestMain_opOnNativeThread(JNIEnv* env, jclass, jstring name) {
    // The name is read before the thread starts, because env belongs to the calling thread. The
    // join makes it sound to capture the locals by reference and to read result afterwards.
    std::string op = text(env, name), result;
    std::thread([&] { result = run(op); }).join();
    return env->NewStringUTF(result.c_str());
}

JNIEXPORT void JNICALL Java_TestMain_stage(JNIEnv*, jclass, jboolean helloWorldLayer) {
    engine::Director& director = engine::Director::instance();
    // The reset comes first so that the new scene does not join one left by an earlier stage call.
    director.reset();
    director.runWithScene(helloWorldLayer ? makeScene<HelloWorld>() : makeScene<engine::Layer>());
}

JNIEXPORT void JNICALL Java_TestMain_frame(JNIEnv*, jclass) {
    // Time passes here in fixed steps: sixty calls make one second.
    engine::Director::instance().frame(1.0f / 60);
}

JNIEXPORT jboolean JNICALL Java_TestMain_rewardLoaded(JNIEnv*, jclass) {
    return ISREWARDLOADED;
}

JNIEXPORT void JNICALL Java_TestMain_clearReward(JNIEnv*, jclass) {
    ISREWARDLOADED = false;
}

JNIEXPORT void JNICALL Java_TestMain_startHook(JNIEnv* env, jclass) {
    tidyup_android_app_init(env);
}

JNIEXPORT jlong JNICALL Java_TestMain_application(JNIEnv*, jclass) {
    // The pointer becomes a plain number that Java can compare, with 0 for null; it gives no
    // access to the object.
    return static_cast<jlong>(reinterpret_cast<intptr_t>(tidyup::android::application()));
}

}  // extern "C"
