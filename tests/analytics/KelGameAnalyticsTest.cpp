/*
 * Checks that the adapter turns the game's analytics calls into the right lines for the service,
 * and when it initialises that service. RecordedSdks collects the lines in memory, and the tests
 * mostly compare them whole and in order, so an extra or missing call fails as well.
 * StartedAdapter gives a test an adapter whose start has run and whose lines are cleared; the last
 * two tests build the scene by hand because initialisation itself is what they watch.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/analytics/KelGameAnalytics.h"
#include "tests/analytics/AnalyticsTestSupport.h"
#include "tests/level/LevelTestSupport.h"
#include "tests/support/SceneContext.h"

using analytics_test::Progression;
using analytics_test::RecordedSdks;
using Lines = std::vector<std::string>;

namespace {

constexpr const char* kInitialize = R"({"call":"initialize"})";

/// An adapter placed in the scene and started, with the start's initialise forgotten.
struct StartedAdapter {
    test::SceneContext ctx;
    // Declared after the scene, so it is destroyed first; the constructor body makes the adapter
    // only once the recorder is in place.
    RecordedSdks sdks;
    KelGameAnalytics* analytics = nullptr;

    StartedAdapter() {
        analytics = ctx.Make("Analytics")->AddComponent<KelGameAnalytics>();
        ctx.Step(1);
        sdks.Clear();
    }
};

// A null reason leaves the noAdReason field out, while "0" writes it as zero: the two are
// different lines.
std::string AdLine(int action, int type, const char* reason = nullptr) {
    std::string line = R"({"call":"adEvent","adAction":)" + std::to_string(action) + R"(,"adType":)" +
                       std::to_string(type) + R"(,"adNetwork":"net","adPlacement":"menu")";
    if (reason != nullptr)
        line += std::string(R"(,"noAdReason":)") + reason;
    return line + "}";
}

TEST(KelGameAnalyticsTest, LevelReportsBecomeProgressionEventsNamedAfterTheLevelNumber) {
    StartedAdapter adapter;
    adapter.analytics->LevelSuccess(0);
    adapter.analytics->LevelFail(12);
    // The number follows "Level-" unchanged, so -3 gives "Level--3"; a text is used as the whole
    // name, without that prefix.
    adapter.analytics->LevelStart(-3);
    adapter.analytics->LevelSuccess(std::string_view("Bonus"));
    EXPECT_EQ(adapter.sdks.analytics.Lines(), (Lines{Progression(2, "Level-0"), Progression(3, "Level-12"),
                                                     Progression(1, "Level--3"), Progression(2, "Bonus")}));
}

TEST(KelGameAnalyticsTest, AdActionsAndTypesMapToTheServicesNumbersAndAnythingElseToZero) {
    StartedAdapter adapter;
    struct ActionCase {
        int contract;
        int sdk;
    };
    // Pairs of the adapter's number and the service's: action 1 becomes 6, while 4 and -1 have no
    // counterpart and become 0. Types have a table of their own, where 3 becomes 4 and 4 becomes
    // 6.
    const ActionCase actions[] = {{0, 0}, {1, 6}, {2, 2}, {3, 3}, {4, 0}, {-1, 0}};
    const ActionCase types[] = {{0, 0}, {1, 1}, {2, 2}, {3, 4}, {4, 6}, {5, 0}, {-2, 0}};
    Lines expected;
    for (const ActionCase& a : actions) {
        adapter.analytics->NewAdEvent(static_cast<KelAdAction>(a.contract), KelAdType::Video, "net", "menu");
        expected.push_back(AdLine(a.sdk, 1));
    }
    for (const ActionCase& t : types) {
        adapter.analytics->NewAdEvent(KelAdAction::Show, static_cast<KelAdType>(t.contract), "net", "menu");
        expected.push_back(AdLine(2, t.sdk));
    }
    EXPECT_EQ(adapter.sdks.analytics.Lines(), expected);
}

TEST(KelGameAnalyticsTest, NoAdReasonsKeepTheirNumbersFromOneToSixAndAnythingElseIsZero) {
    StartedAdapter adapter;
    Lines expected;
    // Both edges of the range are covered: 1 and 6 keep their numbers, while 0, 7 and -1 give 0.
    for (int reason : {0, 1, 2, 3, 4, 5, 6, 7, -1}) {
        adapter.analytics->NewAdEvent(KelAdAction::Error, KelAdType::Banner, "net", "menu",
                                      static_cast<KelAdError>(reason));
        const int sdk = reason >= 1 && reason <= 6 ? reason : 0;
        // The temporary string lives until the whole call has returned, so the pointer from c_str
        // stays valid inside AdLine.
        expected.push_back(AdLine(3, 6, std::to_string(sdk).c_str()));
    }
    EXPECT_EQ(adapter.sdks.analytics.Lines(), expected);
}

TEST(KelGameAnalyticsTest, ProgressionStatusesMapToStartCompleteAndFail) {
    StartedAdapter adapter;
    Lines expected;
    struct Case {
        int contract;
        int sdk;
    };
    for (const Case& c : {Case{0, 0}, Case{1, 1}, Case{2, 2}, Case{3, 3}, Case{4, 0}}) {
        adapter.analytics->NewProgressionEvent(static_cast<KelAnalyticsProgressionStatus>(c.contract), "Level-1");
        expected.push_back(Progression(c.sdk, "Level-1"));
    }
    // The score field appears only when a score is passed, so this line is spelled out instead of
    // built by Progression.
    adapter.analytics->NewProgressionEvent(KelAnalyticsProgressionStatus::Fail, "Level-2", 7);
    expected.push_back(R"({"call":"progressionEvent","progressionStatus":3,"progression01":"Level-2","score":7})");
    EXPECT_EQ(adapter.sdks.analytics.Lines(), expected);
}

TEST(KelGameAnalyticsTest, DesignEventsPassTheirIdAndValueAsGiven) {
    StartedAdapter adapter;
    adapter.analytics->NewDesignEvent("tutorial:done");
    adapter.analytics->NewDesignEvent("throw:power", 1.5f);
    EXPECT_EQ(adapter.sdks.analytics.Lines(), (Lines{R"({"call":"designEvent","eventId":"tutorial:done"})",
                                                     R"({"call":"designEvent","eventId":"throw:power","value":1.5})"}));
}

TEST(KelGameAnalyticsTest, AnEmptyUserIdKeepsTheEarlierOneButStillInitialises) {
    StartedAdapter adapter;
    adapter.analytics->Initialize(std::string_view("player-7"));
    adapter.analytics->Initialize(std::string_view(""));
    EXPECT_EQ(adapter.analytics->UserId(), "player-7");
    // One setCustomId but two initialize lines: the empty id neither replaces the first nor stops
    // the call.
    EXPECT_EQ(adapter.sdks.analytics.Lines(),
              (Lines{R"({"call":"setCustomId","customId":"player-7"})", kInitialize, kInitialize}));
}

TEST(KelGameAnalyticsTest, WithoutAutoInitialisationNothingInitialisesTheService) {
    test::SceneContext ctx;
    RecordedSdks sdks;
    auto* analytics = ctx.Make("Analytics")->AddComponent<KelGameAnalytics>();
    // The field must change before the first step, as the start run there is what would initialise
    // the service.
    ASSERT_TRUE(level_test::SetField(*analytics, "isAutoInitialized", false));
    ctx.Step(2);
    EXPECT_FALSE(analytics->IsInitialized());
    EXPECT_TRUE(sdks.analytics.Lines().empty());

    // A second adapter with the default setting shows that the silence before came from the field
    // and not from the recorder.
    ctx.Make("Auto")->AddComponent<KelGameAnalytics>();
    ctx.Step(1);
    EXPECT_EQ(sdks.analytics.Lines(), (Lines{kInitialize}));
}

TEST(KelGameAnalyticsTest, AnAdapterMadeOnFirstAccessInitialisesTheServiceTwice) {
    test::SceneContext ctx;
    RecordedSdks sdks;
    KelGameAnalytics* analytics = KelGameAnalytics::Instance();
    ASSERT_NE(analytics, nullptr);
    // One line is there before any step: Instance initialises as it makes the adapter, and the
    // start run by the next step does so again.
    EXPECT_EQ(sdks.analytics.Lines(), (Lines{kInitialize}));
    ctx.Step(1);
    EXPECT_TRUE(analytics->IsInitialized());
    EXPECT_EQ(sdks.analytics.Lines(), (Lines{kInitialize, kInitialize}));
}

}  // namespace
