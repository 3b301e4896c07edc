// The window front end, loaded from its module at the first call.
#include <dlfcn.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "app/WindowModule.h"
#include "engine/backend/Window.h"

namespace engine {

namespace {

// After loading, error is set whenever available or run is null, so callers can print it once they
// find the pointer they need missing.
struct WindowModule {
    WindowAvailableFn available = nullptr;
    RunWindowFn run = nullptr;
    std::string error;
};

const WindowModule& windowModule() {
    // The static runs the lambda on the first call only and keeps the result, a failure included:
    // a missing module is not tried again. The handle is never closed, since the function pointers
    // stay valid only while the module is loaded.
    static const WindowModule module = [] {
        WindowModule m;
        std::error_code ec;
        const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
        const std::string path =
            (ec ? std::filesystem::path(".") : exe.parent_path()) / kWindowModule;
        // Bound now, so a module that does not fit this executable fails here, not mid-game.
        void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            const char* why = dlerror();
            m.error = why ? why : path;
            return m;
        }
        // dlsym finds entry points by name alone and the casts are unchecked, so names and
        // signatures must match those the module exports.
        m.available = reinterpret_cast<WindowAvailableFn>(dlsym(handle, "tidyup_window_available"));
        m.run = reinterpret_cast<RunWindowFn>(dlsym(handle, "tidyup_run_window"));
        if (!m.available || !m.run) m.error = path + " lacks the window entry points";
        return m;
    }();
    return module;
}

}  // namespace

bool windowAvailable() {
    const WindowModule& m = windowModule();
    if (!m.available)
        std::fprintf(stderr, "tidyup: cannot load the window front end: %s\n", m.error.c_str());
    return m.available && m.available();
}

// References are passed on as plain pointers; app, options and the hook stay the caller's and must
// live until run returns.
int runWindow(Application& app, const WindowOptions& options, const FrameHook& beforeFrame) {
    const WindowModule& m = windowModule();
    if (!m.run) {
        std::fprintf(stderr, "tidyup: cannot load the window front end: %s\n", m.error.c_str());
        return 2;
    }
    return m.run(&app, &options, &beforeFrame);
}

}  // namespace engine
