#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// Problems found while reading asset files. Every problem is logged when it is found (errors as errors,
/// warnings as warnings, with the file and the JSON path); the report also counts them so that the asset
/// check can exit with a failure.
class AssetReport {
public:
    /// Records and logs an error at `file` / `jsonPath`.
    static void Error(std::string_view file, std::string_view jsonPath, std::string_view message);
    /// Records and logs a warning.
    static void Warning(std::string_view file, std::string_view jsonPath, std::string_view message);
    /// Errors since the last Reset.
    static int ErrorCount();
    /// Warnings since the last Reset.
    static int WarningCount();
    /// Starts counting afresh.
    static void Reset();
};

}  // namespace engine
