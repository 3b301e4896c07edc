/*
 * Drives the director without a window: time moves in fixed frames, and screenshots draw the
 * director's current state in software, so they show what the last step left.
 */
#include "engine/backend/Headless.h"

#include "engine/backend/Rasterizer.h"
#include "engine/scene/DrawList.h"

namespace engine {

void HeadlessFrontend::step() {
    Director::instance().frame(kFrame);
}

void HeadlessFrontend::run(double seconds, const FrameHook& beforeFrame) {
    Director& director = Director::instance();
    // Rounded to the nearest frame: 0.5 seconds gives 30, less than half a frame gives none.
    const long frames = FrameClock::stepsIn(seconds);
    for (long i = 0; i < frames && !director.hasEnded(); ++i) {
        if (beforeFrame && !beforeFrame(director.gameTime() + kFrame)) break;
        step();
    }
}

Image HeadlessFrontend::screenshot(int width, int height) const {
    DrawList list;
    Director::instance().buildDrawList(list);
    return rasterize(list, width, height);
}

bool HeadlessFrontend::writeScreenshot(const std::string& path, std::string* why, int width,
                                       int height) const {
    return writePng(path, screenshot(width, height), why);
}

}  // namespace engine
