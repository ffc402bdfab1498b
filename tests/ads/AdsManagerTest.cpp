/*
 * Checks the stand-by ads manager and the base class that ads managers share: how ads are
 * answered, where the ad unit identifiers come from and what happens on a platform without ads.
 * Two small managers defined here each change one answer of the base. Tests that must control
 * which assets exist swap in a temporary folder through ScopedAssets; the others leave the assets
 * root as it is. LogCapture is made just before the calls under test, so that only their lines are
 * counted.
 */
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/assets/AssetPaths.h"
#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/routine/Routine.h"
#include "game/ads/KelFakeAdsManager.h"
#include "tests/support/SceneContext.h"

/// An ads manager for a platform without ads.
class UnsupportedAdsManager : public KelAdsManagerBase<UnsupportedAdsManager> {
    ENGINE_TYPE(UnsupportedAdsManager, KelAdsManagerBase<UnsupportedAdsManager>)
public:
    // The answer that matters here: with false, Initialize turns to the stand-by manager.
    bool IsSupportedPlatform() const override { return false; }
    void HideBannerAd() override {}
    engine::Task<KelBannerAdShowResult> ShowBannerAdAsync() override { return {}; }
    engine::Task<KelInterstitialAdShowResult> ShowInterstitialAdAsync() override { return {}; }
    engine::Task<KelRewardedAdShowResult> ShowRewardedAdAsync() override { return {}; }
    using KelAdsManagerBase::FakeAdsManager;
};
ENGINE_REGISTER(UnsupportedAdsManager, "tests.ads") {}

/// The stand-by manager asking for the test identifiers.
class TestAdsManager : public KelAdsManagerBase<TestAdsManager> {
    ENGINE_TYPE(TestAdsManager, KelAdsManagerBase<TestAdsManager>)
public:
    // Makes the base look for the test identifiers, KelAndroidTestAdUnitIds in the shipped folder,
    // instead of the live ones.
    bool IsTestAdsEnabled() const override { return true; }
    void HideBannerAd() override {}
    engine::Task<KelBannerAdShowResult> ShowBannerAdAsync() override { return {}; }
    engine::Task<KelInterstitialAdShowResult> ShowInterstitialAdAsync() override { return {}; }
    engine::Task<KelRewardedAdShowResult> ShowRewardedAdAsync() override { return {}; }
};
ENGINE_REGISTER(TestAdsManager, "tests.ads") {}

/// Awaits a rewarded ad and notes when it resumed.
class RewardWatcher : public engine::Component {
    ENGINE_TYPE(RewardWatcher, engine::Component)
public:
    bool resumed = false;
    bool completed = false;
    // Both flags stay false while the coroutine is suspended, so a test can tell a resumed wait
    // from one still pending.
    engine::Routine Watch(IKelAdsManager* ads) {
        KelRewardedAdShowResult result = co_await ads->ShowRewardedAdAsync();
        resumed = true;
        completed = result.IsCompleted();
    }
};
ENGINE_REGISTER(RewardWatcher, "tests.ads") {}

namespace {

constexpr const char* kMissing = "Could not find any 'KelAdUnitIds' file under '";

/// A throw-away assets folder for one test; the previous one comes back at the end.
struct ScopedAssets {
    // Member initialisers run before the constructor body moves the root, so this still holds the
    // old folder.
    std::filesystem::path previous = engine::AssetPaths::Root();
    std::filesystem::path root;

