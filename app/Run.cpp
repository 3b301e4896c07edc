#include "app/Run.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>

#include "ads/UnityAdsJNI.h"
#include "ads/demo/DemoAdNetwork.h"
#include "app/InputDriver.h"
#include "app/Monkey.h"
#include "app/Replay.h"
#include "app/TreeDump.h"
#include "engine/backend/Headless.h"
#include "engine/backend/Window.h"
#include "engine/bridge/Platform.h"
#include "engine/core/EventLog.h"
#include "engine/core/Random.h"
#include "engine/director/Director.h"
#include "engine/media/AssetFolder.h"
#include "engine/media/Audio.h"
#include "engine/media/InputFile.h"
#include "engine/media/Settings.h"
#include "frame/GameApp.h"
#include "game/Routes.h"
#include "state/GameState.h"

namespace fs = std::filesystem;
using namespace engine;

namespace {

// Game seconds, used only when --until is absent: the first without a replay, the second added to
// replayEnd so the game can react to the last input.
constexpr double kDefaultHeadlessSeconds = 3600;
constexpr double kAfterReplaySeconds = 2;

int fail(const std::string& message) {
    std::fprintf(stderr, "tidyup: %s\n", message.c_str());
    return 2;
}

// On Linux this link names the running executable, so the assets are found whatever the current
// folder is. If it cannot be read, "assets" is taken relative to the current folder.
std::string defaultAssetDir() {
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? std::string("assets") : (exe.parent_path() / "assets").string();
}

// A settings file may not exist yet (the first launch writes it); one that exists must be a
// readable regular file, asked without opening it (a FIFO would block the launch).
bool checkSettingsFile(const std::string& path, std::string& error) {
    std::string why;
    if (FileSettings::usable(path, why)) return true;
    error = "cannot use settings file '" + printable(path, 200) + "': " + why;
    return false;
}

bool checkOutputFolder(const std::string& path, const char* what, std::string& error) {
    const fs::path folder = fs::path(path).parent_path();
    std::error_code ec;
    const std::string start =
        std::string("cannot write ") + what + " '" + printable(path, 200) + "': ";
    if (fs::is_directory(path, ec)) {
        error = start + "it is a folder";
        return false;
    }
    if (folder.empty() || fs::is_directory(folder, ec)) return true;
    error = start + "no folder '" + printable(folder.string(), 200) + "'";
    return false;
}

void dumpNow() {
    Director& d = Director::instance();
    writeTree(std::cout, d.getRunningScene(), d.gameTime());
}

// The engine set up for the game, the same for both front ends.
void installServices(const Options& o, uint32_t seed, const std::string& assets,
                     const std::string& settings) {
    AssetFolder::set(assets);
    Random::seed(seed);
    UserSettings::install(std::make_unique<FileSettings>(settings, GameApp::kSettingsHeading));
    auto ads = std::make_unique<DemoAdNetwork>(o.ads);
    // As the Java side does when a Unity rewarded video has been watched to the end.
    ads->setUnityRewardListener(
        [](const std::string& placement) { UnityRewardReceived(placement.c_str()); });
    JavaBridge::install(std::move(ads));
    Director::instance().setSceneObserver(
        [](Scene& scene) { EventLog::write("scene", sceneName(&scene)); });
    LEVEL = o.level;
}

int runHeadless(const Options& o, GameApp& app, InputDriver* driver, double until) {
    AudioEngine::install(std::make_unique<RecordingAudio>());
    Platform::install(std::make_unique<RecordingPlatform>());
    app.initGLContextAttrs();
    app.applicationDidFinishLaunching();

    HeadlessFrontend front;
    front.run(until,
              [driver](double frameEnd) { return !driver || driver->beforeFrame(frameEnd); });
    if (driver) driver->finish();
    if (o.dumpTree) dumpNow();
    std::string why;
    if (!o.screenshotFile.empty() && !front.writeScreenshot(o.screenshotFile, &why))
        return fail("cannot write screenshot '" + printable(o.screenshotFile, 200) + "': " + why);
    return driver ? driver->exitCode() : 0;
}

int runInWindow(const Options& o, GameApp& app, InputDriver* driver) {
    WindowOptions w;
    w.title = GameApp::kName;
    w.speed = static_cast<float>(o.speed.value_or(1));
    if (o.windowWidth) {
        w.width = o.windowWidth;
        w.height = o.windowHeight;
    }
    w.until = o.until.value_or(-1);
    w.screenshot = o.screenshotFile;
    w.frameTimes = o.frameTimesFile;
    // The window steps game time in 1/60 s too; the speed only sets how many steps a second.
    const FrameHook hook = [driver](double gameTime) {
        return !driver || driver->beforeFrame(gameTime + HeadlessFrontend::kFrame);
    };
    const int rc = runWindow(app, w, hook);
    if (driver) driver->finish();
    if (o.dumpTree) dumpNow();
    return rc ? rc : driver ? driver->exitCode() : 0;
}

}  // namespace

