#pragma once

#include <cstdint>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "fuzz/FuzzHarness.h"

namespace fuzz {

/// The fuzzing loop of builds without libFuzzer (gcc's ASan and UBSan build, which CI has anyway): mutants of
/// the seeds, made by a generator from a fixed seed, so the same seed, seeds and run count give the same inputs.
///
/// It has no coverage feedback: it stacks a few random edits (bits, bytes, JSON tokens and interesting numbers
/// from a dictionary, copied, spliced, cut and nested ranges) on a seed per run. An input that crashes, aborts,
/// trips a sanitizer or runs past the time limit is written to the findings folder first (as crash-<hash> or
/// timeout-<hash>, like libFuzzer's), so the finding outlives the process.
class MutationLoop {
public:
    /// What one loop does.
    struct Settings {
        /// Stops after this many runs (0: no limit).
        std::uint64_t runs = 0;
        /// Stops after this many seconds of wall clock (0: no limit).
        double seconds = 0;
        /// Seed of the mutation generator.
        std::uint64_t seed = 1;
        /// Inputs never grow past this many bytes.
        std::size_t maxLength = 256 * 1024;
        /// A single input running longer than this is a finding (whole seconds, 0: no limit).
        unsigned timeoutSeconds = 10;
        /// Where findings are written (nothing is written when empty).
        std::filesystem::path findings;
    };

    /// A loop over `harness` starting from `seeds` (at least the empty input when there are none) and mutating
    /// with the tokens of `dictionary` (libFuzzer's dictionary format; may be empty).
    MutationLoop(const Harness& harness, std::vector<std::string> seeds, std::vector<std::string> dictionary);

    /// Runs every seed once, then mutants until the settings say stop; returns the number of runs.
    std::uint64_t Run(const Settings& settings);
    /// The next mutant `random` makes of the seeds.
    std::string Mutant(std::mt19937_64& random) const;

    /// Reads a dictionary file: one "quoted token" per line, with \\, \" and \xNN escapes; # starts a comment.
    static std::vector<std::string> ReadDictionary(const std::filesystem::path& file);

private:
    void RunOne(const std::string& input);

    const Harness& harness;
    std::vector<std::string> seeds;
    std::vector<std::string> tokens;
    std::size_t maxLength = 256 * 1024;
};

}  // namespace fuzz
