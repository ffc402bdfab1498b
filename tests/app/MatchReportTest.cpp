#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/MatchReport.h"
#include "game/foundation/EventManager.h"
#include "game/foundation/KelMessageBus.h"
#include "game/foundation/VexLevelEvents.h"
#include "game/level/VexLevelScene.h"
#include "tests/support/SceneContext.h"

namespace {

std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        out.push_back(line);
    return out;
}

void Scored(engine::GameObject* character, int score) {
    EventManager::OnCharacterScored e;
    e.Character = character->GetTransform();
    e.Score = score;
    KelMessageBus::Publish(e);
}

}  // namespace

// A player may leave the game running for days, a match after another: the report keeps its totals and the
// last match, and only a window of the latest lines, while still printing every match's line with the score the
// final hit brings just after the outcome.
TEST(MatchReport, ARunOfManyMatchesPrintsEveryLineAndKeepsTheTotalsButOnlyTheLatestLines) {
    test::SceneContext ctx;
    engine::GameObject* player = ctx.Make("Player");
    VexLevelScene level;
    level.SetName("Level2");
    level.SetLevelIndex(2);
    VexLevelEvents::OnLoad loaded;
    loaded.SetLevelScene(&level);
    constexpr int kMatches = 250;

    testing::internal::CaptureStdout();
    {
        app::MatchReport report;
        report.Subscribe();
        KelMessageBus::Publish(loaded);
        for (int match = 1; match <= kMatches; ++match) {
            KelMessageBus::Publish(VexLevelEvents::OnStart());
            Scored(player, match);
            if (match % 5 == 0)
                KelMessageBus::Publish(VexLevelEvents::OnFail());
            else
                KelMessageBus::Publish(VexLevelEvents::OnSuccess());
            Scored(player, match * 10);  // the winning hit scores just after the outcome
        }
        report.Flush();
        EXPECT_EQ(report.Outcomes(), kMatches);
        EXPECT_EQ(report.Successes(), 200);
        EXPECT_EQ(report.Failures(), 50);
        ASSERT_EQ(report.Lines().size(), app::MatchReport::kKeptLines);
        EXPECT_EQ(report.Lines().front(),
                  "match 151: level Level2 (level 3), success after 0.0 s; scores Player "
                  "1510; hits taken none");
        EXPECT_EQ(report.Lines().back(),
                  "match 250: level Level2 (level 3), fail after 0.0 s; scores Player 2500; "
                  "hits taken none");
    }
    const std::vector<std::string> printed = SplitLines(testing::internal::GetCapturedStdout());
    ASSERT_EQ(printed.size(), static_cast<std::size_t>(kMatches));
    EXPECT_EQ(printed.front(),
              "match 1: level Level2 (level 3), success after 0.0 s; scores Player 10; hits taken none");
    EXPECT_EQ(printed.back(),
              "match 250: level Level2 (level 3), fail after 0.0 s; scores Player 2500; hits taken none");
}
