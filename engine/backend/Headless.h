#pragma once

#include <string>

#include "engine/core/Director.h"
#include "engine/media/Texture.h"

namespace engine {

// The front end without window or sound: fixed 1/60 s frames as fast as the machine goes.
class HeadlessFrontend {
  public:
    static constexpr float kFrame = 1.0f / 60;
    // One frame: the director's frame, then the draw list.
    void step();
    // Frames until `seconds` of game time have passed.
    void run(float seconds);
    Image screenshot(int width = 1280, int height = 768) const;
    // False, with the reason in *why, when the file could not be written whole.
    bool writeScreenshot(const std::string& path, std::string* why = nullptr, int width = 1280,
                         int height = 768) const;
};

}  // namespace engine
