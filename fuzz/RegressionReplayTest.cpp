#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "fuzz/FuzzHarness.h"
#include "fuzz/MutationLoop.h"

namespace {

class FuzzHarnessTest : public testing::TestWithParam<std::string> {
protected:
    const fuzz::Harness& Harness() const { return *fuzz::FindHarness(GetParam()); }
};

std::vector<std::filesystem::path> KeptFindings(const std::string& name) {
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    for (const auto& entry :
         std::filesystem::directory_iterator(fuzz::SourceRoot() / "fuzz" / "regressions" / name, ec)) {
        if (entry.is_regular_file())
            files.push_back(entry.path());
    }
    return files;
}

void Feed(const fuzz::Harness& harness, const std::filesystem::path& file) {
    SCOPED_TRACE(file.string());
    const std::string bytes = fuzz::ReadFile(file);
    harness.run(fuzz::Input(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

}  // namespace

// A kept finding is an input that once crashed, hung or broke a reader's promise; each harness aborts on a broken
// promise, so reading them all to the end is the test. The seeds (the shipped files) must pass too.
TEST_P(FuzzHarnessTest, EveryKeptFindingAndEverySeedIsReadToTheEnd) {
    ASSERT_NE(fuzz::FindHarness(GetParam()), nullptr);
    const std::vector<std::filesystem::path> seeds = fuzz::SeedFiles(Harness());
    EXPECT_FALSE(seeds.empty()) << "no seed files for " << GetParam();
    for (const std::filesystem::path& file : seeds)
        Feed(Harness(), file);
    for (const std::filesystem::path& file : KeptFindings(GetParam()))
        Feed(Harness(), file);
}

// A few hundred mutants of the seeds from a fixed generator seed: the same inputs every run.
TEST_P(FuzzHarnessTest, AFixedSetOfMutantsOfTheSeedsIsReadToTheEnd) {
    std::vector<std::string> seeds;
    for (const std::filesystem::path& file : fuzz::SeedFiles(Harness()))
        seeds.push_back(fuzz::ReadFile(file));
    fuzz::MutationLoop loop(Harness(), seeds,
                            fuzz::MutationLoop::ReadDictionary(fuzz::SourceRoot() / "fuzz" / "json.dict"));
    fuzz::MutationLoop::Settings settings;
    settings.runs = 300;
    settings.seed = 17;
    settings.timeoutSeconds = 0;
    EXPECT_EQ(loop.Run(settings), 300u);
}

INSTANTIATE_TEST_SUITE_P(Harnesses, FuzzHarnessTest,
                         testing::Values("scene", "prefab", "project", "prefs", "record", "inputlog", "animation",
                                         "cipher", "image"),
                         [](const testing::TestParamInfo<std::string>& info) { return info.param; });
