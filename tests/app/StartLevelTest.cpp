/*
 * Stores a level record, lets WriteStartLevel change it for a chosen start level, and reads it
 * back under the same preference key. The current level becomes the chosen index in every case,
 * while the shown count becomes the larger of the old count and that index, unless the index names
 * no level.
 */
#include <gtest/gtest.h>

#include <memory>

#include "app/StartLevel.h"
#include "engine/platform/PreferenceStore.h"
#include "game/foundation/KelEnumExt.h"
#include "game/foundation/VexHostPrefKeys.h"
#include "game/level/VexLevelInfoEntity.h"

TEST(StartLevel, SetsTheLevelToLoadAndRaisesButNeverLowersTheShownLevelCount) {
    struct Case {
        const char* what;
        bool stored;
        int current, fake;
        int chosen;
        int wantCurrent, wantFake;
        // False only for the index past the list: 9 becomes current, yet the count stays 1.
        bool namesALevel = true;
    };
    const Case cases[] = {
        {"a fresh game started at the fourth level shows Level 4", false, 0, 0, 3, 3, 3},
        {"a count below the chosen level is raised to it", true, 0, 1, 2, 2, 2},
        {"a higher count is kept", true, 2, 7, 4, 4, 7},
        {"going back to the first level keeps the count", true, 3, 3, 0, 0, 3},
        {"a level past the list leaves the count alone", true, 0, 1, 9, 9, 1, false},
    };
    for (const Case& c : cases) {
        // Each case opens its own store, so the one without a record really starts with none.
        engine::PreferenceStore::OpenInMemory();
        if (c.stored) {
            VexLevelInfoEntity record;
            record.SetCurrentLevelIndex(c.current);
            record.SetFakeLevelIndex(c.fake);
            KelEnumExt::SetObject(VexHostPrefKeys::LevelInfo, record);
        }
        app::WriteStartLevel(c.chosen, c.namesALevel);
        std::unique_ptr<VexLevelInfoEntity> stored =
            KelEnumExt::GetObject<VexLevelInfoEntity>(VexHostPrefKeys::LevelInfo);
        ASSERT_NE(stored, nullptr) << c.what;
        EXPECT_EQ(stored->CurrentLevelIndex(), c.wantCurrent) << c.what;
        EXPECT_EQ(stored->FakeLevelIndex(), c.wantFake) << c.what;
    }
}
