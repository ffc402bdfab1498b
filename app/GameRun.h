#pragma once

#include "app/CommandLine.h"

namespace app {

/// Runs the game with `options` from start-up to quit; returns the process exit code.
int RunGame(const Options& options);

}  // namespace app
