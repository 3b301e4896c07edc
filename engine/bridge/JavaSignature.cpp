/*
 * Matches a call against a JNI signature by stripping each argument's type code from the front of
 * the parameter list.
 */
#include "engine/bridge/JavaSignature.h"

namespace engine {

SignatureFit fitSignature(std::string_view signature, const std::vector<JavaArg>& args,
                          char result) {
    const size_t close = signature.find(')');
    // Exactly one character may follow the parenthesis: in "(Z)V" close is 2 and the size 4.
    if (close == std::string_view::npos || close + 2 != signature.size() ||
        signature[close + 1] != result)
        return SignatureFit::WrongResult;

    constexpr std::string_view kString = "Ljava/lang/String;";
    if (!signature.starts_with('(')) return SignatureFit::WrongArguments;
    std::string_view rest = signature.substr(1, close - 1);
    for (const JavaArg& arg : args) {
        const std::string_view expected = std::holds_alternative<bool>(arg) ? "Z" : kString;
        if (!rest.starts_with(expected)) return SignatureFit::WrongArguments;
        rest.remove_prefix(expected.size());
    }
    // Leftover text means the signature wants more arguments than were given.
    return rest.empty() ? SignatureFit::Fits : SignatureFit::WrongArguments;
}

}  // namespace engine
