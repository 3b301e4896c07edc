#include "app/Options.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "app/Replay.h"
#include "engine/media/InputFile.h"

namespace {

constexpr long long kMinWindow = 64, kMaxWindow = 16384;

// from_chars ignores the locale and skips no leading blanks, and the ptr == end test refuses
// leftovers, so "1.5s" and " 1" both fail. It does accept "inf" and "nan", which isfinite turns
// away: a NaN would slip past a range test such as s < 0.
bool readNumber(const std::string& text, double& out) {
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end && std::isfinite(out);
}

std::string maxSecondsText() {
    return std::to_string(static_cast<long>(kMaxGameSeconds));
}

// Reads decimal digits with an optional minus: "1.5" stops at the point and fails. The type is
// signed so that -1 arrives as a number the callers' range tests can refuse.
bool readWhole(const std::string& text, long long& out) {
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

// One option that takes a value: checks and stores it, or explains what is wrong.
bool applyValue(const std::string& name, const std::string& value, Options& o, std::string& error) {
    const auto bad = [&](const std::string& want) {
        error = name + " needs " + want + ", not '" + engine::printable(value) + "'";
        return false;
    };
    if (name == "--until" || name == "--monkey") {
        double s = 0;
        if (!readNumber(value, s) || s < 0 || s > kMaxGameSeconds)
            return bad("a number of seconds from 0 to " + maxSecondsText());
        (name == "--until" ? o.until : o.monkey) = s;
    } else if (name == "--speed") {
        double x = 0;
        if (value == "max")
            x = std::numeric_limits<double>::infinity();
        else if (!readNumber(value, x) || x <= 0)
            return bad("a number above 0, or max");
        o.speed = x;
    } else if (name == "--window") {
        const size_t x = value.find('x');
        long long w = 0, h = 0;
        if (x == std::string::npos || !readWhole(value.substr(0, x), w) ||
            !readWhole(value.substr(x + 1), h) || w < kMinWindow || h < kMinWindow ||
            w > kMaxWindow || h > kMaxWindow)
            return bad("a size WxH, each from 64 to 16384");
        o.windowWidth = static_cast<int>(w);
        o.windowHeight = static_cast<int>(h);
    } else if (name == "--seed") {
        long long n = 0;
        if (!readWhole(value, n) || n < 0 || n > std::numeric_limits<uint32_t>::max())
            return bad("a whole number from 0 to 4294967295");
        o.seed = static_cast<uint32_t>(n);
    } else if (name == "--level") {
        long long n = 0;
        if (!readWhole(value, n) || n < 0 || n > 10) return bad("a whole number from 0 to 10");
        o.level = static_cast<int>(n);
    } else if (name == "--ads") {
        std::string why;
        if (!parseAdKinds(value, o.ads, why)) {
            error = "--ads: " + why;
            return false;
        }
    } else {
        if (value.empty()) return bad(name == "--assets" ? "a folder" : "a file name");
        if (name == "--settings")
            o.settingsFile = value;
        else if (name == "--assets")
            o.assetDir = value;
        else if (name == "--replay")
            o.replayFile = value;
        else if (name == "--log")
            o.logFile = value;
        else if (name == "--frame-times")
            o.frameTimesFile = value;
        else
            o.screenshotFile = value;
    }
    return true;
}

bool isValueOption(const std::string& name) {
    static const char* const kNames[] = {
        "--until",    "--speed",  "--window", "--seed", "--level",      "--ads",        "--monkey",
        "--settings", "--assets", "--replay", "--log",  "--screenshot", "--frame-times"};
    for (const char* n : kNames)
        if (name == n) return true;
    return false;
}

// An unknown name returns false and leaves o alone; parseOptions turns that into its error.
bool applyFlag(const std::string& name, Options& o) {
    if (name == "--headless")
        o.headless = true;
    else if (name == "--autoplay")
        o.autoplay = true;
    else if (name == "--dump-tree")
        o.dumpTree = true;
    else if (name == "--help" || name == "-h")
        o.help = true;
    else
        return false;
    return true;
}

}  // namespace

bool parseOptions(const std::vector<std::string>& args, Options& out, std::string& error) {
    Options o;
    for (size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i];
        std::optional<std::string> value;
        if (name.rfind("--", 0) == 0) {
            if (const size_t eq = name.find('='); eq != std::string::npos) {
                value = name.substr(eq + 1);
                name.resize(eq);
            }
        }
        if (isValueOption(name)) {
            if (!value) {
                // "--log --headless" is a forgotten value, not a file named "--headless".
                if (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0) {
                    error = name + " needs a value";
                    return false;
                }
                value = args[++i];
            }
            if (!applyValue(name, *value, o, error)) return false;
        } else if (applyFlag(name, o)) {
            if (value) {
                error = name + " takes no value";
                return false;
            }
        } else {
            error = (name.rfind("-", 0) == 0 ? "unknown option '" : "unexpected argument '") +
                    engine::printable(args[i]) + "' (see --help)";
            return false;
        }
    }
    if (o.help) {
        out = std::move(o);
        return true;
    }
    if (o.headless && o.speed) {
        error = "--speed only applies to the window; headless runs as fast as it can";
        return false;
    }
    if (o.headless && !o.frameTimesFile.empty()) {
        error = "--frame-times only applies to the window; headless frames draw nothing";
        return false;
    }
    if (o.headless && o.windowWidth) {
        error = "--window only applies to the window; headless pictures are 1280 x 768";
        return false;
    }
    if (o.monkey && !o.replayFile.empty()) {
        error = "--monkey and --replay both drive the input first; use one";
        return false;
    }
    out = std::move(o);
    return true;
}

const char* usageText() {
    return R"(usage: tidyup [options]

  --headless         no window, no sound device: fixed 1/60 s frames as fast as possible
  --until S          stop after S seconds of game time, at most 86400 (headless default:
                     2 s after the end of the replay or monkey, else 3600; the window
                     runs until closed)
  --seed N           seed of the random helper (default: from the clock)
  --level N          start with LEVEL = N (0 to 10): the first routing opens that scene
  --ads LIST         ad kinds the demo network has ready: comma list of fb-interstitial,
                     fb-rewarded, unity-interstitial, unity-rewarded, or all (default), none
  --settings FILE    the settings file (default: in the user's config folder)
  --assets DIR       asset folder (default: assets/ beside the executable)
  --replay FILE      feed the input events of FILE
  --monkey S         random touches, drags, holds, bursts, Back presses and pauses for
                     the first S seconds of game time (seeded by --seed); with --level,
                     no Back and no level button, so the room stays open
  --autoplay         let the autoplay player play (after --replay or --monkey, if given)
  --log FILE|-       write the event log to FILE or standard output
  --dump-tree        at exit, print the running scene's node tree as JSON lines
  --screenshot FILE  at exit, write a PNG of the screen
  --speed X          window only: X game seconds per real second; max: one 1/60 s step
                     a drawn frame, as fast as the window draws (for measuring)
  --frame-times FILE window only: each pass of the frame loop (steps, drawing, showing)
                     as a line "<game time> <scene> <ms>"
  --window WxH       window only: its size at the start (default 1280x768)
  --help             this text

Replay lines: "<t> down|move|up <x> <y>", "<t> drag <x1> <y1> <x2> <y2> <n>",
"<t> back", "<t> dump"; t in game seconds (at most 86400), x and y in 1024 x 768 design units,
'#' starts a comment.
)";
}
