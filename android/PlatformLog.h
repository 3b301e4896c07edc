#pragma once

namespace tidyup::android {

// Routes the engine's Android log to the platform log: logcat on a device, standard error
// elsewhere.
void installPlatformLog();

}  // namespace tidyup::android
