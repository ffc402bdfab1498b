/*
 * Appends lines to a log file that is opened on demand and kept open between writes. Each write
 * works out the current path first, reopens the file if that path has changed, and then writes
 * until no bytes are left. A failure closes the descriptor, so the next line starts with a fresh
 * open, while one flag keeps repeated failures from flooding the log.
 */
#include "game/analytics/JsonLinesFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/platform/PreferenceStore.h"

JsonLinesFile::JsonLinesFile(std::string fileName) : fileName(std::move(fileName)) {}

JsonLinesFile::~JsonLinesFile() {
    Close();
}

std::filesystem::path JsonLinesFile::CurrentPath() const {
    // The logs go where the preferences are saved: nowhere in memory, and nowhere beside another running game.
    const engine::PreferenceStore& store = engine::PreferenceStore::Shared();
    if (!store.IsPersistent())
        return {};
    return store.FilePath().parent_path() / fileName;
}

void JsonLinesFile::WriteLine(std::string_view line) {
    const std::filesystem::path path = CurrentPath();
    if (path.empty()) {
        // Lets go of a file opened earlier, so that it is not held while there is no directory to
        // write to.
        Close();
        return;
    }
    if ((fd < 0 || path != openPath) && !Open(path))
        return;
    // The line break joins the text in one buffer so that both normally go out in a single write.
    std::string bytes;
    bytes.reserve(line.size() + 1);
    bytes.append(line);
    bytes.push_back('\n');
    const char* data = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, left);
        // A signal interrupted the call before any byte was written, so the same bytes are tried
        // again.
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            // The report comes before Close(), which clears openPath; the message can then name
            // the file that failed even if the current path has moved on.
            Report(std::string("a line could not be written (") + std::strerror(errno) + ")");
            Close();
            return;
        }
        data += written;
        left -= static_cast<std::size_t>(written);
    }
    // Reached only after a whole line: two failures in a row give one report, but a failure after
    // a success is reported again.
    reported = false;
}

bool JsonLinesFile::Open(const std::filesystem::path& path) {
    Close();
    // No link is followed and the open never waits: a pipe in the file's place must not stall the game.
    fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
    if (fd < 0) {
        Report(errno == ELOOP ? std::string("it is a link, and links are not followed")
                              : std::string("it cannot be opened (") + std::strerror(errno) + ")");
        return false;
    }
    struct stat info {};
    // Opening can succeed on a device or a pipe that has a reader, so the type is checked on the
    // descriptor itself, which cannot be swapped in between as a path could.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        fd = -1;
        Report("it is not a regular file");
        return false;
    }
    ::fcntl(fd, F_SETFL, O_APPEND);
    // Set only once the checks have passed; until then it is empty and Report() falls back to
    // CurrentPath().
    openPath = path;
    return true;
}

void JsonLinesFile::Close() {
    if (fd >= 0)
        ::close(fd);
    fd = -1;
    openPath.clear();
}

void JsonLinesFile::Report(const std::string& problem) {
    if (reported)
        return;
    reported = true;
    const std::filesystem::path path = openPath.empty() ? CurrentPath() : openPath;
    engine::Log::Error("The log file '" + path.string() + "' is not being written: " + problem +
                       ". The game goes on without it.");
}
