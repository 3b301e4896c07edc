#include "engine/backend/web/WebFrontend.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>

#include "engine/backend/FrameClock.h"
#include "engine/backend/FrameDamage.h"
#include "engine/backend/FrameFit.h"
#include "engine/backend/web/WebAudio.h"
#include "engine/backend/web/WebPlatform.h"
#include "engine/backend/web/WebRenderer.h"
#include "engine/backend/web/WebSettings.h"
#include "engine/core/EventLog.h"
#include "engine/core/Random.h"
#include "engine/director/Director.h"
#include "engine/media/AssetFolder.h"
#include "engine/scene/DrawList.h"

// The page glue (glue.js) behind these.
EM_JS(void, js_frame_drawn, (double workMs), { Module.tidyupPage.frameDrawn(workMs); });
EM_JS(void, js_ended, (), { Module.tidyupPage.ended(); });
EM_JS(void, js_no_webgl, (), { Module.tidyupPage.noWebGL(); });
EM_JS(void, js_start_page, (), { Module.tidyupPage.start(); });
EM_JS(void, js_page_title, (const char* title), { document.title = UTF8ToString(title); });

namespace engine {

namespace {

constexpr const char* kCanvas = "#canvas";
constexpr float kStep = FrameClock::kStep;

struct Browser {
    Application* app = nullptr;
    BrowserOptions options;
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE gl = 0;
    WebRenderer renderer;
    DrawList list;
    // What the canvas shows: the next frame is drawn only if it differs.
    FrameDamage damage;
    Director::ScreenStamp shownStamp;
    Size shownCanvas;
    bool drawn = false;
    FrameClock clock;
    double lastFrameMs = -1;
    // Away while the tab is hidden or the device is held upright.
    bool hidden = false;
    bool upright = false;
    bool away = false;
    bool ended = false;
    bool looping = false;
    // The touch in progress, ended where it was when the game goes away.
    int touchId = -1;
    Vec2 touchAt;
};

Browser& browser() {
    static Browser b;
    return b;
}

Size canvasSize() {
    int w = 0, h = 0;
    emscripten_get_canvas_element_size(kCanvas, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

// Draws the frame when something on it changed: a canvas left alone keeps showing the last
// one, and a page at rest then costs the browser nothing but the frame's own step.
void draw(Browser& b) {
    const Size canvas = canvasSize();
    if (canvas.width <= 0 || canvas.height <= 0) return;
    const Director::ScreenStamp stamp = Director::instance().screenStamp();
    const bool resized = canvas != b.shownCanvas;
    if (b.drawn && stamp == b.shownStamp && !resized) return;
    b.shownStamp = stamp;
    b.shownCanvas = canvas;
    if (GLView* view = Director::instance().getOpenGLView()) view->setFrameSize(canvas);
    b.list.clear();
    Director::instance().buildDrawList(b.list);
    if (!b.drawn || resized) b.damage.invalidate();
    b.damage.update(b.list, static_cast<int>(canvas.width), static_cast<int>(canvas.height));
    if (b.drawn && b.damage.none()) return;
    b.drawn = true;
    b.renderer.drawDamaged(b.list, b.damage, static_cast<int>(canvas.width),
                           static_cast<int>(canvas.height));
}

void step(Browser& b) {
    Director& director = Director::instance();
    if (b.options.beforeFrame && !b.options.beforeFrame(director.gameTime() + kStep))
        b.options.beforeFrame = nullptr;
    director.frame(kStep);
}

void frame() {
    Browser& b = browser();
    Director& director = Director::instance();
    const double start = emscripten_get_now();
    if (director.hasEnded()) {
        if (!b.ended) {
            b.ended = true;
            emscripten_cancel_main_loop();
            js_ended();
        }
        return;
    }
    // The manual clock owes only the steps the page asked for.
    if (!b.options.manualClock && b.lastFrameMs >= 0)
        b.clock.elapse((start - b.lastFrameMs) / 1000);
    b.lastFrameMs = start;
    while (!director.hasEnded() && !director.isPaused() && b.clock.takeStep()) step(b);
    // Time in the background is not game time.
    if (director.isPaused() && !b.options.manualClock) b.clock.forget();
    draw(b);
    js_frame_drawn(emscripten_get_now() - start);
}

// A hidden tab or a device held upright: the game waits in the background, and the touch in
// progress ends where it was.
void updateAway(Browser& b) {
    const bool away = b.hidden || b.upright;
    if (!b.app || b.ended || away == b.away) return;
    b.away = away;
    if (away) {
        if (b.touchId >= 0) Director::instance().queueTouchEnded(b.touchId, b.touchAt);
        b.touchId = -1;
        b.app->applicationDidEnterBackground();
        // No frames at all meanwhile: nothing moves, and a phone's browser gets its rest.
        if (b.looping) emscripten_pause_main_loop();
    } else {
        b.app->applicationWillEnterForeground();
        b.lastFrameMs = -1;
        if (b.looping) emscripten_resume_main_loop();
    }
}

void startPage(Browser& b) {
    js_start_page();
    emscripten_set_main_loop(frame, 0, EM_FALSE);
    b.looping = true;
    // Hidden or upright from the start: the first frame waits until the player can see it.
    if (b.away) emscripten_pause_main_loop();
}

void launch(Browser& b) {
    b.app->applicationDidFinishLaunching();
    emscripten_async_call([](void*) { startPage(browser()); }, nullptr, 0);
}

EM_BOOL onContextLost(int, const void*, void*) {
    browser().renderer.forget();
    // Returning true prevents the event's default action; without that the browser would not
    // restore the context.
    return EM_TRUE;
}

EM_BOOL onContextRestored(int, const void*, void*) {
    Browser& b = browser();
    emscripten_webgl_make_context_current(b.gl);
    b.renderer.init();
    // The restored canvas holds nothing: the next frame is drawn whole.
    b.drawn = false;
    return EM_TRUE;
}

}  // namespace

int runBrowser(Application& app, const BrowserOptions& options) {
    Browser& b = browser();
    b.app = &app;
    b.options = options;
    b.clock = FrameClock(options.speed);

    js_page_title(options.title.c_str());
    // As headless without --log: a phone pays nothing for lines nobody reads.
    if (options.log) EventLog::setSink([](const std::string& line) { std::puts(line.c_str()); });
    if (options.seed) Random::seed(*options.seed);
    AssetFolder::set(options.assetDirectory);
    Platform::install(std::make_unique<WebPlatform>());
    AudioEngine::install(std::make_unique<WebAudio>());
    UserSettings::install(
        makeLocalStorageSettings(options.settingsFolder + ".settings", options.settingsHeading));

    EmscriptenWebGLContextAttributes attrs;
    emscripten_webgl_init_context_attributes(&attrs);
    attrs.alpha = EM_FALSE;
    attrs.depth = EM_FALSE;
    attrs.stencil = EM_FALSE;
    attrs.antialias = EM_FALSE;
    attrs.premultipliedAlpha = EM_TRUE;
    // The renderer uses plain WebGL 1; asking for every extension is dozens of waits for the
    // GPU before the first frame.
    attrs.enableExtensionsByDefault = EM_FALSE;
    // Kept between frames: a frame draws only what changed over the last one (and the
    // browser test reads the canvas back after the frame was shown).
    attrs.preserveDrawingBuffer = EM_TRUE;
    b.gl = emscripten_webgl_create_context(kCanvas, &attrs);
    if (b.gl <= 0 || emscripten_webgl_make_context_current(b.gl) != EMSCRIPTEN_RESULT_SUCCESS ||
        !b.renderer.init()) {
        logError("no WebGL in this browser");
        js_no_webgl();
        return 1;
    }
    emscripten_set_webglcontextlost_callback(kCanvas, nullptr, EM_FALSE, onContextLost);
    emscripten_set_webglcontextrestored_callback(kCanvas, nullptr, EM_FALSE, onContextRestored);

    int w = 0, h = 0;
    emscripten_get_canvas_element_size(kCanvas, &w, &h);
    app.initGLContextAttrs();
    Director::instance().setOpenGLView(std::make_unique<GLView>(
        options.title,
        Size{static_cast<float>(std::max(w, 1)), static_cast<float>(std::max(h, 1))}));
    // The launch and the page's start each in a task of their own: a phone's browser answers
    // the player in between instead of being held up for the whole start at once.
    emscripten_async_call([](void*) { launch(browser()); }, nullptr, 0);
    return 0;
}

}  // namespace engine

// --- called by the page glue ---

extern "C" {

// kind: 0 down, 1 move, 2 up or cancelled; (fx, fy): fractions of the canvas from its top
// left. A touch starts only on the frame, not on a bar, and not while the game is away.
EMSCRIPTEN_KEEPALIVE void tidyup_pointer(int kind, int id, float fx, float fy) {
    using namespace engine;
    Browser& b = browser();
    const Size canvas = canvasSize();
    const FrameFit fit = fitFrame(static_cast<int>(canvas.width), static_cast<int>(canvas.height));
    const Vec2 at{fx * canvas.width, fy * canvas.height};
    Director& d = Director::instance();
    if (kind == 0) {
        const std::optional<Vec2> p = fit.toDesign(at);
        if (!p || b.away || b.touchId >= 0) return;
        b.touchId = id;
        b.touchAt = *p;
        d.queueTouchBegan(id, *p);
        return;
    }
    if (id != b.touchId) return;
    b.touchAt = fit.toDesignClamped(at);
    if (kind == 1) {
        d.queueTouchMoved(id, b.touchAt);
    } else {
        d.queueTouchEnded(id, b.touchAt);
        b.touchId = -1;
    }
}

// Away, the game hears nothing: it would all arrive at once on return.
EMSCRIPTEN_KEEPALIVE void tidyup_back() {
    if (!engine::browser().away) engine::Director::instance().queueKeyReleased(engine::kKeyBack);
}

// The tab was hidden (0) or shown again (1).
EMSCRIPTEN_KEEPALIVE void tidyup_visible(int visible) {
    engine::Browser& b = engine::browser();
    b.hidden = !visible;
    engine::updateAway(b);
}

// The device is held upright (1) or on its side again (0).
EMSCRIPTEN_KEEPALIVE void tidyup_upright(int upright) {
    engine::Browser& b = engine::browser();
    b.upright = upright != 0;
    engine::updateAway(b);
}

// Manual clock only: the next animation frames run this many 1/60 s steps.
EMSCRIPTEN_KEEPALIVE void tidyup_advance(int frames) {
    engine::browser().clock.owe(std::max(frames, 0));
}

EMSCRIPTEN_KEEPALIVE double tidyup_game_time() {
    return engine::Director::instance().gameTime();
}

}  // extern "C"
