#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "ads/demo/AdKinds.h"

// What the tidyup command line asked for. Empty strings mean "the default".
struct Options {
    bool headless = false;
    bool autoplay = false;
    bool dumpTree = false;
    bool help = false;
    std::optional<double> until;   // game seconds
    std::optional<double> monkey;  // game seconds of random input
    std::optional<uint32_t> seed;  // none: from the clock
    int level = 0;
    std::set<AdKind> ads = allAdKinds();
    std::string settingsFile;
    std::string assetDir;
    std::string replayFile;
    std::string logFile;  // "-" is standard output
    std::string screenshotFile;
    std::optional<double> speed;  // window only; infinity: one step a drawn frame, unpaced
    std::string frameTimesFile;   // window only
    int windowWidth = 0;          // window only; 0: the 1280 x 768 frame's size
    int windowHeight = 0;
};

// Reads the arguments after the program name. On failure `error` says what to fix.
bool parseOptions(const std::vector<std::string>& args, Options& out, std::string& error);

const char* usageText();
