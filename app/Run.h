#pragma once

#include "app/Options.h"

// Sets up the engine as the options say, launches the game and runs it to the end.
// Returns the process exit code: 0, 2 for bad input, 1 when an output could not be written.
int runTidyup(const Options& options);
