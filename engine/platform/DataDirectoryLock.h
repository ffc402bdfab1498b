#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

/// The claim of one running game on its data directory, so that two games never write the same files.
///
/// It is an advisory lock (flock) on `instance.lock` in the directory, held while the object holds it. The
/// kernel drops it when the process ends, however it ends: a killed game never keeps the next one out, and the
/// lock file itself is never removed (removing it would let a third game lock a fresh file beside a holder). Two
/// claims in one process exclude each other too, since each opens the file anew. The holder writes its process id
/// into the file, so that a game that finds the directory taken can say by whom.
class DataDirectoryLock {
public:
    /// The lock file's name in the data directory.
    static constexpr std::string_view kFileName = "instance.lock";

    /// Holds nothing.
    DataDirectoryLock() = default;
    /// Takes over `other`'s claim.
    DataDirectoryLock(DataDirectoryLock&& other) noexcept;
    /// Gives up this claim, then takes over `other`'s.
    DataDirectoryLock& operator=(DataDirectoryLock&& other) noexcept;
    DataDirectoryLock(const DataDirectoryLock&) = delete;
    DataDirectoryLock& operator=(const DataDirectoryLock&) = delete;
    /// Gives up the claim.
    ~DataDirectoryLock();

    /// What a claim came to.
    enum class Result {
        Claimed,       ///< this object holds the directory now
        Taken,         ///< another holder has it
        Unusable,      ///< the lock file cannot be made or used (a link, a pipe, a folder, no permission)
        NotSupported,  ///< the file system has no such locks: nobody can tell whether another game is there
    };

    /// Claims `dir` without waiting. Anything but Claimed comes with `outError` naming the directory or the lock
    /// file and the reason (the holder's process id when it is known).
    Result TryLock(const std::filesystem::path& dir, std::string& outError);
    /// Gives up the claim (nothing when none is held).
    void Unlock();
    /// True while this object holds a claim.
    bool IsHeld() const { return fd >= 0; }

    /// Test hook: while on, TryLock answers as on a file system without such locks.
    static void SetNotSupportedForTesting(bool enabled);

private:
    int fd = -1;
};

}  // namespace engine
