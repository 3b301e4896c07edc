#include "engine/backend/Window.h"

#include <SDL.h>
#include <malloc.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

#include "engine/backend/FrameClock.h"
#include "engine/backend/FrameDamage.h"
#include "engine/backend/FrameFit.h"
#include "engine/backend/QuadBatches.h"
#include "engine/backend/sdl/DesktopPlatform.h"
#include "engine/backend/sdl/MixerAudio.h"
#include "engine/backend/sdl/PointerInput.h"
#include "engine/backend/sdl/QuadRenderer.h"
#include "engine/director/Director.h"
#include "engine/media/InputFile.h"
#include "engine/scene/DrawList.h"
#include "engine/scene/Sprite.h"

namespace engine {

namespace {

constexpr float kStep = FrameClock::kStep;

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
    DesktopLoop(Application& app, SDL_Window* window, SDL_Renderer* renderer,
                std::unique_ptr<WindowDrawer> drawer)
        : app_(app),
          window_(window),
          renderer_(renderer),
          drawer_(std::move(drawer)),
          card_(renderer) {
        damage_.sampleNearest(drawer_->samplesNearest());
    }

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

    // Draws and shows what changed since the last frame shown, and nothing when nothing did:
    // a screen at rest costs no drawing and no showing.
    void show() {
        readyComingScene();
        Director& director = Director::instance();
        const Director::ScreenStamp stamp = director.screenStamp();
        int width = 0, height = 0;
        SDL_GetRendererOutputSize(renderer_, &width, &height);
        const FrameFit fit = fitFrame(width, height);
        // The card fades in and out over the game: drawn whole while it shows and once after.
        const bool card = card_.isShowing() || cardShown_;
        cardShown_ = card_.isShowing();
        const bool sameFit = fit == shownFit_;
        if (drawn_ && stamp == shownStamp_ && sameFit && !card) return;
        if (!sameFit || card || !drawn_) damage_.invalidate();
        shownStamp_ = stamp;
        shownFit_ = fit;
        list_.clear();
        director.buildDrawList(list_);
        damage_.update(list_, fit.width, fit.height);
        drawn_ = true;
        if (damage_.none()) return;
        drawer_->drawDamaged(list_, damage_);
        card_.draw();
        drawer_->present();
    }
    // What the window shows, read back; drawn again first where the output does not keep it.
    bool screenshot(const std::string& path) {
        show();
        if (!drawer_->keepsFrames()) {
            list_.clear();
            Director::instance().buildDrawList(list_);
            drawer_->draw(list_);
            card_.draw();
        }
        Image image;
        if (!drawer_->readPixels(image)) {
            std::fprintf(stderr, "tidyup: cannot read the window back: %s\n", SDL_GetError());
            return false;
        }
        std::string why;
        if (writePng(path, image, &why)) return true;
        std::fprintf(stderr, "tidyup: cannot write screenshot '%s': %s\n",
                     printable(path, 200).c_str(), why.c_str());
        return false;
    }

    // Before the first frame: the first scene's pictures uploaded, and the frame drawn once
    // unseen, so that the drawing's first-time work (GL compiles its shaders on first use)
    // is done before the window shows anything.
    void prepareFirstFrame() {
        list_.clear();
        Director::instance().buildDrawList(list_);
        for (const DrawQuad& q : list_.quads)
            if (q.texture && QuadBatches::shows(q)) drawer_->makeReady(*q.texture);
        drawer_->draw(list_);
        SDL_RenderFlush(renderer_);
    }

