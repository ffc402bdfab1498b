/*
 * Runs the five player settings through one table of key, getter, setter and default, checking
 * what each stores and how it reads bad values, then checks that sound and vibration reach the
 * engine.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/platform/Audio.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/platform/Vibration.h"
#include "game/foundation/PlaySettings.h"

namespace {

TEST(PlaySettings, EachSettingIsStoredInThePreferencesReadBackAndABadStoredValueReadsTheDefault) {
    engine::PreferenceStore& store = engine::PreferenceStore::OpenInMemory();
    struct Row {
        const char* key;
        std::function<bool()> get;
        std::function<void(bool)> set;
        bool byDefault;
    };
    const Row rows[] = {
        {PlaySettings::kSoundKey, PlaySettings::Sound, PlaySettings::SetSound, true},
        {PlaySettings::kMusicKey, PlaySettings::Music, PlaySettings::SetMusic, true},
        {PlaySettings::kVibrationKey, PlaySettings::Vibration, PlaySettings::SetVibration, true},
        {PlaySettings::kLeftHandedKey, PlaySettings::LeftHanded, PlaySettings::SetLeftHanded, false},
        {PlaySettings::kReducedMotionKey, PlaySettings::ReducedMotion, PlaySettings::SetReducedMotion, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.key);
        EXPECT_EQ(row.get(), row.byDefault);
        row.set(!row.byDefault);
        // The fallback -1 tells a missing key from a stored 0. LeftHanded, false by default, is
        // set to true and so stores 1.
        EXPECT_EQ(store.GetInt(row.key, -1), row.byDefault ? 0 : 1);
        EXPECT_EQ(row.get(), !row.byDefault);
        store.SetInt(row.key, 7);
        EXPECT_EQ(row.get(), row.byDefault) << "a hand-edited 7 is no setting";
        store.SetString(row.key, "yes");
        EXPECT_EQ(row.get(), row.byDefault);
        // Replaces the bad text with a proper value before the checks after the loop.
        row.set(row.byDefault);
    }
    PlaySettings::SetSound(false);
    PlaySettings::SetVibration(false);
    PlaySettings::Apply();
    EXPECT_FALSE(engine::Audio::SoundEnabled());
    EXPECT_FALSE(engine::Vibration::Enabled());
    PlaySettings::SetSound(true);
    PlaySettings::SetVibration(true);
    // Apply is not called again, so the setter itself must have switched the sound on.
    EXPECT_TRUE(engine::Audio::SoundEnabled());
}

}  // namespace
