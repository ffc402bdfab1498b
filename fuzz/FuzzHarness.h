#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace fuzz {

/// The bytes of one fuzz input.
using Input = std::span<const std::uint8_t>;

/// Feeds one input to a reading entry point of the game. It returns normally whatever the bytes are, and calls
/// Expect() (which aborts) when the reader breaks one of its promises, so both drivers see that as a finding.
using HarnessFunction = void (*)(Input input);

/// One harness: its name (the folder name of its corpus and regressions) and what it feeds.
struct Harness {
    /// Short name: "scene", "prefab", ...
    const char* name;
    /// The function that runs one input.
    HarnessFunction run;
    /// Where its seed inputs come from, relative to the source tree: folders (taken recursively) or files.
    std::vector<const char*> seeds;
};

/// Every harness, in the order scripts/fuzz runs them.
const std::vector<Harness>& Harnesses();
/// The harness called `name`, or null.
const Harness* FindHarness(std::string_view name);
/// The seed files of `harness` (its seed folders expanded, sorted).
std::vector<std::filesystem::path> SeedFiles(const Harness& harness);

/// The source tree the harnesses read the shipped assets from: $DODGEBALL_SOURCE, else the tree they were built
/// from.
const std::filesystem::path& SourceRoot();
/// A folder of this process for the files the harnesses write (removed at exit).
const std::filesystem::path& WorkFolder();
/// Writes `input` to `file` whole (replacing it).
void WriteFile(const std::filesystem::path& file, Input input);
/// The bytes of `file` (empty when it cannot be read).
std::string ReadFile(const std::filesystem::path& file);
/// Sets up what every harness shares, once: the shipped assets as the asset root, their project settings, and a
/// log that keeps quiet (the readers report thousands of problems a second).
void PrepareOnce();

/// Warnings and errors the engine's log received so far (the harnesses' log only counts them).
int LoggedProblems();

/// A broken promise of a reader: prints `what` and aborts, so the input becomes a finding.
void Expect(bool condition, std::string_view what);

// The harnesses.
void FuzzSceneFile(Input input);
void FuzzPrefabFile(Input input);
void FuzzProjectFiles(Input input);
void FuzzPreferenceFile(Input input);
void FuzzStoredRecord(Input input);
void FuzzInputLog(Input input);
void FuzzAnimationFile(Input input);
void FuzzCipherText(Input input);
void FuzzImageFile(Input input);

}  // namespace fuzz
