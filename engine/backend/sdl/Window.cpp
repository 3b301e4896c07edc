#include "engine/backend/Window.h"

#include <SDL.h>
#include <malloc.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

#include "engine/backend/Headless.h"
#include "engine/backend/sdl/DesktopPlatform.h"
#include "engine/backend/sdl/MixerAudio.h"
#include "engine/backend/sdl/PointerInput.h"
#include "engine/backend/sdl/QuadRenderer.h"
#include "engine/core/Director.h"
#include "engine/scene/DrawList.h"

namespace engine {

namespace {

constexpr float kStep = HeadlessFrontend::kFrame;
// A long stall (a dragged window, a debugger) is not caught up all at once.
constexpr double kMaxFrameSeconds = 0.1;

int fail(const char* what) {
    const char* why = SDL_GetError();
    std::fprintf(stderr, "tidyup: %s%s%s\n", what, *why ? ": " : "", why);
    return 1;
}

struct SdlVideo {
    ~SdlVideo() { SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS); }
};
struct WindowHandle {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    ~WindowHandle() {
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
    }
};

// Without a display SDL tries Wayland (which complains on stderr), then falls back to
// drawing off screen, where nobody would see the game; asked for by name, either is fine.
bool displayNamed() {
    return SDL_getenv("SDL_VIDEODRIVER") || SDL_getenv("DISPLAY") || SDL_getenv("WAYLAND_DISPLAY");
}
bool visibleDriver() {
    if (SDL_getenv("SDL_VIDEODRIVER")) return true;
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver && SDL_strcmp(driver, "offscreen") != 0 && SDL_strcmp(driver, "dummy") != 0;
}

// The window, its input and its pause state while the game runs.
class DesktopLoop {
  public:
    DesktopLoop(Application& app, SDL_Window* window, SDL_Renderer* renderer)
        : app_(app), window_(window), quads_(renderer), card_(renderer) {}

    MessageCard& card() { return card_; }
    bool closed() const { return closed_; }

    void pollEvents() {
        SDL_Event e;
        while (SDL_PollEvent(&e)) handle(e);
    }
    // While the game is in the background: sleep until something happens.
    void waitForEvent() {
        SDL_Event e;
        if (SDL_WaitEventTimeout(&e, 250)) handle(e);
        pollEvents();
    }
    void flushMoves() { input_.flushMoves(); }

    void render() {
        list_.clear();
        Director::instance().buildDrawList(list_);
        quads_.draw(list_);
        card_.draw();
    }
    bool screenshot(const std::string& path) {
        render();
        Image image;
        if (!quads_.readPixels(image)) {
            std::fprintf(stderr, "tidyup: cannot read the window back: %s\n", SDL_GetError());
            return false;
        }
        if (writePng(path, image)) return true;
        std::fprintf(stderr, "tidyup: cannot write %s\n", path.c_str());
        return false;
    }

  private:
    void handle(const SDL_Event& e) {
        switch (e.type) {
            case SDL_QUIT:
                closed_ = true;
                return;
            case SDL_WINDOWEVENT:
                handleWindowEvent(e.window);
                return;
            case SDL_KEYDOWN:
                if (e.key.keysym.sym == SDLK_F11 && !e.key.repeat) toggleFullscreen();
                return;
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.which != SDL_TOUCH_MOUSEID && tapCard(e.button.x, e.button.y, true))
                    return;
                break;
            case SDL_FINGERDOWN:
                if (!input_.isTouching() && tapCard(e.tfinger.x, e.tfinger.y, false)) return;
                break;
            default:
                break;
        }
        // In the background the game hears nothing; it would all arrive at once on return.
        if (background_) return;
        int w = 0, h = 0;
        SDL_GetWindowSize(window_, &w, &h);
        input_.handle(e, {static_cast<float>(w), static_cast<float>(h)});
    }

    // A tap on the message card closes it and goes no further.
    bool tapCard(float x, float y, bool windowUnits) {
        int ow = 0, oh = 0, ww = 1, wh = 1;
        SDL_GetRendererOutputSize(SDL_GetRenderer(window_), &ow, &oh);
        if (windowUnits) SDL_GetWindowSize(window_, &ww, &wh);
        return card_.tapAt(x * static_cast<float>(ow) / static_cast<float>(std::max(1, ww)),
                           y * static_cast<float>(oh) / static_cast<float>(std::max(1, wh)));
    }

    void handleWindowEvent(const SDL_WindowEvent& w) {
        switch (w.event) {
            case SDL_WINDOWEVENT_CLOSE:
                closed_ = true;
                break;
            case SDL_WINDOWEVENT_MINIMIZED:
                minimized_ = true;
                break;
            case SDL_WINDOWEVENT_RESTORED:
            case SDL_WINDOWEVENT_MAXIMIZED:
                minimized_ = false;
                break;
            case SDL_WINDOWEVENT_FOCUS_GAINED:
                focused_ = true;
                break;
            case SDL_WINDOWEVENT_FOCUS_LOST:
                focused_ = false;
                break;
            case SDL_WINDOWEVENT_SIZE_CHANGED:
                if (GLView* view = Director::instance().getOpenGLView())
                    view->setFrameSize({static_cast<float>(w.data1), static_cast<float>(w.data2)});
                break;
            default:
                break;
        }
        // Losing focus counts only once the window had it: without a window manager it may
        // never get focus at all.
        const bool background = minimized_ || (!focused_ && wasFocused_);
        wasFocused_ = wasFocused_ || focused_;
        if (background == background_) return;
        background_ = background;
        if (background) {
            input_.cancel();
            app_.applicationDidEnterBackground();
        } else {
            app_.applicationWillEnterForeground();
        }
    }

