/*
 * Gives the engine's log one sink function, with the output chosen at compile time; until
 * installPlatformLog() has run, nothing logged comes through here.
 */
#include "android/PlatformLog.h"

#include <cstdio>
#include <string>

#include "engine/bridge/AndroidLog.h"

#ifdef __ANDROID__
#include <android/log.h>
#endif

namespace tidyup::android {

namespace {

#ifndef __ANDROID__
// logcat's letters for the priorities 2 (verbose) to 7 (fatal).
char priorityLetter(int priority) {
    constexpr const char* kLetters = "VDIWEF";
    // The range test guards the index: priority 4 reads kLetters[2], 'I', while 1 or 8 gives '?'.
    return priority >= 2 && priority <= 7 ? kLetters[priority - 2] : '?';
}
#endif

void writeToPlatformLog(int priority, const std::string& tag, const std::string& text) {
#ifdef __ANDROID__
    __android_log_write(priority, tag.c_str(), text.c_str());
#else
    std::fprintf(stderr, "%c/%s: %s\n", priorityLetter(priority), tag.c_str(), text.c_str());
#endif
}

}  // namespace

void installPlatformLog() {
    engine::setAndroidLogSink(writeToPlatformLog);
}

}  // namespace tidyup::android
