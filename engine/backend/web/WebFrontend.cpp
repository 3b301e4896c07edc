/*
 * Starts the game in a browser page and runs it from the browser's animation callback. runBrowser
 * installs the services, creates the WebGL context, launches the application and registers
 * frame(), which advances the Director, builds a draw list and renders it. The extern "C"
 * functions are the page's way in: they queue input, report visibility and add manual steps. Both
 * sides share the single Browser object, which outlives runBrowser because the loop goes on after
 * it returns.
 */
#include "engine/backend/web/WebFrontend.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cstdio>
#include <memory>

#include "engine/backend/web/WebAudio.h"
#include "engine/backend/web/WebPlatform.h"
#include "engine/backend/web/WebRenderer.h"
#include "engine/backend/web/WebSettings.h"
#include "engine/core/Director.h"
#include "engine/core/EventLog.h"
#include "engine/core/Random.h"
#include "engine/media/Texture.h"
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
constexpr float kStep = 1.0f / 60;
// Longer gaps (a stalled tab, a debugger) are not played back as one jump.
constexpr double kMaxFrameSeconds = 0.1;

// The application is held by plain pointer and not owned, so it must live as long as the frame
// loop. It stays null until runBrowser has begun.
struct Browser {
    Application* app = nullptr;
    BrowserOptions options;
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE gl = 0;
    WebRenderer renderer;
    DrawList list;
    // Milliseconds of the previous frame; negative means there is none to measure from.
    double lastFrameMs = -1;
    bool hidden = false;
    bool firstFrameShown = false;
    bool ended = false;
    int pendingSteps = 0;
};

Browser& browser() {
    static Browser b;
    return b;
}

void draw(Browser& b) {
    int w = 0, h = 0;
    emscripten_get_canvas_element_size(kCanvas, &w, &h);
    // A canvas without area gives nothing to fit the frame to; game time has still advanced in
    // frame().
    if (w <= 0 || h <= 0) return;
    if (GLView* view = Director::instance().getOpenGLView())
        view->setFrameSize({static_cast<float>(w), static_cast<float>(h)});
    b.list.clear();
    Director::instance().buildDrawList(b.list);
    b.renderer.draw(b.list, w, h);
}

void step(Browser& b, float dt) {
    Director& director = Director::instance();
    // The callback gets the time at the end of this step, and runs before director.frame so that
    // touches it queues are there for that frame.
    if (b.options.beforeFrame && !b.options.beforeFrame(director.gameTime() + dt))
        b.options.beforeFrame = nullptr;
    director.frame(dt);
}

void frame() {
    Browser& b = browser();
    Director& director = Director::instance();
    const double start = emscripten_get_now();
    // The end is noticed on the callback after the one in which the game ended, so that last frame
    // is still drawn. Cancelling the loop and telling the page happen once.
    if (director.hasEnded()) {
        if (!b.ended) {
            b.ended = true;
            emscripten_cancel_main_loop();
            js_ended();
        }
        return;
    }
    if (b.options.manualClock) {
        // Steps not run because the game ended stay in the counter. With none pending the scene is
        // still redrawn, but time stands still.
        for (; b.pendingSteps > 0 && !director.hasEnded(); --b.pendingSteps) step(b, kStep);
    } else {
        // The first frame, and the first after a return to the tab, counts as one 1/60 s step.
        // Otherwise a gap of 250 ms gives 0.25, which the clamp cuts to 0.1.
        const double dt = b.lastFrameMs < 0 ? kStep : (start - b.lastFrameMs) / 1000;
        step(b, static_cast<float>(std::clamp(dt, 0.0, kMaxFrameSeconds)));
    }
    b.lastFrameMs = start;
    draw(b);
    js_frame_drawn(emscripten_get_now() - start);
}

EM_BOOL onContextLost(int, const void*, void*) {
    browser().renderer.forget();
    // Returning true prevents the event's default action; without that the browser would not
    // restore the context.
    return EM_TRUE;
}

