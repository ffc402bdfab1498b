/*
 * Turns the argument list into an options record, or into an exit code and a message when the run
 * should end at once. Options are registered first, many with a validator that judges the raw
 * text, and parsing then writes most values straight into the record. Values that need splitting,
 * a further range check or a test of whether they were given land in locals and are copied over
 * afterwards. Rules that span several options come last, because the options may be typed in any
 * order. The first failed check returns with code 2, while a request for help returns 0.
 */
#include "app/CommandLine.h"
#include "app/WindowSize.h"

#include <CLI/CLI.hpp>
#include <charconv>
#include <cmath>
#include <cstdint>

#include "engine/platform/http/HttpAddress.h"

namespace app {
namespace {

// FILE or FILE@FRAME; the frame defaults to 60 so that a plain file name shows a settled first second.
bool ParseScreenshot(const std::string& text, Options& out, std::string& error) {
    std::size_t at = text.rfind('@');
    std::string file = at == std::string::npos ? text : text.substr(0, at);
    int frame = 60;
    if (at != std::string::npos) {
        std::string number = text.substr(at + 1);
        auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), frame);
        // The end test refuses trailing characters such as "60x", and ec catches a number too
        // large for an int. A minus sign does parse, hence the separate test for a negative frame.
        if (number.empty() || ec != std::errc() || end != number.data() + number.size() || frame < 0) {
            error = "--screenshot: expected FILE or FILE@FRAME with a frame number >= 0, got \"" + text + "\"";
            return false;
        }
    }
    // Text such as "@30" gets this far with a valid frame but nothing before the @.
    if (file.empty()) {
        error = "--screenshot: the file name is missing in \"" + text + "\"";
        return false;
    }
    // Written only once both halves have passed, so a failure leaves the options as they were.
    out.screenshotFile = file;
    out.screenshotFrame = frame;
    return true;
}

// CLI11's own range checks print the whole double range; these say what is expected.
CLI::Validator WholeAtLeast(long long minimum) {
    // CLI11 takes an empty string from a validator as a pass and any other text as the error to
    // show. The minimum is captured by value because the validator outlives this call.
    return CLI::Validator(
        [minimum](std::string& text) -> std::string {
            long long v = 0;
            auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
            if (text.empty() || ec != std::errc() || end != text.data() + text.size() || v < minimum) {
                return "expected a whole number >= " + std::to_string(minimum) + ", got \"" + text + "\"";
            }
            return "";
        },
        "N>=" + std::to_string(minimum));
}

// At least one frame of the fixed 1/60 s clock, and few enough that the run's frame count stays exact.
CLI::Validator RunSeconds() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            // stod throws on text that is no number or is out of range, and the empty catch lets
            // that fall through to the message below. It also stops quietly at the first odd
            // character, so the used count is what refuses "5s". At the upper limit the run has
            // 600 million frames, which still fits a 32-bit int.
            try {
                std::size_t used = 0;
                double v = std::stod(text, &used);
                if (used == text.size() && std::isfinite(v) && v >= 1.0 / 60.0 && v <= 1e7)
                    return "";
            } catch (...) {
            }
            return "expected a number of seconds from 1/60 (one frame) to 10000000, got \"" + text + "\"";
        },
        "S");
}

// Refuses an explicitly empty value such as "--record=", since the code further down reads an
// empty string as the option not being given.
CLI::Validator NotEmpty() {
    return CLI::Validator(
        [](std::string& text) -> std::string { return text.empty() ? "expected a name, got an empty one" : ""; }, "");
}

}  // namespace

