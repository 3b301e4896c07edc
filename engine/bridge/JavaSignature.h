#pragma once

#include <string_view>
#include <vector>

#include "engine/bridge/JavaBridge.h"

namespace engine {

// How a call meets a JNI method signature: its arguments in order (only strings and booleans
// cross the bridge) and the result type it reads ('V', 'Z' or 'I'). Any bridge checks this
// before calling, since a mismatch would have the VM read garbage or abort.
enum class SignatureFit { Fits, WrongResult, WrongArguments };
SignatureFit fitSignature(std::string_view signature, const std::vector<JavaArg>& args,
                          char result);

}  // namespace engine
