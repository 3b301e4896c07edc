#include <cstdio>

#include "engine/backend/Window.h"

// Linked when the build has no desktop front end (SDL2 missing).
namespace engine {

bool windowAvailable() {
    return false;
}

int runWindow(Application&, const WindowOptions&, const FrameHook&) {
    std::fputs("tidyup: this build has no window; use --headless\n", stderr);
    return 2;
}

}  // namespace engine
