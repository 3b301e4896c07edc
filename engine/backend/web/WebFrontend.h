#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/Types.h"

namespace engine {

struct BrowserOptions {
    // The page's title and the name of the view; the heading of the page's own cards.
    std::string title;
    // Names the localStorage entry of the settings ("<folder>.settings").
    std::string settingsFolder;
    // The first line of the settings text, a comment.
    std::string settingsHeading;
    // Folder of the preloaded asset package in the browser's file system.
    const char* assetDirectory = "/assets";
    std::optional<uint32_t> seed;
    // Game time moves only when the page calls tidyupAdvance(frames): the browser test
    // then sees the same moments as the headless front end.
    bool manualClock = false;
    // Game seconds per real second on the browser's clock.
    double speed = 1;
    // The event log goes to the console (one line each) only when asked for.
    bool log = false;
    // Before every frame, with the game time that frame reaches: the autoplay player queues
    // its touches here. Once it returns false it is not called again; the game goes on.
    std::function<bool(double frameEnd)> beforeFrame;
};

// The browser front end: a WebGL canvas filling the page with the frame fitted to it
// (fitFrame), Web Audio, localStorage settings, pointer and keyboard input; a hidden tab
// or a device held upright sends the game to the background until it comes back.
// Launches the application and hands the frame loop to the browser; returns at once.
int runBrowser(Application& app, const BrowserOptions& options);

}  // namespace engine
