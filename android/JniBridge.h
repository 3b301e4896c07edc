#pragma once

#include <jni.h>

#include <string>
#include <vector>

#include "engine/bridge/JavaBridge.h"

namespace tidyup::android {

// The Java bridge over JNI: static methods of classes in one Java package.
class JniBridge : public engine::JavaBridge {
  public:
    // package in Java's dotted form, e.g. "com.tidyup.game".
    JniBridge(JavaVM* vm, const std::string& package);

    bool hasStaticMethod(const std::string& cls, const std::string& method,
                         const std::string& signature) override;
    bool callStaticVoid(const std::string& cls, const std::string& method,
                        const std::string& signature,
                        const std::vector<engine::JavaArg>& args) override;
    bool callStaticBool(const std::string& cls, const std::string& method,
                        const std::string& signature, const std::vector<engine::JavaArg>& args,
                        bool* result) override;
    bool callStaticInt(const std::string& cls, const std::string& method,
                       const std::string& signature, const std::vector<engine::JavaArg>& args,
                       int* result) override;

    // A class of the package in JNI's form: "UnityAdsJNI" -> "com/tidyup/game/UnityAdsJNI".
    std::string classPath(const std::string& cls) const { return classPrefix_ + cls; }

    // The calling thread's environment. A thread the VM does not know yet is attached, and
    // detached again when it ends. Null if the VM refuses.
    JNIEnv* env() const;

  private:
    template <class Invoke>
    bool call(const std::string& cls, const std::string& method, const std::string& signature,
              const std::vector<engine::JavaArg>& args, char returnType, Invoke invoke);

    JavaVM* vm_;
    std::string classPrefix_;  // "com/tidyup/game/"
};

}  // namespace tidyup::android
