#include "game/analytics/JsonLinesFile.h"

#include <fcntl.h>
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
    const std::filesystem::path& prefs = engine::PreferenceStore::Shared().FilePath();
    if (prefs.empty())
        return {};
    return prefs.parent_path() / fileName;
}

void JsonLinesFile::WriteLine(std::string_view line) {
    const std::filesystem::path path = CurrentPath();
    if (path.empty()) {
        Close();
        return;
    }
    if ((fd < 0 || path != openPath) && !Open(path))
        return;
    std::string bytes;
    bytes.reserve(line.size() + 1);
    bytes.append(line);
    bytes.push_back('\n');
    const char* data = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, left);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            Report(std::string("a line could not be written (") + std::strerror(errno) + ")");
            Close();
            return;
        }
        data += written;
        left -= static_cast<std::size_t>(written);
    }
    reported = false;
}

bool JsonLinesFile::Open(const std::filesystem::path& path) {
    Close();
    fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
        Report(std::string("it cannot be opened (") + std::strerror(errno) + ")");
        return false;
    }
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
