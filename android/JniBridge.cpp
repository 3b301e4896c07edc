/*
 * Calls static Java methods through JNI on behalf of the game. Each typed entry point hands call()
 * a small function that makes the matching JNI call; call() checks the signature, gets an
 * environment for the current thread, finds class and method, converts the arguments and cleans
 * up. Classes and methods are looked up anew on each call, so no Java reference is held between
 * calls. Failed lookups come back as false, with no exception left pending.
 */
#include "android/JniBridge.h"

#include <utility>

#include "engine/bridge/JavaSignature.h"
#include "engine/core/EventLog.h"

namespace tidyup::android {

namespace {

// A local reference deleted on scope exit: calls from a thread attached by native code
// have no Java frame to free them.
template <class T>
class Local {
  public:
    Local(JNIEnv* env, T ref) : env_(env), ref_(ref) {}
    // Copying is disabled because two owners would delete the same reference twice.
    Local(const Local&) = delete;
    Local& operator=(const Local&) = delete;
    ~Local() {
        if (ref_) env_->DeleteLocalRef(ref_);
    }
    T get() const { return ref_; }
    explicit operator bool() const { return ref_ != nullptr; }

  private:
    JNIEnv* env_;
    T ref_;
};

// A lookup that failed left an exception pending; the next JNI call would abort on it.
bool clearPending(JNIEnv* env) {
    if (!env->ExceptionCheck()) return false;
    env->ExceptionClear();
    return true;
}

// A class or a static method, or null with no exception left pending.
jclass findClass(JNIEnv* env, const std::string& path) {
    jclass klass = env->FindClass(path.c_str());
    if (!klass) clearPending(env);
    return klass;
}
// A null id means there is no static method with exactly this name and signature; the error that
// Java raised for it has been cleared.
jmethodID findStaticMethod(JNIEnv* env, jclass klass, const std::string& method,
                           const std::string& signature) {
    jmethodID id = env->GetStaticMethodID(klass, method.c_str(), signature.c_str());
    if (!id) clearPending(env);
    return id;
}

// Detaches its thread when the thread ends. It acts only where vm was set, which env() does after
// attaching the thread itself; threads that Java already knew are left attached.
struct Detacher {
    JavaVM* vm = nullptr;
    ~Detacher() {
        if (vm) vm->DetachCurrentThread();
    }
};

}  // namespace

JniBridge::JniBridge(JavaVM* vm, const std::string& package) : vm_(vm) {
    // JNI names classes with slashes, so "a.b" becomes "a/b/". An empty package leaves the prefix
    // empty, without a lone slash.
    for (char c : package) classPrefix_ += c == '.' ? '/' : c;
    if (!classPrefix_.empty()) classPrefix_ += '/';
}

// Returns the environment of the calling thread, attaching the thread if needed, or null on
// failure. An environment is valid on its own thread only, so it is fetched for each call and not
// stored.
JNIEnv* JniBridge::env() const {
    void* env = nullptr;
    jint status = vm_->GetEnv(&env, JNI_VERSION_1_6);
    if (status == JNI_OK) return static_cast<JNIEnv*>(env);
    // Only a detached thread can be helped by attaching; any other status, such as an unsupported
    // JNI version, ends here.
    if (status != JNI_EDETACHED) return nullptr;
    JNIEnv* attached = nullptr;
#ifdef __ANDROID__
    // Android's jni.h declares this parameter as JNIEnv**, the desktop JDK's as void**, hence the
    // two forms.
    status = vm_->AttachCurrentThread(&attached, nullptr);
#else
    status = vm_->AttachCurrentThread(reinterpret_cast<void**>(&attached), nullptr);
#endif
    if (status != JNI_OK) return nullptr;
    // A thread that ends while attached would keep the VM from shutting down.
    thread_local Detacher detacher;
    detacher.vm = vm_;
    return attached;
}

bool JniBridge::hasStaticMethod(const std::string& cls, const std::string& method,
                                const std::string& signature) {
    JNIEnv* e = env();
    if (!e) return false;
    Local<jclass> klass(e, findClass(e, classPath(cls)));
    return klass && findStaticMethod(e, klass.get(), method, signature);
}

// Returns true once the Java method has been invoked, even if it threw. False means it never ran:
// the arguments did not fit, there was no environment, the class or method was not found, or a
// string could not be made.
template <class Invoke>
bool JniBridge::call(const std::string& cls, const std::string& method,
                     const std::string& signature, const std::vector<engine::JavaArg>& args,
                     char returnType, Invoke invoke) {
    // Checked first because JNI reads the argument array by the signature alone and would misread
    // a value of the wrong type.
    if (engine::fitSignature(signature, args, returnType) != engine::SignatureFit::Fits) {
        engine::logError("java bridge: arguments do not fit " + cls + "." + method + signature);
        return false;
    }
    JNIEnv* e = env();
    if (!e) return false;
    Local<jclass> klass(e, findClass(e, classPath(cls)));
    if (!klass) return false;
    jmethodID id = findStaticMethod(e, klass.get(), method, signature);
    if (!id) return false;

    std::vector<jvalue> values(args.size());
    // Remembers the created string references so that they can be deleted below, also when a later
    // argument fails.
    std::vector<jstring> strings;
    strings.reserve(args.size());
    bool made = true;
    for (size_t i = 0; i < args.size(); ++i) {
        if (const bool* b = std::get_if<bool>(&args[i])) {
            // A jvalue is a union: a boolean goes into z and an object reference into l, as the
            // signature expects.
            values[i].z = *b ? JNI_TRUE : JNI_FALSE;
            continue;
        }
        jstring s = e->NewStringUTF(std::get<std::string>(args[i]).c_str());
        // Null means Java could not create the string and left an exception pending. The method is
        // then not called, and the exception is cleared below.
        if (!s) {
            made = false;
            break;
        }
        strings.push_back(s);
        values[i].l = s;
    }
    if (made) {
        invoke(e, klass.get(), id, values.data());
        // The method was found and called; what it threw goes to the platform's error
        // output instead of aborting the next JNI call.
        if (e->ExceptionCheck()) e->ExceptionDescribe();
    } else {
        clearPending(e);
    }
    // Deleted on both paths, since a natively attached thread would otherwise gather references
    // with each call.
    for (jstring s : strings) e->DeleteLocalRef(s);
    return made;
}

bool JniBridge::callStaticVoid(const std::string& cls, const std::string& method,
                               const std::string& signature,
                               const std::vector<engine::JavaArg>& args) {
    return call(cls, method, signature, args, 'V',
                [](JNIEnv* e, jclass k, jmethodID id, const jvalue* v) {
                    e->CallStaticVoidMethodA(k, id, v);
                });
}

bool JniBridge::callStaticBool(const std::string& cls, const std::string& method,
                               const std::string& signature,
                               const std::vector<engine::JavaArg>& args, bool* result) {
    jboolean answer = JNI_FALSE;
    bool called = call(cls, method, signature, args, 'Z',
                       [&answer](JNIEnv* e, jclass k, jmethodID id, const jvalue* v) {
                           answer = e->CallStaticBooleanMethodA(k, id, v);
                           // After an exception the returned value is meaningless. The check has
                           // to be made here, inside the invocation, because call() describes the
                           // exception next, which also clears it.
                           if (e->ExceptionCheck()) answer = JNI_FALSE;
                       });
    // The result is written even on failure, as false, so the caller never reads an unset value.
    if (result) *result = called && answer != JNI_FALSE;
    return called;
}

bool JniBridge::callStaticInt(const std::string& cls, const std::string& method,
                              const std::string& signature,
                              const std::vector<engine::JavaArg>& args, int* result) {
    jint answer = 0;
    bool called = call(cls, method, signature, args, 'I',
                       [&answer](JNIEnv* e, jclass k, jmethodID id, const jvalue* v) {
                           answer = e->CallStaticIntMethodA(k, id, v);
                           if (e->ExceptionCheck()) answer = 0;
                       });
    // As with the boolean call, a failure or an exception gives 0; the return value tells a failed
    // call from a real 0, but not from a method that threw.
    if (result) *result = called ? answer : 0;
    return called;
}

}  // namespace tidyup::android
