#pragma once

namespace app {

/// Writes `levelIndex` into the stored level record's CurrentLevelIndex (keeping the rest of the record, or
/// starting a fresh one), so that this run and the next ones start at that level. FakeLevelIndex, which the
/// level label shows plus one, is raised to `levelIndex` when it is lower, so that the fourth level started
/// this way reads "Level 4"; a higher count is kept.
void WriteStartLevel(int levelIndex, bool namesALevel);

}  // namespace app
