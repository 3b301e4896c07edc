// The desktop front end as a module the tidyup command loads only when a window is asked
// for: SDL and its sound and font libraries (about seventy shared libraries) cost a headless
// run most of its start-up.
#include "app/WindowModule.h"

#include "engine/backend/Window.h"

extern "C" {

__attribute__((visibility("default"))) bool tidyup_window_available() {
    return engine::windowAvailable();
}

__attribute__((visibility("default"))) int tidyup_run_window(engine::Application* app,
                                                             const engine::WindowOptions* options,
                                                             const engine::FrameHook* hook) {
    return engine::runWindow(*app, *options, *hook);
}
}
