#include "android/StartHook.h"

#include <memory>

#include "engine/bridge/AndroidLog.h"
#include "frame/GameApp.h"
#include "game/Routes.h"

namespace {

std::unique_ptr<GameApp>& holder() {
    static std::unique_ptr<GameApp> app;
    return app;
}

}  // namespace

extern "C" JNIEXPORT void tidyup_android_app_init(JNIEnv* /*env*/) {
    engine::androidLog(engine::kLogDebug, "main", __func__);
    // A recreated activity in the same process loads us again: the new object replaces the
    // old one.
    holder().reset(new GameApp(registerRoutes));
}

engine::Application* tidyup::android::application() {
    return holder().get();
}
