#pragma once

#include <functional>
#include <string>

#include "engine/backend/FrameClock.h"
#include "engine/director/Director.h"
#include "engine/media/Texture.h"

namespace engine {

// The front end without window or sound: fixed 1/60 s frames as fast as the machine goes.
class HeadlessFrontend {
  public:
    static constexpr float kFrame = FrameClock::kStep;
    // Called before a frame with the game time it reaches; false ends the run there.
    using FrameHook = std::function<bool(double frameEnd)>;

    // One frame of the director.
    void step();
    // Frames until `seconds` of game time have passed, the game ends or the hook says so.
    void run(double seconds, const FrameHook& beforeFrame = nullptr);
    Image screenshot(int width = 1280, int height = 768) const;
    // False, with the reason in *why, when the file could not be written whole.
    bool writeScreenshot(const std::string& path, std::string* why = nullptr, int width = 1280,
                         int height = 768) const;
};

}  // namespace engine