ParseResult ParseCommandLine(const std::vector<std::string>& args) {
    ParseResult result;
    Options& o = result.options;
    CLI::App cli{"Dodgeball Arena: a one-finger arena dodgeball game.", "dodgeball"};
    // CLI11 keeps references to these locals and fills them during parse, so they must live until
    // it returns.
    std::string screenshot;
    unsigned long long seed = 0;
    int level = 0;
    cli.add_flag("--headless", o.headless, "Run without a window on a fixed 1/60 s clock");
    cli.add_flag("--autoplay", o.autoplay, "Let the bot play through the same touch input a finger gives");
    cli.add_option("--record", o.recordFile, "Write this run's input to an input log")
        ->type_name("FILE")
        ->check(NotEmpty());
    cli.add_option("--input", o.inputFile, "Replay an input log")->type_name("FILE")->check(CLI::ExistingFile);
    auto* seedOpt =
        cli.add_option("--seed", seed, "Seed of the shared random generator")->type_name("N")->check(WholeAtLeast(0));
    auto* framesOpt =
        cli.add_option("--frames", o.frames, "Stop after N frames")->type_name("N")->check(WholeAtLeast(1));
    auto* secondsOpt = cli.add_option("--seconds", o.seconds, "Stop after S seconds of game clock")
                           ->type_name("S")
                           ->check(RunSeconds());
    // Giving both is a parse error, so a run has at most one of these two limits.
    framesOpt->excludes(secondsOpt);
    auto* matchesOpt = cli.add_option("--matches", o.matches, "Headless: stop after N match outcomes (default 1)")
                           ->type_name("N")
                           ->check(WholeAtLeast(1));
    auto* levelOpt = cli.add_option("--level", level, "Start at level N (stored for later runs too)")
                         ->type_name("N")
                         ->check(WholeAtLeast(0));
    cli.add_option("--trace", o.traceFile, "Write every event on the bus as JSON lines")
        ->type_name("FILE")
        ->check(NotEmpty());
    cli.add_option("--screenshot", screenshot, "Render frame FRAME (default 60) to a PNG")
        ->type_name("FILE[@FRAME]")
        ->check(NotEmpty());
    cli.add_option("--data-dir", o.dataDir, "Where the preferences and analytics logs live")
        ->type_name("DIR")
        ->check(NotEmpty());
    cli.add_option("--assets", o.assetsDir, "The assets folder")->type_name("DIR")->check(CLI::ExistingDirectory);
    cli.add_option("--scene", o.scene, "Start in this scene of the build list instead of the first (no level services)")
        ->type_name("NAME");
    std::string windowSize;
    cli.add_option("--window", windowSize, "Window (or headless screen) size, e.g. 1280x720 for landscape")
        ->type_name("WxH");
    cli.add_flag("--check-assets", o.checkAssets, "Load every scene and prefab, report every problem, and exit");
    cli.add_option("--random-user-url", o.randomUserUrl,
                   "Ask this random-user service for the profile avatar (https, or http to 127.0.0.1)")
        ->type_name("URL");
    cli.add_flag("--debug-view", o.debugView, "Start with the debug view on (debug drawing, overlay, log viewer)");
    cli.add_flag("--draw-offscreen", o.drawEveryFrame,
                 "Headless: draw every frame on an offscreen surface, and say how fast frames were drawn");
    cli.add_flag("--fixed-clock", o.fixedClock, "In a window, advance the clock a fixed 1/60 s per frame as headless");
    auto* autoplayMatchesOpt =
        cli.add_option("--autoplay-matches", o.autoplayMatches,
                       "With --autoplay in a window: the bot plays N matches, then the window's touches play on")
            ->type_name("N")
            ->check(WholeAtLeast(1));

    // CLI11 takes its vector back to front and consumes it from the end: "--seed 7" must arrive as
    // "7", "--seed". The list holds the arguments alone, without the program name.
    std::vector<std::string> reversed(args.rbegin(), args.rend());
    try {
        // The validators run inside this call, so their messages arrive as a ParseError.
        // CallForHelp derives from ParseError too and has to be caught first, or asking for help
        // would end with code 2.
        cli.parse(reversed);
    } catch (const CLI::CallForHelp&) {
        result.exitCode = 0;
        result.message = cli.help();
        return result;
    } catch (const CLI::ParseError& e) {
        result.exitCode = 2;
        result.message = std::string("dodgeball: ") + e.what() + "\nRun with --help for the options.";
        return result;
    }
    // The count tells an explicit "--seed 0" from no seed at all, which the value alone cannot.
    if (seedOpt->count() > 0) {
        // The shared generator takes 32 bits: a larger seed would quietly play as another one.
        if (seed > UINT32_MAX) {
            result.exitCode = 2;
            result.message = "dodgeball: --seed: expected a whole number from 0 to 4294967295, got " +
                             std::to_string(seed) + "\nRun with --help for the options.";
            return result;
        }
        o.seed = seed;
    }
    if (levelOpt->count() > 0)
        o.level = level;
    // Keeps an explicit "--matches 1" distinct from the default of 1.
    o.matchesGiven = matchesOpt->count() > 0;
    // Without --window the first test fails and the size already in the options stays.
    if (std::string error; !windowSize.empty() && !ParseWindowSize(windowSize, o.windowWidth, o.windowHeight, error)) {
        result.exitCode = 2;
        result.message = "dodgeball: " + error;
        return result;
    }
    if (!screenshot.empty()) {
        std::string error;
        if (!ParseScreenshot(screenshot, o, error)) {
            result.exitCode = 2;
            result.message = "dodgeball: " + error;
            return result;
        }
    }
    if (std::string why; !o.randomUserUrl.empty() && !engine::HttpAddress::Check(o.randomUserUrl, why)) {
        result.exitCode = 2;
        result.message = "dodgeball: --random-user-url " + engine::HttpAddress::Printable(o.randomUserUrl) + ": " + why;
        return result;
    }
    // Tested after parsing because it depends on two other flags, which may follow this one on the
    // command line.
    if (autoplayMatchesOpt->count() > 0 && (!o.autoplay || o.headless)) {
        result.exitCode = 2;
        result.message =
            "dodgeball: --autoplay-matches hands the bot's game to the window's input: it needs "
            "--autoplay and a window (no --headless)";
        return result;
    }
    // Both names are tested for being present first, as two options left out would also compare
    // equal.
    if (!o.recordFile.empty() && !o.inputFile.empty() && o.recordFile == o.inputFile) {
        result.exitCode = 2;
        result.message = "dodgeball: --record and --input name the same file";
        return result;
    }
    return result;
}

}  // namespace app
