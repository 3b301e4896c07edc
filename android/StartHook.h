#pragma once

#include <jni.h>

#include "engine/core/Application.h"

// The game's start hook: the engine's library-load hook calls it once the Java side has
// loaded the native library. Installs a new application object, destroying the one before.
extern "C" JNIEXPORT void tidyup_android_app_init(JNIEnv* env);

namespace tidyup::android {

// The application object the start hook installed, or null before it ran.
engine::Application* application();

}  // namespace tidyup::android
