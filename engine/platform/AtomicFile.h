#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

/// Whole-file replacement that a crash or a full disk cannot leave half-done.
///
/// The bytes go to a temporary file beside the target (`<name>.tmp-<pid>-<n>`), which is flushed to disk and then
/// renamed over the target; the rename is the only moment the target changes, and it changes completely.
class AtomicFile {
public:
    /// Replaces the file at `path` with `bytes`, created with permissions `mode` (exactly, whatever the umask).
    /// On failure the previous file stays as it was, no temporary file remains, and `outError` names the path and
    /// the step that failed.
    static bool Write(const std::filesystem::path& path, std::string_view bytes, std::string& outError,
                      unsigned mode = 0600);

    /// Removes temporary files a crashed Write for `path` left behind; returns how many it removed.
    static int RemoveLeftovers(const std::filesystem::path& path);

    /// Test hook: while on, Write stops once the temporary file is on disk, as if the process died just before the
    /// rename. The temporary file stays (as a crash would leave it) and Write reports failure.
    static void SetCrashBeforeRenameForTesting(bool enabled);
};

}  // namespace engine
