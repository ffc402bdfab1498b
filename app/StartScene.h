#pragma once

#include <string>

namespace app {

/// The build index of the scene `name` (exactly as the build list names it), or -1 with `outError` saying that
/// --scene named no scene of the build list and listing the scenes that are.
int FindStartScene(const std::string& name, std::string& outError);

/// Loads the build-list scene `buildIndex` as the run's first scene. Any scene but the first one starts without
/// the first scene's long-lived services. False (after a report) when the build list is empty.
bool LoadStartScene(int buildIndex);

}  // namespace app