int runTidyup(const Options& o) {
    // Everything the command line names is checked before the game starts.
    std::vector<ReplayEvent> events;
    std::string error;
    if (!o.replayFile.empty() && !loadReplay(o.replayFile, events, error)) return fail(error);
    const std::string assets = o.assetDir.empty() ? defaultAssetDir() : o.assetDir;
    std::error_code ec;
    if (!fs::is_directory(assets, ec))
        return fail("asset folder '" + printable(assets, 200) +
                    "' not found (build the assets, or --assets DIR)");
    const std::string settings = o.settingsFile.empty()
                                     ? FileSettings::defaultPath(GameApp::kSettingsFolder)
                                     : o.settingsFile;
    if (!checkSettingsFile(settings, error)) return fail(error);
    if (!o.screenshotFile.empty() && !checkOutputFolder(o.screenshotFile, "screenshot", error))
        return fail(error);
    if (!o.frameTimesFile.empty() && !checkOutputFolder(o.frameTimesFile, "the frame times", error))
        return fail(error);
    if (!o.headless && !windowAvailable())
        return fail(
            "no window can be opened here (no display, or a build without SDL2); "
            "use --headless");

    std::unique_ptr<InputDriver> autoplay;
    if (o.autoplay) {
        autoplay = makeAutoplayDriver(o);
        if (!autoplay) return fail("this build has no autoplay player");
    }

    // The log opens last, so that a refused command line leaves no empty log behind.
    std::ofstream logFile;
    if (!o.logFile.empty() && o.logFile != "-") {
        logFile.open(o.logFile, std::ios::trunc);
        if (!logFile) return fail("cannot write log file '" + printable(o.logFile, 200) + "'");
    }
    std::ostream& log = o.logFile == "-" ? std::cout : logFile;
    if (!o.logFile.empty())
        EventLog::setSink([&log](const std::string& line) { log << line << '\n'; });

    const uint32_t seed =
        o.seed ? *o.seed
               : static_cast<uint32_t>(std::chrono::system_clock::now().time_since_epoch().count());
    installServices(o, seed, assets, settings);
    GameApp app(registerRoutes);
    // The replay or the monkey goes first; the autoplay player, if asked for, takes over.
    std::unique_ptr<InputDriver> driver;
    double firstPart = 0;
    if (!o.replayFile.empty()) {
        firstPart = replayEnd(events);
        driver = std::make_unique<ReplayDriver>(std::move(events), dumpNow);
    } else if (o.monkey) {
        Monkey::Options m;
        m.seconds = *o.monkey;
        m.seed = seed;
        // With a room chosen the monkey stays in it, so that the autoplay player can prove
        // that no input left it stuck.
        m.keepToRoom = o.level != 0;
        m.pauseLoop = [&app](bool pause) {
            if (pause)
                app.applicationDidEnterBackground();
            else
                app.applicationWillEnterForeground();
        };
        driver = std::make_unique<Monkey>(std::move(m));
        firstPart = *o.monkey;
    }
    if (driver && autoplay)
        driver = std::make_unique<TakeOver>(std::move(driver), std::move(autoplay));
    else if (autoplay)
        driver = std::move(autoplay);

    int rc = 0;
    if (o.headless) {
        const double until = o.until.value_or(o.autoplay ? firstPart + kDefaultHeadlessSeconds
                                              : driver   ? firstPart + kAfterReplaySeconds
                                                         : kDefaultHeadlessSeconds);
        rc = runHeadless(o, app, driver.get(), until);
    } else {
        rc = runInWindow(o, app, driver.get());
    }

    // Scenes leaving the stage at exit are not game events: stop logging first.
    EventLog::setSink(nullptr);
    driver.reset();
    Director::instance().reset();
    log.flush();
    std::cout.flush();
    if (!o.logFile.empty() && !log) {
        std::fprintf(stderr, "tidyup: the log could not be written completely\n");
        return rc ? rc : 1;
    }
    return rc;
}
