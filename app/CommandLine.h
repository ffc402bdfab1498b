#pragma once

#include <optional>
#include <string>
#include <vector>

namespace app {

/// The options of one run of the game, as given on the command line.
struct Options {
    bool headless = false;
    bool autoplay = false;
    bool checkAssets = false;
    std::string recordFile;
    std::string inputFile;
    std::optional<unsigned long long> seed;
    long long frames = 0;
    double seconds = 0;
    int matches = 1;
    bool matchesGiven = false;
    std::optional<int> level;
    std::string traceFile;
    std::string screenshotFile;
    int screenshotFrame = -1;
    /// Headless: draw every frame offscreen (with a screenshot, not only the one kept: the picture is the same),
    /// to measure drawing on the fixed clock.
    bool drawEveryFrame = false;
    std::string dataDir;
    std::string assetsDir;
    /// The random-user service asked for the profile avatar in this run, even headless ("" for none).
    std::string randomUserUrl;
    /// Start with the debug view on (debug drawing and the overlay with the log viewer), also for screenshots.
    bool debugView = false;
    /// The build-list scene to start in instead of the first one (empty: the first).
    std::string scene;
    /// The window's (or a headless run's screen) size in pixels; 0 for the portrait default.
    int windowWidth = 0;
    int windowHeight = 0;
    /// Set by a windowed run: the screen is the window's, whatever size a replayed log was recorded at.
    bool headlessScreenFixed = false;
    /// A window whose frames each advance the clock 1/60 s, as headless ones do (same input, same frames).
    bool fixedClock = false;
    /// With autoplay in a window: the bot plays this many matches, then the window's own input plays on (0: the
    /// bot plays throughout).
    int autoplayMatches = 0;
};

/// The result of reading the command line: options to run with, or an exit code and a message to print.
struct ParseResult {
    Options options;
    std::optional<int> exitCode;
    std::string message;
};

/// Reads the command line. Bad values give exit code 2 and a message naming the option; --help gives 0.
ParseResult ParseCommandLine(const std::vector<std::string>& args);

}  // namespace app
