/*
 * Checks fitSignature, which compares a JNI method signature with the arguments about to be passed
 * and the result letter about to be read. A table pairs each call with its expected verdict, and
 * one loop runs it.
 */
#include <gtest/gtest.h>

#include "engine/bridge/JavaSignature.h"

using namespace engine;

TEST(JavaSignature, FitsOnlyTheArgumentsInOrderAndTheResultRead) {
    const std::string text = "rewardedVideo";
    struct Case {
        const char* signature;
        std::vector<JavaArg> args;
        char result;
        SignatureFit fit;
    };
    const Case cases[] = {
        {"()V", {}, 'V', SignatureFit::Fits},
        {"(Ljava/lang/String;Z)V", {text, false}, 'V', SignatureFit::Fits},
        {"(Ljava/lang/String;)Z", {text}, 'Z', SignatureFit::Fits},
        {"()I", {}, 'I', SignatureFit::Fits},
        {"()Z", {}, 'I', SignatureFit::WrongResult},
        {"()", {}, 'V', SignatureFit::WrongResult},
        {"()VV", {}, 'V', SignatureFit::WrongResult},
        {"V", {}, 'V', SignatureFit::WrongResult},
        {"(Ljava/lang/String;)Z", {true}, 'Z', SignatureFit::WrongArguments},
        {"(Ljava/lang/String;)V", {}, 'V', SignatureFit::WrongArguments},
        {"()V", {text}, 'V', SignatureFit::WrongArguments},
        {"(ZLjava/lang/String;)V", {text, true}, 'V', SignatureFit::WrongArguments},
        {"(I)V", {true}, 'V', SignatureFit::WrongArguments},
        {"(Ljava/lang/Object;)V", {text}, 'V', SignatureFit::WrongArguments},
        {"x)V", {}, 'V', SignatureFit::WrongArguments},
    };
    // The streamed signature tells which row failed, as the rows share one assertion.
    for (const Case& c : cases)
        EXPECT_EQ(fitSignature(c.signature, c.args, c.result), c.fit) << c.signature;
}