    ScopedAssets() {
        // mkdtemp replaces the six X's in place, so the pattern must be a writable string and
        // holds the real path afterwards.
        std::string pattern = (std::filesystem::temp_directory_path() / "dodgeball-ads-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("cannot create a temporary folder");
        root = pattern;
        std::filesystem::create_directories(root / "Resources");
        engine::AssetPaths::SetRoot(root);
    }
    ~ScopedAssets() {
        // Loaded assets are dropped before the root goes back, so that nothing read from the
        // temporary folder reaches the next test.
        engine::Resources::UnloadAll();
        engine::AssetPaths::SetRoot(previous);
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
    void Write(const std::string& resourcePath, const std::string& text) const {
        // Nested paths work: "A/B" becomes Resources/A/B.json under the root, with folder A made
        // first.
        std::filesystem::path file = root / "Resources" / (resourcePath + ".json");
        std::filesystem::create_directories(file.parent_path());
        // The temporary stream is flushed and closed at the end of this statement, so the asset
        // can be read right after.
        std::ofstream(file) << text;
    }
};

template <class R>
void ExpectShownAtOnce(const engine::Task<R>& task, bool hasOpened) {
    ASSERT_TRUE(task.IsCompleted());
    EXPECT_FALSE(task.IsFaulted());
    const R& result = task.Result();
    EXPECT_EQ(result.Exception(), nullptr);
    EXPECT_TRUE(result.IsLoaded());
    EXPECT_TRUE(result.IsCompleted());
    EXPECT_FALSE(result.IsFailed());
    // Not every result type has IsOpened, so the check is compiled in only where it exists. The
    // comparison below then confirms which types offer it: not the banner result, but the
    // interstitial and rewarded ones.
    if constexpr (requires { result.IsOpened(); })
        EXPECT_FALSE(result.IsOpened());
    EXPECT_EQ(hasOpened, (requires { result.IsOpened(); }));
}

TEST(KelFakeAdsManagerTest, EveryAdIsAnsweredAtOnceAsLoadedAndCompletedWithoutBeingShown) {
    test::SceneContext ctx;
    KelFakeAdsManager* ads = KelFakeAdsManager::Instance();
    ASSERT_NE(ads, nullptr);
    EXPECT_TRUE(ads->IsInitialized());
    ads->HideBannerAd();
    ExpectShownAtOnce(ads->ShowBannerAdAsync(), false);
    ExpectShownAtOnce(ads->ShowInterstitialAdAsync(), true);
    ExpectShownAtOnce(ads->ShowRewardedAdAsync(), true);
}

TEST(KelFakeAdsManagerTest, AwaitingAStandByAdResumesTheCallerInTheSameCall) {
    test::SceneContext ctx;
    auto* watcher = ctx.Make("Watcher")->AddComponent<RewardWatcher>();
    // No Step follows: the flags must already be set when StartRoutine returns.
    engine::StartRoutine(watcher, watcher->Watch(KelFakeAdsManager::Instance()));
    EXPECT_TRUE(watcher->resumed);
    EXPECT_TRUE(watcher->completed);
}

TEST(KelAdsManagerBaseTest, IdentifiersSetInTheEditorAreUsedWithoutAskingTheResourceLoader) {
    test::SceneContext ctx;
    ScopedAssets assets;  // holds no identifier asset at all
    KelFakeAdsManager* ads = ctx.Make("Ads")->AddComponent<KelFakeAdsManager>();
    KelAdUnitIds own;
    // A manager given its identifiers must return that very object, and the silent log shows that
    // no lookup failed in the empty folder.
    ads->SetAdUnitIds(&own);
    engine::LogCapture log;
    EXPECT_EQ(ads->AdUnitIds(), &own);
    EXPECT_EQ(log.Entries().size(), 0u);
}

TEST(KelAdsManagerBaseTest, WithoutAnIdentifierAssetEachReadTriesAgainReportsAndGivesNone) {
    test::SceneContext ctx;
    ScopedAssets assets;
    KelFakeAdsManager* ads = ctx.Make("Ads")->AddComponent<KelFakeAdsManager>();
    engine::LogCapture log;
    EXPECT_EQ(ads->AdUnitIds(), nullptr);
    EXPECT_EQ(ads->AdUnitIds(), nullptr);
    const std::string message = std::string(kMissing) + "Monetization/Ads/AdUnitIds/' path";
    int reports = 0;
    for (const engine::LogEntry& entry : log.Entries())
        reports += entry.level == engine::LogLevel::Error && entry.message == message ? 1 : 0;
    EXPECT_EQ(reports, 2);

    // The asset arrives: the next read finds it.
    assets.Write("Monetization/Ads/AdUnitIds/KelAndroidAdUnitIds",
                 R"({ "type": "KelAdUnitIds", "kind": "KelAdUnitIds", "rewardedAdUnitId": "own/rewarded" })");
    KelAdUnitIds* ids = ads->AdUnitIds();
    ASSERT_NE(ids, nullptr);
    EXPECT_EQ(ids->RewardedAdUnitId(), "own/rewarded");
    // The written asset names only the rewarded identifier, so the banner one keeps the default of
    // KelAdUnitIds.
    EXPECT_EQ(ids->BannerAdUnitId(), "ca-app-pub-3940256099942544/6300978111");
}

TEST(KelAdsManagerBaseTest, TheShippedAssetsHoldTheLiveAndTheTestIdentifiersOfTheBuildsPlatform) {
    test::SceneContext ctx;
    KelFakeAdsManager* live = ctx.Make("Live")->AddComponent<KelFakeAdsManager>();
    TestAdsManager* testAds = ctx.Make("Test")->AddComponent<TestAdsManager>();
    engine::LogCapture log;
    for (IKelAdsManager* ads : {static_cast<IKelAdsManager*>(live), static_cast<IKelAdsManager*>(testAds)}) {
        KelAdUnitIds* ids = ads->AdUnitIds();
        ASSERT_NE(ids, nullptr);
        EXPECT_EQ(ids->BannerAdUnitId(), "ca-app-pub-3940256099942544/6300978111");
        EXPECT_EQ(ids->InterstitialAdUnitId(), "ca-app-pub-3940256099942544/1033173712");
        EXPECT_EQ(ids->RewardedAdUnitId(), "ca-app-pub-3940256099942544/5224354917");
    }
    // The identifiers are equal for both managers, so the asset names are what tells the live
    // lookup from the test one.
    EXPECT_EQ(live->AdUnitIds()->Name(), "Monetization/Ads/AdUnitIds/KelAndroidAdUnitIds");
    EXPECT_EQ(testAds->AdUnitIds()->Name(), "Monetization/Ads/AdUnitIds/KelAndroidTestAdUnitIds");
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

TEST(KelAdsManagerBaseTest, AFolderThatWouldLeaveTheResourcesIsRefused) {
    test::SceneContext ctx;
    KelFakeAdsManager* ads = ctx.Make("Ads")->AddComponent<KelFakeAdsManager>();
    // Three ways out: climbing directly, an absolute path, and climbing after a valid start, where
    // one folder down and two up ends one above.
    for (const char* folder : {"../../secrets/", "/etc/", "Monetization/../../"}) {
        SCOPED_TRACE(folder);
        ads->SetAdUnitIdsDirectory(folder);
        engine::LogCapture log;
        EXPECT_EQ(ads->AdUnitIds(), nullptr);
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "leaves the resources folder"));
    }
}

TEST(KelAdsManagerBaseTest, OnAPlatformWithoutAdsInitialiseHandsOutTheStandByManagerWithAWarning) {
    test::SceneContext ctx;
    UnsupportedAdsManager* ads = ctx.Make("Ads")->AddComponent<UnsupportedAdsManager>();
    engine::LogCapture log;
    ads->Initialize();
    EXPECT_TRUE(ads->IsInitialized());
    EXPECT_EQ(ads->FakeAdsManager(), static_cast<IKelAdsManager*>(KelFakeAdsManager::Instance()));
    EXPECT_TRUE(
        log.Contains(engine::LogLevel::Warning, std::string(UnsupportedAdsManager::RunningPlatformName()) +
                                                    " is unsupported platform for 'Quillmark Ads'. Using fake one."));
    // Having no identifiers is the expected answer here, so unlike a missing asset it must not log
    // an error.
    EXPECT_EQ(ads->AdUnitIds(), nullptr);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

}  // namespace
