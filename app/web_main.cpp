// The game in a browser: the page passes its address's options as the command line.
//   --seed N        fixes the random source (the browser test compares with headless)
//   --manual-clock  game time moves only when the page asks (see BrowserOptions)
//   --autoplay      the autoplay player plays the whole game (with --level, that room)
//   --level N       LEVEL = N at the start, as the native --level (the benchmarks open a room)
//   --log           the event log, scene changes among it, goes to the console
//   --speed X       X game seconds per real second (above 0, at most 100)

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "ads/UnityAdsJNI.h"
#include "ads/demo/DemoAdNetwork.h"
#include "app/Autoplay.h"
#include "app/TreeDump.h"
#include "engine/backend/web/WebFrontend.h"
#include "engine/backend/web/WebPacks.h"
#include "engine/core/EventLog.h"
#include "engine/director/Director.h"
#include "frame/GameApp.h"
#include "game/Routes.h"
#include "state/GameState.h"

namespace {
// About a hundred game steps in each frame of the page: more than that a browser's frame does
// not keep up with.
constexpr double kMaxSpeed = 100;
}  // namespace

int main(int argc, char** argv) {
    engine::BrowserOptions options;
    options.title = GameApp::kName;
    options.settingsFolder = GameApp::kSettingsFolder;
    options.settingsHeading = GameApp::kSettingsHeading;
    bool autoplay = false;
    int level = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--manual-clock") {
            options.manualClock = true;
        } else if (arg == "--autoplay") {
            autoplay = true;
        } else if (arg == "--log") {
            options.log = true;
        } else if (arg == "--speed" && i + 1 < argc) {
            char* end = nullptr;
            const double speed = std::strtod(argv[++i], &end);
            if (*end || !(speed > 0 && speed <= kMaxSpeed)) {
                std::fprintf(stderr,
                             "tidyup: --speed wants a number above 0, at most %g, not '%s'\n",
                             kMaxSpeed, argv[i]);
                continue;
            }
            options.speed = speed;
        } else if (arg == "--seed" && i + 1 < argc) {
            char* end = nullptr;
            errno = 0;
            const unsigned long seed = std::strtoul(argv[++i], &end, 10);
            if (errno || *end || seed > 0xFFFFFFFFul) {
                std::fprintf(stderr, "tidyup: --seed wants a number, not '%s'\n", argv[i]);
                continue;
            }
            options.seed = static_cast<uint32_t>(seed);
        } else if (arg == "--level" && i + 1 < argc) {
            char* end = nullptr;
            const long n = std::strtol(argv[++i], &end, 10);
            if (*end || n < 0 || n > 10) {
                std::fprintf(stderr, "tidyup: --level wants 0 to 10, not '%s'\n", argv[i]);
                continue;
            }
            level = static_cast<int>(n);
        } else {
            std::fprintf(stderr, "tidyup: unknown option '%s' ignored\n", arg.c_str());
        }
    }
    auto ads = std::make_unique<DemoAdNetwork>();
    // As the Java side does when a Unity rewarded video has been watched to the end.
    ads->setUnityRewardListener(
        [](const std::string& placement) { UnityRewardReceived(placement.c_str()); });
    engine::JavaBridge::install(std::move(ads));
    // Lives as long as the page: the frame loop outlasts main.
    static std::unique_ptr<Autoplay> player;
    if (autoplay) {
        player = std::make_unique<Autoplay>(Autoplay::Options{.level = level});
        options.beforeFrame = [](double frameEnd) {
            if (player->beforeFrame(frameEnd)) return true;
            // A page cannot close itself as the window does: the game stays, to play on.
            std::printf("tidyup: the autoplay player has %s\n",
                        player->exitCode() == Autoplay::kExitDone ? "played the game" : "given up");
            return false;
        };
    }
    if (options.log)
        engine::Director::instance().setSceneObserver(
            [](engine::Scene& scene) { engine::EventLog::write("scene", sceneName(&scene)); });
    LEVEL = level;
    engine::usePagePacks();
    static GameApp app(registerRoutes);
    return engine::runBrowser(app, options);
}
