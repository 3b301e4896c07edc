// Measures the real game headless, one figure a run (bench/run starts it once per figure and
// repeats). Every mode prints one JSON object on standard output.
//   game_bench frames   [--known-pictures] [--seed N] [--times FILE]
//                                             frame cost of every scene, the whole game played
//   game_bench autoplay [--seed N]            game seconds per wall second, the whole game,
//                                             with and without the player's own time
//   game_bench allocs   [--level N]           allocations in a steady frame of a room
//   game_bench sprites  [--count N]           engine frame of N active sprites
//   game_bench raster   [--level N]           the software rasteriser on a whole frame
//   game_bench peak-rss -- COMMAND...         peak memory of a command
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <map>
#include <new>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "app/Autoplay.h"
#include "app/TreeDump.h"
#include "bench/BenchGame.h"
#include "bench/SpriteScene.h"
#include "engine/action/Action.h"
#include "engine/backend/Headless.h"
#include "engine/backend/Rasterizer.h"
#include "engine/core/Random.h"
#include "engine/director/Director.h"
#include "engine/media/AssetFolder.h"
#include "engine/media/Texture.h"
#include "engine/scene/DrawList.h"
#include "engine/scene/Sprite.h"

// Every allocation of the process is counted; a mode reads the count around what it measures.
namespace {
std::atomic<long> allocations{0};
}

void* operator new(size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](size_t size) {
    return operator new(size);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, size_t) noexcept {
    std::free(p);
}

using namespace engine;
using Clock = std::chrono::steady_clock;

namespace {

double microseconds(Clock::duration d) {
    return std::chrono::duration<double, std::micro>(d).count();
}

struct Args {
    std::string mode;
    uint32_t seed = 1;
    int level = 6;  // the bedroom, the busiest room
    int count = 8192;
    double seconds = 0;
    // Every picture's file read before the first frame, as a loading screen that preloads
    // them leaves it.
    bool known = false;
    // Where to write every frame's scene and time, one line a frame.
    std::string times;
};

int usage(const char* why) {
    std::fprintf(stderr,
                 "game_bench: %s\nusage: game_bench frames|autoplay|allocs|sprites [--seed N] "
                 "[--level N] [--count N] [--seconds S] [--times FILE]\n",
                 why);
    return 2;
}

bool parse(int argc, char** argv, Args& a) {
    if (argc < 2) return false;
    a.mode = argv[1];
    int i = 2;
    if (argc > 2 && std::string(argv[2]) == "--known-pictures") {
        a.known = true;
        ++i;
    }
    for (; i + 1 < argc; i += 2) {
        const std::string flag = argv[i];
        char* end = nullptr;
        const double value = std::strtod(argv[i + 1], &end);
        if (flag != "--times" && (!end || *end)) return false;
        if (flag == "--seed")
            a.seed = static_cast<uint32_t>(value);
        else if (flag == "--level")
            a.level = static_cast<int>(value);
        else if (flag == "--count")
            a.count = static_cast<int>(value);
        else if (flag == "--seconds")
            a.seconds = value;
        else if (flag == "--times")
            a.times = argv[i + 1];
        else
            return false;
    }
    return i == argc;
}

void knowEveryPicture() {
    for (const auto& entry : std::filesystem::directory_iterator(AssetFolder::path())) {
        const std::string ext = entry.path().extension().string();
        if (ext == ".png" || ext == ".jpg") TextureCache::get(entry.path().filename().string());
    }
}

constexpr long kMaxFrames = 3600L * 60;

double percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size())))];
}

