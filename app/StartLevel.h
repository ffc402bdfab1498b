#pragma once

namespace app {

/// Writes `levelIndex` into the stored level record's CurrentLevelIndex (keeping the rest of the record, or
/// starting a fresh one), so that this run and the next ones start at that level.
void WriteStartLevel(int levelIndex);

}  // namespace app
