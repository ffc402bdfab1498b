/*
 * Logs asset problems with their place and counts them in two counters that are shared by the
 * whole process until Reset clears them.
 */
#include "engine/assets/AssetReport.h"

#include "engine/core/Log.h"

namespace engine {
namespace {
int errors = 0;
int warnings = 0;

std::string Place(std::string_view file, std::string_view jsonPath) {
    std::string text(file);
    // With a path the text reads like "a.json at objects[0]"; without one, as for a file that
    // cannot be opened, it is the file alone.
    if (!jsonPath.empty()) {
        text += " at ";
        text += jsonPath;
    }
    return text;
}
}  // namespace

void AssetReport::Error(std::string_view file, std::string_view jsonPath, std::string_view message) {
    ++errors;
    Log::Error(Place(file, jsonPath) + ": " + std::string(message));
}

void AssetReport::Warning(std::string_view file, std::string_view jsonPath, std::string_view message) {
    ++warnings;
    Log::Warning(Place(file, jsonPath) + ": " + std::string(message));
}

int AssetReport::ErrorCount() {
    return errors;
}
int AssetReport::WarningCount() {
    return warnings;
}
void AssetReport::Reset() {
    errors = 0;
    warnings = 0;
}

}  // namespace engine
