/*
 * Replaces a file by writing its bytes to a new file in the same folder, flushing that, and
 * renaming it over the target. The order matters: without the flush before the rename, a power cut
 * could leave the target's name on unwritten data. Once the temporary file exists, a failing step
 * fills outError and deletes it, except in the simulated crash. RemoveLeftovers finds what crashed
 * runs left by the same name marker that Write uses.
 */
#include "engine/platform/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <system_error>

namespace engine {
namespace {

constexpr std::string_view kTemporaryMarker = ".tmp-";

std::atomic<bool> crashBeforeRename{false};
// Atomic, so that writes on different threads of one process get different names.
std::atomic<unsigned> temporaryCounter{0};

std::string Failure(std::string_view step, const std::filesystem::path& path, int error) {
    return std::string(step) + " " + path.string() + ": " + std::strerror(error);
}

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        // A write can take fewer bytes than asked, so the rest is offered again; a signal before
        // anything was written just repeats the call.
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// Makes the rename itself durable; file systems that cannot sync a folder are no reason to report failure, since
// the new file is already complete.
void SyncFolder(const std::filesystem::path& folder) {
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

bool AtomicFile::Write(const std::filesystem::path& path, std::string_view bytes, std::string& outError,
                       unsigned mode) {
    // A leftover of a crashed run can hold the name this process would pick (process ids get reused): move on to
    // the next name instead of failing.
    constexpr int kNameAttempts = 100;
    std::filesystem::path temporary;
    int fd = -1;
    for (int attempt = 0; attempt < kNameAttempts && fd < 0; ++attempt) {
        temporary = path;
        temporary += std::string(kTemporaryMarker) + std::to_string(::getpid()) + "-" +
                     std::to_string(temporaryCounter.fetch_add(1) + 1);
        // O_EXCL makes the open fail if the name exists, so another file is not overwritten; only
        // that failure (EEXIST) is worth a new name.
        fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode & 07777);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0) {
        outError = Failure("cannot create temporary file", temporary, errno);
        return false;
    }
    // Callers pass errno as an argument, so it is read before close and unlink can change it.
    auto abandon = [&](std::string_view step, int error) {
        outError = Failure(step, temporary, error);
        ::close(fd);
        ::unlink(temporary.c_str());
        return false;
    };
    // open applies the umask to the mode: with umask 022, 0666 would come out as 0644 without this
    // call.
    if (::fchmod(fd, mode & 07777) != 0)
        return abandon("cannot set permissions of", errno);
    if (!WriteAll(fd, bytes))
        return abandon("cannot write", errno);
    if (::fsync(fd) != 0)
        return abandon("cannot flush", errno);
    // Does not go through abandon, which would close the descriptor a second time.
    if (::close(fd) != 0) {
        outError = Failure("cannot close", temporary, errno);
        ::unlink(temporary.c_str());
        return false;
    }
    if (crashBeforeRename.load()) {
        outError = "simulated crash before renaming " + temporary.string() + " over " + path.string();
        return false;
    }
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        // Saved first, because unlink may overwrite errno.
        const int error = errno;
        ::unlink(temporary.c_str());
        outError = "cannot rename " + temporary.string() + " over " + path.string() + ": " + std::strerror(error);
        return false;
    }
    SyncFolder(path.parent_path());
    return true;
}

int AtomicFile::RemoveLeftovers(const std::filesystem::path& path) {
    // For save.dat the prefix is save.dat.tmp-; the process id is not compared, so no Write to the
    // same path may be running.
    const std::string prefix = path.filename().string() + std::string(kTemporaryMarker);
    const std::filesystem::path folder = path.parent_path().empty() ? std::filesystem::path(".") : path.parent_path();
    int removed = 0;
    std::error_code error;
    // A folder that cannot be opened sets error, which ends the loop at once and gives 0.
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        std::error_code entryError;
        if (name.size() > prefix.size() && name.compare(0, prefix.size(), prefix) == 0 &&
            it->is_regular_file(entryError) && std::filesystem::remove(it->path(), entryError))
            ++removed;
    }
    return removed;
}

void AtomicFile::SetCrashBeforeRenameForTesting(bool enabled) {
    crashBeforeRename.store(enabled);
}

}  // namespace engine