// Times the director's frame and the draw list of every frame while the autoplay player
// plays the whole game (its own time is not counted), by scene.
int measureFrames(const Args& a) {
    BenchGame game(a.seed, 0);
    game.start();
    if (a.known) knowEveryPicture();
    Autoplay player(Autoplay::Options{});
    Director& d = Director::instance();
    DrawList list;
    std::map<std::string, std::vector<double>> byScene;
    std::map<std::string, size_t> mostQuads;
    std::FILE* timesFile = a.times.empty() ? nullptr : std::fopen(a.times.c_str(), "w");
    if (!a.times.empty() && !timesFile) return usage(("cannot write " + a.times).c_str());
    std::string worstScene;
    double worst = 0, worstAt = 0;
    const Scene* lastScene = nullptr;
    std::string name;
    for (long i = 0; i < kMaxFrames && !d.hasEnded(); ++i) {
        if (!player.beforeFrame(d.gameTime() + HeadlessFrontend::kFrame)) break;
        const Clock::time_point start = Clock::now();
        d.frame(HeadlessFrontend::kFrame);
        d.buildDrawList(list);
        const double us = microseconds(Clock::now() - start);
        if (d.getRunningScene() != lastScene) {
            lastScene = d.getRunningScene();
            name = sceneName(lastScene);
        }
        byScene[name].push_back(us);
        if (timesFile) std::fprintf(timesFile, "%s\t%.2f\n", name.c_str(), us);
        mostQuads[name] = std::max(mostQuads[name], list.quads.size());
        if (us > worst) {
            worst = us;
            worstAt = d.gameTime();
            worstScene = name;
        }
    }
    if (timesFile) std::fclose(timesFile);
    std::printf("{\"scenes\":{");
    const char* sep = "";
    for (const auto& [scene, times] : byScene) {
        std::printf(
            "%s\"%s\":{\"frames\":%zu,\"quads\":%zu,\"p50\":%.2f,\"p99\":%.2f,\"max\":%.2f}", sep,
            scene.c_str(), times.size(), mostQuads[scene], percentile(times, 0.5),
            percentile(times, 0.99), *std::max_element(times.begin(), times.end()));
        sep = ",";
    }
    std::printf("},\"worst_us\":%.2f,\"worst_scene\":\"%s\",\"worst_at\":%.3f,\"exit\":%d}\n",
                worst, worstScene.c_str(), worstAt, player.exitCode());
    return 0;
}

// What one reading of the clock costs, so that the readings made around the player's turns
// can be taken out of the game's time again.
double clockReadingSeconds() {
    constexpr int kReadings = 1 << 20;
    const Clock::time_point start = Clock::now();
    Clock::time_point last = start;
    for (int i = 0; i < kReadings; ++i) last = Clock::now();
    return std::chrono::duration<double>(last - start).count() / kReadings;
}

// The whole game as `tidyup --headless --autoplay` plays it. The player's own turns are
// timed apart: the game alone is the rest of the wall time.
int measureAutoplay(const Args& a) {
    const double reading = clockReadingSeconds();
    BenchGame game(a.seed, 0);
    const Clock::time_point start = Clock::now();
    game.start();
    Autoplay player(Autoplay::Options{});
    Director& d = Director::instance();
    HeadlessFrontend front;
    Clock::duration playing{};
    long frames = 0;
    for (; frames < kMaxFrames && !d.hasEnded(); ++frames) {
        const Clock::time_point turn = Clock::now();
        const bool more = player.beforeFrame(d.gameTime() + HeadlessFrontend::kFrame);
        playing += Clock::now() - turn;
        if (!more) break;
        front.step();
    }
    const double wall = microseconds(Clock::now() - start) / 1e6;
    const double playerSeconds = microseconds(playing) / 1e6;
    // Two readings a frame that the plain game would not make.
    const double gameAlone =
        std::max(1e-9, wall - playerSeconds - 2 * reading * static_cast<double>(frames));
    std::printf(
        "{\"game_seconds\":%.3f,\"wall_seconds\":%.4f,\"player_seconds\":%.4f,"
        "\"sim_speed\":%.1f,\"sim_speed_game\":%.1f,\"exit\":%d}\n",
        d.gameTime(), wall, playerSeconds, d.gameTime() / wall, d.gameTime() / gameAlone,
        player.exitCode());
    return 0;
}

