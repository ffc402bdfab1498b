#pragma once

#include <cstdio>
#include <string>

namespace engine {

struct InputFrame;

/// Writes the raw input of a run to an input log, one JSON line per frame, so that a replay can feed the
/// same samples back (InputLogSource reads it).
///
/// The format: the first line is a header, `{"inputLog": 1, "screen": [720, 1280]}` (format version and
/// the screen size in pixels the positions refer to). Every further line is one frame:
///
///     {"frame": 12, "primary": [360, 400], "fingers": [{"id": 3, "pos": [100, 90]}],
///      "pointer": [360, 400], "buttons": [1], "keys": ["A", "Space"], "stick": [0.5, -1]}
///
/// - `frame` (required): the game's frame counter, 0 for the first frame; strictly increasing.
/// - `primary`: the primary contact is down at this position; `"cancelled": true` says the system took it
///   away in this frame. Absent: the primary contact is up.
/// - `fingers`: further fingers that are down, each with its id and position (`"cancelled": true` for one
///   taken away in this frame).
/// - `pointer`: a hovering mouse's position; `buttons`: mouse buttons 1 and 2 that are held.
/// - `keys`: held keys by key-code name; `stick`: the gamepad's left stick.
///
/// Positions are screen pixels from the bottom-left corner. Members that are absent mean "nothing": up,
/// released, centred. A frame missing between two lines holds the state of the line before it (so a
/// hand-written log can say only what changes); after the last line nothing is held.
class InputLogWriter {
public:
    InputLogWriter() = default;
    ~InputLogWriter();
    InputLogWriter(const InputLogWriter&) = delete;
    InputLogWriter& operator=(const InputLogWriter&) = delete;

    /// Creates (or truncates) the log and writes the header with the screen size; false with a message
    /// naming the file when it cannot be written.
    bool Open(const std::string& path, int screenWidth, int screenHeight, std::string& outError);
    /// Appends one frame. A failing write is reported once and the log is closed.
    void Write(int frame, const InputFrame& input);
    /// Flushes and closes the file (the destructor does too).
    void Close();
    /// True while the log is open.
    bool IsOpen() const { return file != nullptr; }
    /// The log's path.
    const std::string& Path() const { return path; }

private:
    std::FILE* file = nullptr;
    std::string path;
    char line[8192];
};

}  // namespace engine