  private:
    // While a fade still shows the scene before, the pictures of the scene coming are made
    // ready (uploaded, decoded) a few a frame: its first frame then uploads nothing.
    void readyComingScene() {
        const Scene* coming = Director::instance().sceneComing();
        if (!coming) return;
        // Once a fade: the first of its frames follows the last drawing of the scene leaving.
        if (coming->arrival() != comingArrival_) drawer_->sceneLeaving();
        comingArrival_ = coming->arrival();
        // Within a part of a frame: the fading frame is drawn whole meanwhile.
        const Uint64 start = SDL_GetPerformanceCounter();
        const Uint64 budget = SDL_GetPerformanceFrequency() * kReadyMilliseconds / 1000;
        Director::buildDrawList(*coming, comingList_);
        for (const DrawQuad& q : comingList_.quads) {
            if (!q.texture || !QuadBatches::shows(q) || drawer_->isReady(*q.texture)) continue;
            if (SDL_GetPerformanceCounter() - start > budget) break;
            drawer_->makeReady(*q.texture);
        }
    }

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
                drawn_ = false;
                break;
            case SDL_WINDOWEVENT_EXPOSED:
                // The display lost what the window showed: all of it is drawn again.
                drawn_ = false;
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
    SDL_Renderer* renderer_;
    std::unique_ptr<WindowDrawer> drawer_;
    MessageCard card_;
    PointerInput input_;
    static constexpr Uint64 kReadyMilliseconds = 4;
    DrawList list_, comingList_;
    uint64_t comingArrival_ = 0;
    FrameDamage damage_;
    // What was shown last: the next frame draws only if it differs.
    Director::ScreenStamp shownStamp_;
    FrameFit shownFit_;
    bool drawn_ = false;
    bool cardShown_ = false;
    bool closed_ = false;
    bool minimized_ = false;
    bool focused_ = false;
    bool wasFocused_ = false;
    bool background_ = false;
};

bool validOptions(const WindowOptions& options) {
    if (options.width <= 0 || options.height <= 0) {
        std::fprintf(stderr, "tidyup: the window size %d x %d is not positive\n", options.width,
                     options.height);
        return false;
    }
    if (!(options.speed > 0)) {
        std::fprintf(stderr, "tidyup: the speed %g is not positive\n", options.speed);
        return false;
    }
    return true;
}

// The window and a renderer for it; false (with SDL's reason) when either cannot open.
bool openWindow(const WindowOptions& options, WindowHandle& handle) {
    handle.window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                     SDL_WINDOWPOS_CENTERED, options.width, options.height,
                                     SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!handle.window) return false;
    // Drawn in software, X11's own shared-memory picture shows a frame in under a
    // millisecond; SDL's default, a texture of a GL renderer, takes ten times that where
    // the GL is itself in software. Only a default: the environment can still choose.
    if (SDL_strcmp(SDL_GetCurrentVideoDriver(), "x11") == 0)
        SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
    // Unpaced, nothing waits for the display's refresh either.
    const Uint32 vsync = std::isinf(options.speed) ? 0 : SDL_RENDERER_PRESENTVSYNC;
    handle.renderer = SDL_CreateRenderer(handle.window, -1, SDL_RENDERER_ACCELERATED | vsync);
    if (!handle.renderer)
        handle.renderer = SDL_CreateRenderer(handle.window, -1, SDL_RENDERER_SOFTWARE);
    return handle.renderer != nullptr;
}

// SDL's renderer where the graphics card draws; where it would draw in software, the
// game's own rasteriser, several times faster over the game's quads. Says which, once.
std::unique_ptr<WindowDrawer> makeDrawer(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer, &info);
    if (info.flags & SDL_RENDERER_ACCELERATED) {
        std::fprintf(stderr, "tidyup: drawing with SDL's %s renderer\n", info.name);
        return std::make_unique<QuadRenderer>(renderer);
    }
    std::fprintf(stderr, "tidyup: no accelerated renderer; drawing with the game's rasteriser\n");
    return std::make_unique<RasterRenderer>(renderer);
}

// Each pass of the frame loop as a line of a file: the game time, the scene on stage (by
// its layer's class) and the milliseconds the pass worked, pacing left out.
class FrameTimes {
  public:
    explicit FrameTimes(std::FILE* file) : file_(file) {}
    ~FrameTimes() {
        if (file_) std::fclose(file_);
    }
    FrameTimes(const FrameTimes&) = delete;
    FrameTimes& operator=(const FrameTimes&) = delete;

    void note(double milliseconds) {
        if (!file_) return;
        const Director& director = Director::instance();
        if (const Scene* scene = director.getRunningScene(); scene != scene_) {
            scene_ = scene;
            const Layer* layer = scene ? scene->getLayer() : nullptr;
            name_ = layer ? layer->className() : "none";
        }
        std::fprintf(file_, "%.4f\t%s\t%.3f\n", director.gameTime(), name_.c_str(), milliseconds);
    }

  private:
    std::FILE* file_;
    const Scene* scene_ = nullptr;
    std::string name_ = "none";
};

// The frame loop: game time in fixed steps on the real clock, a drawing after each round
// of steps, about 60 drawings a second. Unpaced (an infinite speed), every drawing follows
// one step and the next pass starts at once.
class FrameRunner {
  public:
    FrameRunner(DesktopLoop& loop, const WindowOptions& options, const FrameHook& beforeFrame,
                FrameTimes& times)
        : loop_(loop),
          beforeFrame_(beforeFrame),
          times_(times),
          unpaced_(std::isinf(options.speed)),
          clock_(unpaced_ ? 1 : options.speed),
          stepLimit_(options.until >= 0 ? FrameClock::stepsIn(options.until) : -1) {}

