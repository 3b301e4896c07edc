/*
 * Runs the game from checked options to an exit code. runTidyup first tests the inputs and folders
 * the options name, then picks an input driver, opens the log, installs the engine services and
 * hands over to runHeadless or runInWindow. Both loops call the driver before a frame, and
 * afterwards let it finish and print the tree if asked. The director, the event log and LEVEL are
 * shared global state, so services go in before the launch, and the log sink is removed before the
 * scenes are torn down.
 */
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
#include "app/Replay.h"
#include "app/Routes.h"
#include "app/TreeDump.h"
#include "engine/backend/Headless.h"
#include "engine/backend/Window.h"
#include "engine/bridge/Platform.h"
#include "engine/core/Director.h"
#include "engine/core/EventLog.h"
#include "engine/core/Random.h"
#include "engine/media/Audio.h"
#include "engine/media/Settings.h"
#include "engine/media/Texture.h"
#include "frame/GameApp.h"
#include "frame/GameState.h"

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

// Input files given on the command line must be readable; a settings file may not exist yet
// (the first launch writes it).
bool checkSettingsFile(const std::string& path, std::string& error) {
    // The overloads taking an error_code report trouble through their result instead of throwing.
    std::error_code ec;
    if (!fs::exists(path, ec)) return true;
    if (fs::is_directory(path, ec)) {
        error = "settings file '" + path + "' is a folder";
        return false;
    }
    if (!std::ifstream(path)) {
        error = "cannot read settings file '" + path + "'";
        return false;
    }
    return true;
}

bool checkOutputFolder(const std::string& path, const char* what, std::string& error) {
    // A bare file name such as "shot.png" has no parent path and goes to the current folder, so
    // there is nothing to look up.
    const fs::path folder = fs::path(path).parent_path();
    std::error_code ec;
    if (folder.empty() || fs::is_directory(folder, ec)) return true;
    error = std::string("cannot write ") + what + " '" + path + "': no folder '" + folder.string() +
            "'";
    return false;
}

void dumpNow() {
    Director& d = Director::instance();
    writeTree(std::cout, d.getRunningScene(), d.gameTime());
}

// The engine set up for the game, the same for both front ends.
void installServices(const Options& o, const std::string& assets, const std::string& settings) {
    TextureCache::setAssetDirectory(assets);
    Random::seed(o.seed ? *o.seed
                        : static_cast<uint32_t>(
                              std::chrono::system_clock::now().time_since_epoch().count()));
    UserSettings::install(std::make_unique<FileSettings>(settings));
    // The listener is set while ads still owns the network; after the move below, the pointer is
    // null.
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
    // Installed before the launch, so that sounds and platform calls made while the game starts
    // already meet the recording versions.
    AudioEngine::install(std::make_unique<RecordingAudio>());
    Platform::install(std::make_unique<RecordingPlatform>());
    app.initGLContextAttrs();
    app.applicationDidFinishLaunching();

    Director& director = Director::instance();
    HeadlessFrontend front;
    // Rounded, not cut: the division may land just under a whole number, and 2 s should give 120
    // frames, not 119. An --until of 0 gives no frames at all, though the game has still been
    // launched.
    const long frames = std::lround(until / HeadlessFrontend::kFrame);
    for (long i = 0; i < frames && !director.hasEnded(); ++i) {
        // Passes the time at the end of the frame about to run, which ReplayDriver compares with
        // its event times. A driver ends the run early by returning false.
        if (driver && !driver->beforeFrame(director.gameTime() + HeadlessFrontend::kFrame)) break;
        front.step();
    }
    // Finishing comes before the final tree, so dumps the driver still owes are printed ahead of
    // it.
    if (driver) driver->finish();
    if (o.dumpTree) dumpNow();
    if (!o.screenshotFile.empty() && !front.writeScreenshot(o.screenshotFile)) {
        std::fprintf(stderr, "tidyup: cannot write screenshot '%s'\n", o.screenshotFile.c_str());
        return 1;
    }
    return driver ? driver->exitCode() : 0;
}

int runInWindow(const Options& o, GameApp& app, InputDriver* driver) {
    WindowOptions w;
    w.title = GameApp::kName;
    // Without --speed the window runs in real time, one game second per second. An --until of -1
    // stands for no limit, as a real one is 0 or more.
    w.speed = static_cast<float>(o.speed.value_or(1));
    w.until = o.until.value_or(-1);
    w.screenshot = o.screenshotFile;
    // The window steps game time in 1/60 s too; the speed only sets how many steps a second.
    const FrameHook hook = [driver](double gameTime) {
        return !driver || driver->beforeFrame(gameTime + HeadlessFrontend::kFrame);
    };
    const int rc = runWindow(app, w, hook);
    if (driver) driver->finish();
    if (o.dumpTree) dumpNow();
    // A failure of the window itself wins over the driver's exit code.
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
        return fail("asset folder '" + assets + "' not found (build the assets, or --assets DIR)");
    const std::string settings = o.settingsFile.empty()
                                     ? FileSettings::defaultPath(GameApp::kSettingsFolder)
                                     : o.settingsFile;
    // Only a file the user named is checked; the default path goes unchecked to FileSettings.
    if (!o.settingsFile.empty() && !checkSettingsFile(settings, error)) return fail(error);
    if (!o.screenshotFile.empty() && !checkOutputFolder(o.screenshotFile, "screenshot", error))
        return fail(error);
    if (!o.headless && !windowAvailable())
        return fail(
            "no window can be opened here (no display, or a build without SDL2); "
            "use --headless");

    std::unique_ptr<InputDriver> driver;
    if (o.autoplay) {
        driver = makeAutoplayDriver(o);
        if (!driver) return fail("this build has no autoplay player");
    } else if (!o.replayFile.empty()) {
        // The events are copied, not moved, because replayEnd reads them again below to work out
        // the length of the run.
        driver = std::make_unique<ReplayDriver>(events, dumpNow);
    }

    // The log opens last, so that a refused command line leaves no empty log behind.
    std::ofstream logFile;
    if (!o.logFile.empty() && o.logFile != "-") {
        logFile.open(o.logFile, std::ios::trunc);
        if (!logFile) return fail("cannot write log file '" + o.logFile + "'");
    }
    // The sink keeps a reference to this stream, a local unless it is std::cout, so the sink has
    // to be removed before this function returns. With "-" the log and the tree dumps share
    // standard output.
    std::ostream& log = o.logFile == "-" ? std::cout : logFile;
    if (!o.logFile.empty())
        EventLog::setSink([&log](const std::string& line) { log << line << '\n'; });

    installServices(o, assets, settings);
    GameApp app(registerRoutes);
    int rc = 0;
    if (o.headless) {
        const double until =
            o.until.value_or(o.replayFile.empty() ? kDefaultHeadlessSeconds
                                                  : replayEnd(events) + kAfterReplaySeconds);
        rc = runHeadless(o, app, driver.get(), until);
    } else {
        rc = runInWindow(o, app, driver.get());
    }

    // Scenes leaving the stage at exit are not game events: stop logging first.
    EventLog::setSink(nullptr);
    // The driver goes before the director's reset, while the objects it works with still stand.
    driver.reset();
    Director::instance().reset();
    // Buffered lines may fail only when written out, so the stream is flushed before its state is
    // tested. Without --log the file was never opened and its state means nothing. An earlier
    // error code is kept over the 1 for a bad log.
    log.flush();
    std::cout.flush();
    if (!o.logFile.empty() && !log) {
        std::fprintf(stderr, "tidyup: the log could not be written completely\n");
        return rc ? rc : 1;
    }
    return rc;
}