EM_BOOL onContextRestored(int, const void*, void*) {
    Browser& b = browser();
    // The renderer's GL calls go to the current context, so it is made current before init()
    // rebuilds program and buffers.
    emscripten_webgl_make_context_current(b.gl);
    b.renderer.init();
    return EM_TRUE;
}

}  // namespace

// Positions outside the canvas are clamped to its edge, and y is flipped: (0.25, 0.25) becomes
// (256, 576) on the 1024 x 768 area.
Vec2 designPointOf(float fx, float fy) {
    return {std::clamp(fx, 0.0f, 1.0f) * kDesignSize.width,
            (1 - std::clamp(fy, 0.0f, 1.0f)) * kDesignSize.height};
}

int runBrowser(Application& app, const BrowserOptions& options) {
    Browser& b = browser();
    b.app = &app;
    b.options = options;

    js_page_title(options.title.c_str());
    EventLog::setSink([](const std::string& line) { std::puts(line.c_str()); });
    if (options.seed) Random::seed(*options.seed);
    TextureCache::setAssetDirectory(options.assetDirectory);
    // The services are in place before the application launches, so its first calls already reach
    // the page and not the defaults.
    Platform::install(std::make_unique<WebPlatform>());
    AudioEngine::install(std::make_unique<WebAudio>());
    UserSettings::install(makeLocalStorageSettings(options.settingsFolder + ".settings"));

    EmscriptenWebGLContextAttributes attrs;
    emscripten_webgl_init_context_attributes(&attrs);
    attrs.alpha = EM_FALSE;
    attrs.depth = EM_FALSE;
    attrs.stencil = EM_FALSE;
    attrs.antialias = EM_FALSE;
    attrs.premultipliedAlpha = EM_TRUE;
    // The browser test reads the canvas back after the frame was shown.
    attrs.preserveDrawingBuffer = options.manualClock ? EM_TRUE : EM_FALSE;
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
    // At least 1 x 1, so the view never starts with an empty size; draw() sets the real size on
    // later frames.
    Director::instance().setOpenGLView(std::make_unique<GLView>(
        options.title,
        Size{static_cast<float>(std::max(w, 1)), static_cast<float>(std::max(h, 1))}));
    app.applicationDidFinishLaunching();

    js_start_page();
    // A rate of 0 means the browser's own animation frames, and EM_FALSE makes the call return
    // instead of unwinding the stack.
    emscripten_set_main_loop(frame, 0, EM_FALSE);
    return 0;
}

}  // namespace engine

// --- called by the page glue ---

extern "C" {

// kind: 0 down, 1 move, 2 up or cancelled.
EMSCRIPTEN_KEEPALIVE void tidyup_pointer(int kind, int id, float fx, float fy) {
    using namespace engine;
    const Vec2 p = designPointOf(fx, fy);
    Director& d = Director::instance();
    if (kind == 0)
        d.queueTouchBegan(id, p);
    else if (kind == 1)
        d.queueTouchMoved(id, p);
    else
        d.queueTouchEnded(id, p);
}

EMSCRIPTEN_KEEPALIVE void tidyup_back() {
    engine::Director::instance().queueKeyReleased(engine::kKeyBack);
}

// The tab was hidden (0) or shown again (1).
EMSCRIPTEN_KEEPALIVE void tidyup_visible(int visible) {
    using namespace engine;
    Browser& b = browser();
    // Ignores calls before launch, after the end, and repeats of the current state, so background
    // and foreground notices strictly alternate.
    if (!b.app || b.ended || b.hidden == !visible) return;
    b.hidden = !visible;
    if (b.hidden) {
        b.app->applicationDidEnterBackground();
    } else {
        b.app->applicationWillEnterForeground();
        b.lastFrameMs = -1;  // the time away is not game time
    }
}

// Manual clock only: the next animation frame first runs this many 1/60 s steps.
EMSCRIPTEN_KEEPALIVE void tidyup_advance(int frames) {
    engine::browser().pendingSteps += std::max(frames, 0);
}

EMSCRIPTEN_KEEPALIVE double tidyup_game_time() {
    return engine::Director::instance().gameTime();
}

}  // extern "C"