// A room left alone until its opening is over, then frames with nobody touching it.
int measureAllocations(const Args& a) {
    BenchGame game(a.seed, a.level);
    game.start();
    Director& d = Director::instance();
    HeadlessFrontend front;
    front.run(static_cast<float>(a.seconds > 0 ? a.seconds : 12));
    DrawList list;
    constexpr int kFrames = 600;
    d.buildDrawList(list);
    const long before = allocations.load();
    for (int i = 0; i < kFrames; ++i) {
        d.frame(HeadlessFrontend::kFrame);
        d.buildDrawList(list);
    }
    const long counted = allocations.load() - before;
    std::printf("{\"scene\":\"%s\",\"frames\":%d,\"allocations\":%ld,\"per_frame\":%.2f}\n",
                sceneName(d.getRunningScene()).c_str(), kFrames, counted,
                static_cast<double>(counted) / kFrames);
    return 0;
}

// The engine alone: sprites that scale and turn for ever, in seven z layers.
int measureSprites(const Args& a) {
    Random::seed(a.seed);
    fillSpriteScene(a.count);
    // The engine alone: the sizes the game reads ahead in its first seconds, read now.
    TextureCache::readSizesAhead(std::numeric_limits<size_t>::max());
    Director& d = Director::instance();
    DrawList list;
    for (int i = 0; i < 60; ++i) {
        d.frame(HeadlessFrontend::kFrame);
        d.buildDrawList(list);
    }
    std::vector<double> times;
    constexpr int kFrames = 300;
    times.reserve(kFrames);
    const long before = allocations.load();
    for (int i = 0; i < kFrames; ++i) {
        const Clock::time_point start = Clock::now();
        d.frame(HeadlessFrontend::kFrame);
        d.buildDrawList(list);
        times.push_back(microseconds(Clock::now() - start));
    }
    const long counted = allocations.load() - before;
    const double median = percentile(times, 0.5);
    std::printf(
        "{\"sprites\":%d,\"frame_us\":%.1f,\"us_per_sprite\":%.4f,\"allocations_per_frame\":%.2f}"
        "\n",
        a.count, median, median / a.count, static_cast<double>(counted) / kFrames);
    d.reset();
    return 0;
}

// The software rasteriser on a whole frame of a scene (the title by default), as the
// window's rasteriser draws it when everything changed.
int measureRaster(const Args& a) {
    BenchGame game(a.seed, a.level);
    game.start();
    HeadlessFrontend().run(a.seconds > 0 ? a.seconds : 9);
    DrawList list;
    Director::instance().buildDrawList(list);
    Image frame;
    frame.width = 1280;
    frame.height = 768;
    rasterizeInto(list, frame);  // decoding is not drawing
    std::vector<double> times;
    for (int i = 0; i < 50; ++i) {
        const Clock::time_point start = Clock::now();
        rasterizeInto(list, frame);
        times.push_back(microseconds(Clock::now() - start));
    }
    std::printf("{\"scene\":\"%s\",\"quads\":%zu,\"frame_ms\":%.3f}\n",
                sceneName(Director::instance().getRunningScene()).c_str(), list.quads.size(),
                percentile(times, 0.5) / 1000);
    return 0;
}

}  // namespace

// Peak memory of a command, started from this small process: a child's peak counts what
// its parent had when it forked, and bench/run itself grows large.
int measurePeakMemory(char** command) {
    const pid_t pid = fork();
    if (pid < 0) return usage("cannot start the command");
    if (pid == 0) {
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, STDOUT_FILENO);
        execvp(command[0], command);
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid) return 1;
    const int code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    std::printf("{\"peak_rss_mb\":%.3f,\"exit\":%d}\n", static_cast<double>(usage.ru_maxrss) / 1024,
                code);
    return 0;
}

int main(int argc, char** argv) {
    if (argc > 3 && std::string(argv[1]) == "peak-rss" && std::string(argv[2]) == "--")
        return measurePeakMemory(argv + 3);
    Args a;
    if (!parse(argc, argv, a)) return usage("bad arguments");
    if (a.mode == "frames") return measureFrames(a);
    if (a.mode == "autoplay") return measureAutoplay(a);
    if (a.mode == "allocs") return measureAllocations(a);
    if (a.mode == "sprites") return measureSprites(a);
    if (a.mode == "raster") return measureRaster(a);
    return usage(("unknown mode '" + a.mode + "'").c_str());
}
