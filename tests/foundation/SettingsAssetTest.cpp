/*
 * Checks where the two kinds of settings singleton get their instance. One takes an object that is
 * already loaded, the other loads the first fitting asset from its lookup folder, and both make
 * one with default values when they find none. The tests put JSON assets in place through
 * ScopedAssets, ask for Instance() and compare values, name and the initialised flag. Assets have
 * to be written before the first Instance() call, which is when they are looked up.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/assets/AssetReport.h"
#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "game/foundation/KelEncryptSettings.h"
#include "game/foundation/KelLoadedCustomAssetSingletonBase.h"
#include "game/foundation/KelResourcesCustomAssetSingletonBase.h"
#include "game/foundation/VexBootSceneLoader.h"
#include "tests/foundation/FoundationTestSupport.h"
#include "tests/support/SceneContext.h"

/// Settings found among the assets already loaded.
class TestLoadedSettings : public KelLoadedCustomAssetSingletonBase<TestLoadedSettings> {
    ENGINE_TYPE(TestLoadedSettings, KelLoadedCustomAssetSingletonBase<TestLoadedSettings>)
public:
    int value = 1;
};
ENGINE_REGISTER(TestLoadedSettings, "tests.foundation") {}

/// Settings loaded from Resources/TestSettings.
class TestResourceSettings : public KelResourcesCustomAssetSingletonBase<TestResourceSettings> {
    ENGINE_TYPE(TestResourceSettings, KelResourcesCustomAssetSingletonBase<TestResourceSettings>)
public:
    int value = 1;
    std::string label = "default";
};
ENGINE_REGISTER(TestResourceSettings, "tests.foundation") {
    // The path is set at registration, ahead of the first Instance() call that needs it. The names
    // bound below are the keys used in the JSON assets.
    TestResourceSettings::SetInstanceLookupPath("TestSettings");
    Field("value", &TestResourceSettings::value);
    Field("label", &TestResourceSettings::label);
}

namespace {

TEST(KelLoadedCustomAssetSingletonTest, AnAssetAlreadyLoadedIsTheInstanceAndOtherwiseAnEmptyOneIsMade) {
    {
        // The inner block destroys the loaded object and then its context, so the second half
        // starts with nothing loaded.
        test::SceneContext ctx;
        auto loaded = std::make_unique<TestLoadedSettings>();
        loaded->value = 7;
        // Creating the object is enough for it to be found. The unique_ptr still owns it, and the
        // singleton only hands out its address.
        EXPECT_EQ(TestLoadedSettings::Instance(), loaded.get());
        EXPECT_FALSE(TestLoadedSettings::Instance()->IsInitialized());
    }
    test::SceneContext ctx;
    TestLoadedSettings* made = TestLoadedSettings::Instance();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->value, 1);
    // This kind leaves even an object it made itself uninitialised, unlike the resource kind
    // below.
    EXPECT_FALSE(made->IsInitialized());
    EXPECT_EQ(TestLoadedSettings::Instance(), made);
    EXPECT_NE(VexBootSceneLoader::Instance(), nullptr);
}

TEST(KelResourcesCustomAssetSingletonTest, TheFirstAssetOfTheLookupFolderIsTheInstanceUninitialised) {
    test::SceneContext ctx;
    foundation_test::ScopedAssets assets;
    assets.Write("TestSettings/B", R"({"type": "TestResourceSettings", "value": 9})");
    assets.Write("TestSettings/A", R"({"kind": "TestResourceSettings", "value": 7, "label": "first"})");
    // Comes before A by name but is of another class, so it must be passed over. B was written
    // first, yet A is the one chosen.
    assets.Write("TestSettings/0 Other", R"({"kind": "TestLoadedSettings", "value": 5})");
    assets.Write("TestSettings/Prefab", R"({"objects": []})");
    TestResourceSettings* settings = TestResourceSettings::Instance();
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(settings->value, 7);
    EXPECT_EQ(settings->label, "first");
    EXPECT_EQ(settings->Name(), "TestSettings/A");
    EXPECT_FALSE(settings->IsInitialized());
}

TEST(KelResourcesCustomAssetSingletonTest, WithoutAnAssetAnEmptyInitialisedOneIsMade) {
    test::SceneContext ctx;
    foundation_test::ScopedAssets assets;
    TestResourceSettings* settings = TestResourceSettings::Instance();
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(settings->value, 1);
    // An instance made for want of an asset is initialised, while one loaded from an asset is not.
    EXPECT_TRUE(settings->IsInitialized());
}

TEST(KelCustomAssetLoaderTest, AFieldOfTheWrongTypeRejectsTheAssetWithAReportThatOmitsTheValue) {
    test::SceneContext ctx;
    foundation_test::ScopedAssets assets;
    const std::string file =
        assets.Write("TestSettings/A", R"({"kind": "TestResourceSettings", "value": 7, "label": 123456789, "x": 1})");
    engine::LogCapture log;
    TestResourceSettings* settings = TestResourceSettings::Instance();
    ASSERT_NE(settings, nullptr);
    // The 7 was valid, but the bad label rejects the whole asset, so the value is the
    // constructor's 1.
    EXPECT_EQ(settings->value, 1) << "no half-read settings";
    EXPECT_TRUE(settings->IsInitialized());
    // Only the wrong type counts as an error. The unknown "x" is a warning and would not reject
    // the asset by itself.
    ASSERT_EQ(log.Count(engine::LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, file));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "label"));
    EXPECT_FALSE(log.Contains(engine::LogLevel::Error, "123456789"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "unknown field \"x\""));
}

TEST(KelCustomAssetLoaderTest, TheShippedCipherSettingsAreLoadedAndEqualTheBuiltInDefaults) {
    test::SceneContext ctx;
    const KelEncryptSettings defaults;
    const KelEncryptSettings& shipped = KelEncryptSettings::Current();
    // The name proves that the settings came from the asset. Without this check, an instance made
    // from the defaults would pass the comparisons below as well.
    EXPECT_EQ(shipped.Name(), "Settings/KelEncryptSettings");
    EXPECT_EQ(shipped.key, defaults.key);
    EXPECT_EQ(shipped.initializationVector, defaults.initializationVector);
}

}  // namespace
