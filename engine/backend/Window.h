#pragma once

#include <functional>
#include <string>

#include "engine/core/Application.h"

namespace engine {

struct WindowOptions {
    std::string title;  // of the window, and the name of its view
    int width = 1280;
    int height = 768;
    float speed = 1;         // game seconds per real second; infinity: one step a drawing,
                             // unpaced
    std::string frameTimes;  // each pass of the loop, "<game time>\t<scene>\t<ms>" a line
    double until = -1;       // stop after this much game time; negative: run until closed
    std::string screenshot;  // PNG of the last frame, read back from the renderer
};

// Called before every frame with the game time; returning false closes the window.
using FrameHook = std::function<bool(double gameTime)>;

// Is there a display for a window? (Without one the desktop front end cannot start.)
bool windowAvailable();

// The desktop front end: opens the window, installs its audio and platform services,
// launches the application and runs the frame loop. Returns the process exit code.
int runWindow(Application& app, const WindowOptions& options, const FrameHook& beforeFrame);

}  // namespace engine
