#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "game/analytics/SdkEventSink.h"

/// Appends lines to a file in the game's data directory (the folder of the preference store's prefs.json).
///
/// Each line goes to the file with one write, so it is on disk (flushed) before WriteLine returns and lines of a
/// crashed run are never half-written in the middle. The file is made with permissions 0600: it holds the
/// player's user id. While the preference store lives in memory only, or only reads a data directory another running
/// game holds, lines go nowhere. A file that cannot be opened or written is reported once, as an error naming it; the
/// game goes on and the next line tries again (reported again only after a line got through).
class JsonLinesFile final : public SdkEventSink {
public:
    /// A sink writing to `fileName` in the data directory.
    explicit JsonLinesFile(std::string fileName);
    /// Closes the file.
    ~JsonLinesFile() override;
    /// Owns an open file: not copied.
    JsonLinesFile(const JsonLinesFile&) = delete;
    /// Owns an open file: not copied.
    JsonLinesFile& operator=(const JsonLinesFile&) = delete;

    /// Appends `line` and a line break.
    void WriteLine(std::string_view line) override;
    /// The file the next line goes to, or empty while there is no data directory.
    std::filesystem::path CurrentPath() const;

private:
    bool Open(const std::filesystem::path& path);
    void Close();
    void Report(const std::string& problem);

    std::string fileName;
    std::filesystem::path openPath;
    int fd = -1;
    bool reported = false;
};
