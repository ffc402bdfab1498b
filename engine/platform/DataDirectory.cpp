/*
 * Works out the per-user folder for the game's files from the environment or the user database,
 * and creates a folder path on disk. Default touches no folder and may return an empty path, which
 * Ensure rejects with a message. Ensure goes from the first component to the last, so a parent
 * exists before its child.
 */
#include "engine/platform/DataDirectory.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace engine {
namespace {

std::filesystem::path HomeDirectory() {
    if (const char* home = std::getenv("HOME"); home != nullptr && home[0] != '\0')
        return home;
    std::vector<char> buffer(16'384);
    passwd entry{};
    passwd* found = nullptr;
    // A user without an entry gives 0 with found left null, so both are checked. The entry's
    // strings live in buffer, and the returned path is built before buffer goes away.
    if (getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
        found->pw_dir != nullptr && found->pw_dir[0] != '\0')
        return found->pw_dir;
    return {};
}

}  // namespace

std::filesystem::path DataDirectory::Default() {
    // A relative XDG_DATA_HOME is invalid by the XDG rules and would depend on the working directory.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && xdg[0] == '/')
        return std::filesystem::path(xdg) / kFolderName;
    const std::filesystem::path home = HomeDirectory();
    if (home.empty())
        return {};
    return home / ".local" / "share" / kFolderName;
}

bool DataDirectory::Ensure(const std::filesystem::path& dir, std::string& outError) {
    if (dir.empty()) {
        outError = "no data directory given";
        return false;
    }
    std::filesystem::path prefix;
    for (const std::filesystem::path& part : dir) {
        prefix /= part;
        // Nothing to create here, though prefix still takes the part in; a trailing slash gives an
        // empty last part.
        if (part == "/" || part == "." || part == ".." || part.empty())
            continue;
        if (::mkdir(prefix.c_str(), 0700) == 0) {
            // mkdir's mode passes through the umask; the folder is private either way.
            if (::chmod(prefix.c_str(), 0700) != 0) {
                outError = "cannot set permissions of " + prefix.string() + ": " + std::strerror(errno);
                return false;
            }
            continue;
        }
        // Saved because the stat below may overwrite errno. stat follows links, so a link to a
        // folder is accepted.
        const int error = errno;
        struct stat info {};
        if (error == EEXIST && ::stat(prefix.c_str(), &info) == 0) {
            if (S_ISDIR(info.st_mode))
                continue;
            outError = "cannot use " + dir.string() + " as data directory: " + prefix.string() + " is not a folder";
            return false;
        }
        outError = "cannot create data directory " + prefix.string() + ": " + std::strerror(error);
        return false;
    }
    return true;
}

}  // namespace engine