    void run() {
        Director& director = Director::instance();
        last_ = SDL_GetPerformanceCounter();
        while (running_) {
            loop_.pollEvents();
            if (loop_.closed() || director.hasEnded()) break;
            if (director.isPaused()) {
                waitWhilePaused();
                continue;
            }
            const Uint64 start = SDL_GetPerformanceCounter();
            if (unpaced_)
                clock_.owe(1);
            else
                clock_.elapse(seconds(start - last_));
            last_ = start;
            loop_.flushMoves();
            loop_.card().update(static_cast<float>(stepOwedFrames()) * kStep);
            if (director.hasEnded() || reachedLimit()) running_ = false;
            loop_.show();
            times_.note(seconds(SDL_GetPerformanceCounter() - start) * 1000);
            if (!unpaced_) pace(start);
        }
    }

  private:
    double seconds(Uint64 ticks) const { return static_cast<double>(ticks) * tick_; }
    bool reachedLimit() const { return stepLimit_ >= 0 && steps_ >= stepLimit_; }

    // In the background the picture stays and the loop sleeps until something happens;
    // the time away is not game time.
    void waitWhilePaused() {
        loop_.show();
        loop_.waitForEvent();
        if (loop_.closed()) running_ = false;
        last_ = SDL_GetPerformanceCounter();
        clock_.forget();
    }

    // Returns the number of frames run.
    int stepOwedFrames() {
        Director& director = Director::instance();
        int stepped = 0;
        while (!reachedLimit() && clock_.takeStep()) {
            if (beforeFrame_ && !beforeFrame_(director.gameTime())) {
                running_ = false;
                break;
            }
            director.frame(kStep);
            ++steps_;
            ++stepped;
            if (director.hasEnded() || director.isPaused()) break;
            // Input that arrived during a catch-up reaches the next frame, not the frame after
            // the whole catch-up: a card shown meanwhile must not take a tap made before it.
            if (SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT)) break;
        }
        return stepped;
    }

    // About 60 drawings a second where the display's refresh does not pace us.
    void pace(Uint64 start) const {
        const double spent = seconds(SDL_GetPerformanceCounter() - start);
        if (spent < kStep) SDL_Delay(static_cast<Uint32>((kStep - spent) * 1000));
    }

    DesktopLoop& loop_;
    const FrameHook& beforeFrame_;
    FrameTimes& times_;
    const bool unpaced_;
    FrameClock clock_;
    const long stepLimit_;
    const double tick_ = 1.0 / static_cast<double>(SDL_GetPerformanceFrequency());
    long steps_ = 0;
    Uint64 last_ = 0;
    bool running_ = true;
};

}  // namespace

bool windowAvailable() {
    if (!displayNamed() || SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    const bool visible = visibleDriver();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return visible;
}

int runWindow(Application& app, const WindowOptions& options, const FrameHook& beforeFrame) {
    if (!validOptions(options)) return 2;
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
    std::FILE* timesFile = nullptr;
    if (!options.frameTimes.empty() && !(timesFile = std::fopen(options.frameTimes.c_str(), "w"))) {
        std::fprintf(stderr, "tidyup: cannot write the frame times '%s'\n",
                     printable(options.frameTimes, 200).c_str());
        return 2;
    }
    FrameTimes times(timesFile);
    WindowHandle handle;
    if (!openWindow(options, handle))
        return fail(handle.window ? "cannot draw in the window" : "cannot open the window");

    Director& director = Director::instance();
    if (!director.getOpenGLView())
        director.setOpenGLView(std::make_unique<GLView>(
            options.title,
            Size{static_cast<float>(options.width), static_cast<float>(options.height)}));

    int exitCode = 0;
    {
        DesktopLoop loop(app, handle.window, handle.renderer, makeDrawer(handle.renderer));
        AudioEngine::install(std::make_unique<MixerAudio>());
        Platform::install(std::make_unique<DesktopPlatform>(loop.card()));

        app.initGLContextAttrs();
        if (app.applicationDidFinishLaunching()) {
            loop.prepareFirstFrame();
            FrameRunner(loop, options, beforeFrame, times).run();
        } else {
            std::fprintf(stderr, "tidyup: the game did not start\n");
            exitCode = 1;
        }

        if (!options.screenshot.empty() && !loop.screenshot(options.screenshot)) exitCode = 2;
        // The services hold the mixer and the renderer's textures: gone before them.
        Platform::install(nullptr);
        AudioEngine::install(nullptr);
    }
    return exitCode;
}

}  // namespace engine
