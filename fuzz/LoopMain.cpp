// fuzz-loop: the harnesses without libFuzzer. Lists them, prints their seed files, replays inputs, and runs the
// seeded mutation loop (MutationLoop) for a number of runs or seconds.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "fuzz/FuzzHarness.h"
#include "fuzz/MutationLoop.h"

namespace {

constexpr const char* kUsage =
    "usage: fuzz-loop list\n"
    "       fuzz-loop seeds HARNESS\n"
    "       fuzz-loop replay HARNESS FILE_OR_FOLDER...\n"
    "       fuzz-loop mutate HARNESS [--seconds S] [--runs N] [--seed N] [--findings DIR] [--dict FILE]\n"
    "                        [FILE_OR_FOLDER...]   (extra seeds besides the harness's own)\n";

// Returns the exit status for a wrong command line, so main() can report and leave in one
// statement.
int Usage(const std::string& problem) {
    std::fprintf(stderr, "fuzz-loop: %s\n%s", problem.c_str(), kUsage);
    return 2;
}

// Folders are expanded recursively, in whatever order the file system gives. Anything else is kept
// as given, even when it does not exist, which lets the replay command name the missing path
// instead of skipping it.
std::vector<std::filesystem::path> FilesOf(const std::vector<std::string>& places) {
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    for (const std::string& place : places) {
        if (std::filesystem::is_directory(place, ec)) {
            for (auto it = std::filesystem::recursive_directory_iterator(place, ec);
                 !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
                if (it->is_regular_file())
                    files.push_back(it->path());
            }
        } else {
            files.emplace_back(place);
        }
    }
    return files;
}

bool ReadNumber(const char* text, double& out) {
    char* end = nullptr;
    out = std::strtod(text, &end);
    // The whole text has to be a number: "10s" stops at the s and fails, and empty text leaves
    // `end` at the start. NaN fails both comparisons and infinity the upper one. The upper bound
    // also keeps the later casts to 64-bit integers in range.
    return end != text && *end == '\0' && out >= 0 && out < 1e12;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2)
        return Usage("say what to do");
    const std::string command = argv[1];
    if (command == "list") {
        for (const fuzz::Harness& h : fuzz::Harnesses())
            std::printf("%s\n", h.name);
        return 0;
    }
    // The commands from here on work on one harness, so it is looked up before the command itself
    // is checked.
    if (argc < 3)
        return Usage("name a harness");
    const fuzz::Harness* harness = fuzz::FindHarness(argv[2]);
    if (harness == nullptr)
        return Usage(std::string("there is no harness \"") + argv[2] + "\" (fuzz-loop list names them)");
    if (command == "seeds") {
        for (const std::filesystem::path& file : fuzz::SeedFiles(*harness))
            std::printf("%s\n", file.c_str());
        return 0;
    }
    if (command == "replay") {
        std::vector<std::string> places(argv + 3, argv + argc);
        for (const std::filesystem::path& file : FilesOf(places)) {
            std::error_code ec;
            // Inputs before this one have already run by now; a path that is no regular file ends
            // the replay.
            if (!std::filesystem::is_regular_file(file, ec))
                return Usage("cannot read " + file.string());
            const std::string bytes = fuzz::ReadFile(file);
            harness->run(fuzz::Input(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
        }
        std::printf("%s: replayed %zu inputs\n", harness->name, FilesOf(places).size());
        return 0;
    }
    if (command != "mutate")
        return Usage("unknown command \"" + command + "\"");
    fuzz::MutationLoop::Settings settings;
    std::filesystem::path dictionary = fuzz::SourceRoot() / "fuzz" / "json.dict";
    std::vector<std::string> extra;
    for (int i = 3; i < argc; ++i) {
        const std::string option = argv[i];
        const bool hasValue = i + 1 < argc;
        double number = 0;
        if (option == "--seconds" || option == "--runs" || option == "--seed") {
            // `--runs -5` fails in ReadNumber(), which takes nothing below 0. A fraction is
            // accepted but cut off for runs and seed: `--runs 2.9` gives 2.
            if (!hasValue || !ReadNumber(argv[i + 1], number))
                return Usage(option + " needs a number from 0");
            if (option == "--seconds")
                settings.seconds = number;
            else if (option == "--runs")
                settings.runs = static_cast<std::uint64_t>(number);
            else
                settings.seed = static_cast<std::uint64_t>(number);
            // Steps over the value, which would otherwise be read as a seed path.
            ++i;
        } else if (option == "--findings" || option == "--dict") {
            if (!hasValue)
                return Usage(option + " needs a path");
            (option == "--findings" ? settings.findings : dictionary) = argv[++i];
        } else if (!option.empty() && option[0] == '-') {
            return Usage("unknown option " + option);
        } else {
            extra.push_back(option);
        }
    }
    // MutationLoop::Run() treats 0 as no limit, so with both at 0 it would go on until an input
    // failed. `--runs 0.5` alone ends here too, being cut to 0.
    if (settings.seconds == 0 && settings.runs == 0)
        return Usage("give --seconds or --runs");
    std::vector<std::string> seeds;
    for (const std::filesystem::path& file : fuzz::SeedFiles(*harness))
        seeds.push_back(fuzz::ReadFile(file));
    // ReadFile() gives an empty string for a path it cannot read, so such a path still adds a
    // seed.
    for (const std::filesystem::path& file : FilesOf(extra))
        seeds.push_back(fuzz::ReadFile(file));
    fuzz::MutationLoop loop(*harness, seeds, fuzz::MutationLoop::ReadDictionary(dictionary));
    const std::uint64_t runs = loop.Run(settings);
    // The 0 can be a constant: a failing input ends the process in Expect(), a signal or the time
    // limit, so this line is reached only without a finding.
    std::printf("%s: %llu runs (%zu seeds), 0 findings\n", harness->name, static_cast<unsigned long long>(runs),
                seeds.size());
    return 0;
}
