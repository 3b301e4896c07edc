/*
 * Turns the command line into options and runs with them; the run's result becomes the exit
 * status.
 */
#include <cstdio>
#include <string>
#include <vector>

#include "app/Options.h"
#include "app/Run.h"

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    Options options;
    std::string error;
    // Tested before help, so a failed parse exits with 2 even if help was set.
    if (!parseOptions(args, options, error)) {
        std::fprintf(stderr, "tidyup: %s\n", error.c_str());
        return 2;
    }
    if (options.help) {
        std::fputs(usageText(), stdout);
        return 0;
    }
    return runTidyup(options);
}
