#pragma once

#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace engine {

using JavaArg = std::variant<std::string, bool>;

// Static methods of the app's Java classes: look one up by class, name and JNI signature,
// and call it if found. Class names come without their package, which the implementation
// knows.
class JavaBridge {
  public:
    virtual ~JavaBridge() = default;
    virtual bool hasStaticMethod(const std::string& cls, const std::string& method,
                                 const std::string& signature) = 0;
    // Each call returns false (or 0) and does nothing when the method is missing.
    virtual bool callStaticVoid(const std::string& cls, const std::string& method,
                                const std::string& signature, const std::vector<JavaArg>& args) = 0;
    virtual bool callStaticBool(const std::string& cls, const std::string& method,
                                const std::string& signature, const std::vector<JavaArg>& args,
                                bool* result) = 0;
    virtual bool callStaticInt(const std::string& cls, const std::string& method,
                               const std::string& signature, const std::vector<JavaArg>& args,
                               int* result) = 0;

    static JavaBridge& instance();
    static void install(std::unique_ptr<JavaBridge> bridge);
};

// A bridge without any Java side: every lookup fails.
class NoJavaBridge : public JavaBridge {
  public:
    bool hasStaticMethod(const std::string&, const std::string&, const std::string&) override {
        return false;
    }
    bool callStaticVoid(const std::string&, const std::string&, const std::string&,
                        const std::vector<JavaArg>&) override {
        return false;
    }
    bool callStaticBool(const std::string&, const std::string&, const std::string&,
                        const std::vector<JavaArg>&, bool*) override {
        return false;
    }
    bool callStaticInt(const std::string&, const std::string&, const std::string&,
                       const std::vector<JavaArg>&, int*) override {
        return false;
    }
};

}  // namespace engine
