#include "engine/platform/DataDirectoryLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <utility>

namespace engine {
namespace {

std::atomic<bool> notSupportedForTesting{false};

// The process id the holder wrote, or empty when the file holds nothing that looks like one.
std::string HolderOf(int fd) {
    char text[24] = {};
    const ssize_t got = ::pread(fd, text, sizeof(text) - 1, 0);
    if (got <= 0)
        return {};
    std::string id;
    for (ssize_t i = 0; i < got && text[i] >= '0' && text[i] <= '9'; ++i)
        id.push_back(text[i]);
    return id;
}

}  // namespace

DataDirectoryLock::DataDirectoryLock(DataDirectoryLock&& other) noexcept : fd(std::exchange(other.fd, -1)) {}

DataDirectoryLock& DataDirectoryLock::operator=(DataDirectoryLock&& other) noexcept {
    if (this != &other) {
        Unlock();
        fd = std::exchange(other.fd, -1);
    }
    return *this;
}

DataDirectoryLock::~DataDirectoryLock() {
    Unlock();
}

DataDirectoryLock::Result DataDirectoryLock::TryLock(const std::filesystem::path& dir, std::string& outError) {
    Unlock();
    const std::filesystem::path file = dir / kFileName;
    // Like the other files of the directory: no link is followed, and a pipe in its place cannot stall the start.
    const int opened = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
    if (opened < 0) {
        const int error = errno;
        outError = "cannot open the lock file " + file.string() + ": " +
                   (error == ELOOP ? std::string("it is a link, and links are not followed") : std::strerror(error));
        return Result::Unusable;
    }
    struct stat info {};
    if (::fstat(opened, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(opened);
        outError = "cannot use the lock file " + file.string() + ": it is not a regular file";
        return Result::Unusable;
    }
    if (notSupportedForTesting.load() || ::flock(opened, LOCK_EX | LOCK_NB) != 0) {
        const int error = notSupportedForTesting.load() ? ENOLCK : errno;
        const std::string holder = error == EWOULDBLOCK ? HolderOf(opened) : std::string();
        ::close(opened);
        if (error == EWOULDBLOCK) {
            outError = "another running game" + (holder.empty() ? std::string() : " (process " + holder + ")") +
                       " is using the data directory " + dir.string();
            return Result::Taken;
        }
        outError = "cannot lock " + file.string() + ": " + std::strerror(error);
        const bool unsupported = error == ENOLCK || error == EOPNOTSUPP || error == ENOSYS || error == EINVAL;
        return unsupported ? Result::NotSupported : Result::Unusable;
    }
    // Only for the message of a game that finds the directory taken: a failed write changes nothing else.
    const std::string id = std::to_string(::getpid()) + "\n";
    if (::ftruncate(opened, 0) == 0) {
        const ssize_t written = ::pwrite(opened, id.data(), id.size(), 0);
        (void)written;
    }
    fd = opened;
    return Result::Claimed;
}

void DataDirectoryLock::Unlock() {
    if (fd < 0)
        return;
    // Closing the only descriptor of the open file drops the lock.
    ::close(fd);
    fd = -1;
}

void DataDirectoryLock::SetNotSupportedForTesting(bool enabled) {
    notSupportedForTesting.store(enabled);
}

}  // namespace engine
