/*
 * Turns the input of a run into JSON text, one record per line. Open starts the file with its
 * header, Write builds a frame's whole line in the fixed member buffer through LineBuilder before
 * passing it to the file, and Close ends the log. A line that does not fit therefore leaves no
 * partial record. A null file pointer means closed, and Write and Close do nothing in that state.
 */
#include "engine/input/InputLogWriter.h"

#include <cerrno>
#include <cstdarg>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/input/InputFrame.h"
#include "engine/reflect/Enum.h"

namespace engine {
namespace {

// Appends printf-style text to a fixed line buffer; the line is dropped as a whole if it would not fit.
class LineBuilder {
public:
    LineBuilder(char* buffer, std::size_t capacity) : buffer(buffer), capacity(capacity) { buffer[0] = '\0'; }

    // The attribute makes the compiler check arguments against the format; it counts the implicit
    // this as argument 1, hence 2 and 3.
    void Append(const char* format, ...) __attribute__((format(printf, 2, 3))) {
        if (overflow)
            return;
        va_list args;
        va_start(args, format);
        int n = std::vsnprintf(buffer + length, capacity - length, format, args);
        va_end(args);
        // vsnprintf returns the length without the terminator, which needs room too: with 10 bytes
        // left, 9 characters fit and 10 do not.
        if (n < 0 || static_cast<std::size_t>(n) >= capacity - length)
            overflow = true;
        else
            length += static_cast<std::size_t>(n);
    }
    // Nine significant digits bring every float back exactly.
    void Position(Vector2 p) { Append("[%.9g, %.9g]", static_cast<double>(p.x), static_cast<double>(p.y)); }

    bool Overflow() const { return overflow; }
    std::size_t Length() const { return length; }

private:
    char* buffer;
    std::size_t capacity;
    std::size_t length = 0;
    bool overflow = false;
};

}  // namespace

InputLogWriter::~InputLogWriter() {
    Close();
}

bool InputLogWriter::Open(const std::string& logPath, int screenWidth, int screenHeight, std::string& outError) {
    // Runs before path changes, so trouble finishing a previous log is reported under that log's
    // own path.
    Close();
    path = logPath;
    file = std::fopen(path.c_str(), "w");
    if (file == nullptr) {
        outError = "cannot write the input log " + path + ": " + std::strerror(errno);
        return false;
    }
    std::fprintf(file, "{\"inputLog\": 1, \"screen\": [%d, %d]}\n", screenWidth, screenHeight);
    return true;
}

void InputLogWriter::Write(int frame, const InputFrame& input) {
    if (file == nullptr)
        return;
    LineBuilder b(line, sizeof line);
    b.Append("{\"frame\": %d", frame);
    // A cancelled contact can arrive with down already false, as ScriptedInputSource reports it,
    // so testing down alone would lose the cancellation.
    if (input.primary.down || input.primary.cancelled) {
        b.Append(", \"primary\": ");
        b.Position(input.primary.position);
        if (input.primary.cancelled)
            b.Append(", \"cancelled\": true");
    }
    if (input.fingerCount > 0) {
        b.Append(", \"fingers\": [");
        for (int i = 0; i < input.fingerCount; ++i) {
            const InputFrame::Finger& f = input.fingers[i];
            b.Append("%s{\"id\": %d, \"pos\": ", i > 0 ? ", " : "", f.id);
            b.Position(f.position);
            b.Append(f.cancelled ? ", \"cancelled\": true}" : "}");
        }
        b.Append("]");
    }
    if (input.hasPointer) {
        b.Append(", \"pointer\": ");
        b.Position(input.pointerPosition);
    }
    if (input.mouseButtons[1] || input.mouseButtons[2]) {
        b.Append(", \"buttons\": [%s%s%s]", input.mouseButtons[1] ? "1" : "",
                 input.mouseButtons[1] && input.mouseButtons[2] ? ", " : "", input.mouseButtons[2] ? "2" : "");
    }
    if (input.keys.any()) {
        b.Append(", \"keys\": [");
        bool first = true;
        for (const EnumInfo::Member& m : EnumOf<KeyCode>().Members()) {
            if (m.value > 0 && input.Key(static_cast<KeyCode>(m.value))) {
                b.Append("%s\"%s\"", first ? "" : ", ", m.name.c_str());
                first = false;
            }
        }
        b.Append("]");
    }
    if (input.leftStick.x != 0.0f || input.leftStick.y != 0.0f) {
        b.Append(", \"stick\": ");
        b.Position(input.leftStick);
    }
    b.Append("}\n");
    // One check covers the appends above, since the flag stays set. Nothing has reached the file
    // yet, so a replay sees a missing frame and holds the line before it.
    if (b.Overflow()) {
        Log::Error("input log " + path + ": frame " + std::to_string(frame) + " does not fit in one line; skipped");
        return;
    }
    if (std::fwrite(line, 1, b.Length(), file) != b.Length()) {
        Log::Error("cannot write the input log " + path + ": " + std::strerror(errno) + "; recording stops");
        Close();
    }
}

void InputLogWriter::Close() {
    if (file == nullptr)
        return;
    // Output is buffered, so a full disk may show up only now, when the rest is flushed.
    if (std::fclose(file) != 0)
        Log::Error("cannot finish the input log " + path + ": " + std::strerror(errno));
    // The stream is gone even after a failed fclose, so the pointer must not be used again.
    file = nullptr;
}

}  // namespace engine
