/*
 * Keeps the table of harnesses and the plumbing they share: finding one by name, expanding its
 * seed places to files, a folder per process for written inputs, and a log that counts instead of
 * printing. The source root, the work folder and the shared set-up are function-local statics,
 * made on first use and kept from then on. A broken expectation ends in abort(), which is how a
 * finding leaves a harness.
 */
#include "fuzz/FuzzHarness.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <system_error>

#include <unistd.h>

#include "engine/assets/AssetPaths.h"
#include "engine/assets/ObjectFile.h"
#include "engine/assets/ProjectFiles.h"
#include "engine/core/Log.h"

namespace fuzz {

const std::vector<Harness>& Harnesses() {
    static const std::vector<Harness> all = {
        {"scene", &FuzzSceneFile, {"assets/scenes"}},
        {"prefab", &FuzzPrefabFile, {"assets/Resources/Prefabs"}},
        {"project", &FuzzProjectFiles, {"assets/ProjectSettings.json", "assets/scenes/build.json"}},
        {"prefs", &FuzzPreferenceFile, {"fuzz/seeds/prefs"}},
        {"record", &FuzzStoredRecord, {"fuzz/seeds/record"}},
        {"inputlog", &FuzzInputLog, {"assets/InputLogs"}},
        {"animation", &FuzzAnimationFile, {"assets/Resources/Animation"}},
        {"cipher", &FuzzCipherText, {"fuzz/seeds/cipher"}},
        {"image", &FuzzImageFile, {"assets/Resources/Sprites"}},
    };
    return all;
}

// Names must match exactly, case included. The pointer leads into the static table, so it stays
// valid while the program runs.
const Harness* FindHarness(std::string_view name) {
    for (const Harness& h : Harnesses()) {
        if (name == h.name)
            return &h;
    }
    return nullptr;
}

std::vector<std::filesystem::path> SeedFiles(const Harness& harness) {
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    for (const char* seed : harness.seeds) {
        const std::filesystem::path place = SourceRoot() / seed;
        if (std::filesystem::is_regular_file(place, ec)) {
            files.push_back(place);
            continue;
        }
        // A place that does not exist sets `ec` here, so the loop body is not entered and the
        // place adds no files.
        for (auto it = std::filesystem::recursive_directory_iterator(place, ec);
             !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
            if (it->is_regular_file())
                files.push_back(it->path());
        }
    }
    // Directory iteration has no defined order. The mutation loop picks seeds by index, so a fixed
    // random seed repeats its inputs only if this list comes out the same each time.
    std::sort(files.begin(), files.end());
    return files;
}

const std::filesystem::path& SourceRoot() {
    static const std::filesystem::path root = [] {
        const char* given = std::getenv("DODGEBALL_SOURCE");
        // A variable that is set but empty counts as unset.
        return std::filesystem::path(given != nullptr && *given != '\0' ? given : DODGEBALL_SOURCE_DIR);
    }();
    return root;
}

namespace {

int loggedProblems = 0;

void RemoveWorkFolder();

std::filesystem::path MakeWorkFolder() {
    std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("dodgeball-fuzz-" + std::to_string(::getpid()));
    std::error_code ec;
    // abort() runs no exit handlers, so an earlier process with the same id may have left its
    // folder behind.
    std::filesystem::remove_all(folder, ec);
    std::filesystem::create_directories(folder);
    std::atexit(&RemoveWorkFolder);
    return folder;
}

void RemoveWorkFolder() {
    std::error_code ec;
    std::filesystem::remove_all(WorkFolder(), ec);
}

}  // namespace

const std::filesystem::path& WorkFolder() {
    static const std::filesystem::path folder = MakeWorkFolder();
    return folder;
}

void WriteFile(const std::filesystem::path& file, Input input) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(input.data()), static_cast<std::streamsize>(input.size()));
    // A failed open also leaves the stream in its failed state, so it is caught here.
    Expect(static_cast<bool>(out), "the harness could not write its input file");
}

std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void PrepareOnce() {
    // The sink is set first, so problems logged by the loading steps after it are counted too
    // instead of printed.
    static const bool prepared = [] {
        // Problems are the point of fuzzing: counting them is enough, printing them would be most of the run.
        engine::Log::SetSink([](const engine::LogEntry& entry) {
            if (entry.level != engine::LogLevel::Info)
                ++loggedProblems;
        });
        engine::AssetPaths::SetRoot(SourceRoot() / "assets");
        engine::ProjectFiles::LoadProjectSettings();
        engine::ObjectFile::Install();
        return true;
    }();
    (void)prepared;
}

int LoggedProblems() {
    return loggedProblems;
}

void Expect(bool condition, std::string_view what) {
    if (condition)
        return;
    std::fprintf(stderr, "fuzz: a reader broke its promise: %.*s\n", static_cast<int>(what.size()), what.data());
    std::abort();
}

}  // namespace fuzz