    void toggleFullscreen() {
        const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
        SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    }

    Application& app_;
    SDL_Window* window_;
    QuadRenderer quads_;
    MessageCard card_;
    PointerInput input_;
    DrawList list_;
    bool closed_ = false;
    bool minimized_ = false;
    bool focused_ = false;
    bool wasFocused_ = false;
    bool background_ = false;
};

}  // namespace

bool windowAvailable() {
    if (!displayNamed() || SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    const bool visible = visibleDriver();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return visible;
}

int runWindow(Application& app, const WindowOptions& options, const FrameHook& beforeFrame) {
    if (options.width <= 0 || options.height <= 0) {
        std::fprintf(stderr, "tidyup: the window size %d x %d is not positive\n", options.width,
                     options.height);
        return 2;
    }
    if (!(options.speed > 0)) {
        std::fprintf(stderr, "tidyup: the speed %g is not positive\n", options.speed);
        return 2;
    }
#ifdef M_MMAP_THRESHOLD
    // Decoded pictures are large buffers freed right after upload: a fixed threshold keeps
    // them mapped on their own, so their memory goes back to the system when freed instead
    // of staying in the heap.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
    // The first click on an inactive window is a tap too: children do not click twice.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    if (!displayNamed() || SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
        return fail("no display for the game window");
    SdlVideo video;
    if (!visibleDriver()) return fail("no display for the game window");
    WindowHandle handle;
    handle.window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                     SDL_WINDOWPOS_CENTERED, options.width, options.height,
                                     SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!handle.window) return fail("cannot open the window");
    handle.renderer =
        SDL_CreateRenderer(handle.window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!handle.renderer)
        handle.renderer = SDL_CreateRenderer(handle.window, -1, SDL_RENDERER_SOFTWARE);
    if (!handle.renderer) return fail("cannot draw in the window");

    Director& director = Director::instance();
    if (!director.getOpenGLView())
        director.setOpenGLView(std::make_unique<GLView>(
            options.title,
            Size{static_cast<float>(options.width), static_cast<float>(options.height)}));

    int exitCode = 0;
    {
        DesktopLoop loop(app, handle.window, handle.renderer);
        AudioEngine::install(std::make_unique<MixerAudio>());
        Platform::install(std::make_unique<DesktopPlatform>(loop.card()));

        app.initGLContextAttrs();
        if (!app.applicationDidFinishLaunching()) {
            std::fprintf(stderr, "tidyup: the game did not start\n");
            exitCode = 1;
        }

        // Game time moves in fixed steps, as headless: a run to a given time is repeatable.
        const long stepLimit = options.until >= 0 ? std::lround(options.until / kStep) : -1;
        long steps = 0;
        double owed = 0;
        const double tick = 1.0 / static_cast<double>(SDL_GetPerformanceFrequency());
        Uint64 last = SDL_GetPerformanceCounter();
        bool running = exitCode == 0;
        while (running) {
            loop.pollEvents();
            if (loop.closed() || director.hasEnded()) break;
            if (director.isPaused()) {
                loop.render();
                SDL_RenderPresent(handle.renderer);
                loop.waitForEvent();
                if (loop.closed()) break;
                last = SDL_GetPerformanceCounter();
                owed = 0;
                continue;
            }
            const Uint64 now = SDL_GetPerformanceCounter();
            owed += std::min(static_cast<double>(now - last) * tick, kMaxFrameSeconds) *
                    static_cast<double>(options.speed);
            last = now;
            loop.flushMoves();
            int stepped = 0;
            while (owed >= kStep && running) {
                if (stepLimit >= 0 && steps >= stepLimit) break;
                if (beforeFrame && !beforeFrame(director.gameTime())) {
                    running = false;
                    break;
                }
                director.frame(kStep);
                owed -= kStep;
                ++steps;
                ++stepped;
                if (director.hasEnded() || director.isPaused()) break;
            }
            loop.card().update(static_cast<float>(stepped) * kStep);
            if (director.hasEnded() || (stepLimit >= 0 && steps >= stepLimit)) running = false;
            loop.render();
            SDL_RenderPresent(handle.renderer);
            // About 60 drawings a second where the display's refresh does not pace us.
            const double spent = static_cast<double>(SDL_GetPerformanceCounter() - now) * tick;
            if (spent < kStep) SDL_Delay(static_cast<Uint32>((kStep - spent) * 1000));
        }

        if (!options.screenshot.empty() && !loop.screenshot(options.screenshot)) exitCode = 1;
        // The services hold the mixer and the renderer's textures: gone before them.
        Platform::install(nullptr);
        AudioEngine::install(nullptr);
    }
    return exitCode;
}

}  // namespace engine
