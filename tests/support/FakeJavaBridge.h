/*
 * Lets tests run code that calls into Java with no Java present. The bool and int calls go through
 * callStaticVoid, so the check for absent methods and the recording sit in one place, and only
 * then is a result looked up in a table. Lookups use the method name alone, so two classes with a
 * same-named method share one answer. Afterwards a test reads the record as it is, or through
 * trace and count.
 */
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/bridge/JavaBridge.h"

namespace testing_support {

// A scripted Java side: answers by method name, records every call it received.
class FakeJavaBridge : public engine::JavaBridge {
  public:
    struct Call {
        std::string cls, method, signature;
        std::vector<engine::JavaArg> args;
    };

    std::map<std::string, bool> answers;  // method -> boolean result
    std::map<std::string, int> numbers;   // method -> int result
    std::set<std::string> missing;        // methods the Java class lacks
    std::vector<Call> calls;

    bool hasStaticMethod(const std::string&, const std::string& method,
                         const std::string&) override {
        return !missing.count(method);
    }
    bool callStaticVoid(const std::string& cls, const std::string& method,
                        const std::string& signature,
                        const std::vector<engine::JavaArg>& args) override {
        // A missing method fails before it is recorded, so `calls` holds only the calls that
        // succeeded.
        if (missing.count(method)) return false;
        calls.push_back({cls, method, signature, args});
        return true;
    }
    bool callStaticBool(const std::string& cls, const std::string& method,
                        const std::string& signature, const std::vector<engine::JavaArg>& args,
                        bool* result) override {
        // On failure *result stays as the caller set it. A method without an entry still succeeds,
        // with false; testing count first keeps operator[] from adding an entry for it.
        if (!callStaticVoid(cls, method, signature, args)) return false;
        *result = answers.count(method) ? answers[method] : false;
        return true;
    }
    bool callStaticInt(const std::string& cls, const std::string& method,
                       const std::string& signature, const std::vector<engine::JavaArg>& args,
                       int* result) override {
        if (!callStaticVoid(cls, method, signature, args)) return false;
        *result = numbers.count(method) ? numbers[method] : 0;
        return true;
    }

    // Method names in call order, e.g. "UnityAdsIsReady(FullScreenAd)".
    std::vector<std::string> trace() const {
        std::vector<std::string> out;
        for (const Call& c : calls) {
            std::string s = c.method;
            if (!c.args.empty()) {
                s += "(";
                for (size_t i = 0; i < c.args.size(); ++i) {
                    if (i) s += ",";
                    // get_if gives null for anything but a string, and std::get<bool> throws if
                    // the value is not a bool either, so an argument must be one of the two.
                    // Arguments "a" and true print as "(a,true)".
                    if (auto* str = std::get_if<std::string>(&c.args[i]))
                        s += *str;
                    else
                        s += std::get<bool>(c.args[i]) ? "true" : "false";
                }
                s += ")";
            }
            out.push_back(s);
        }
        return out;
    }
    size_t count(const std::string& method) const {
        size_t n = 0;
        for (const Call& c : calls) n += c.method == method;
        return n;
    }
};

}  // namespace testing_support
