/*
 * Replays recorded input from a text file with one JSON object per line. Load checks and parses
 * the whole file into two parallel lists, frame numbers and frames, and Fill picks the entry for
 * the current Time::FrameCount. A frame the log skips repeats the last listed state without its
 * cancellations, and after the last listed frame nothing is written. The readers report bad data
 * by throwing LineError through Fail, which Load turns into a message with path and line number.
 */
#include "engine/input/InputLogSource.h"

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <limits>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/platform/FormatError.h"
#include "engine/platform/JsonText.h"
#include "engine/reflect/Enum.h"
#include "engine/scene/Time.h"

namespace engine {
namespace {

using Json = nlohmann::json;

// Thrown inside the parser only; Load turns it into the message for the caller.
struct LineError {
    std::string what;
};

[[noreturn]] void Fail(std::string what) {
    throw LineError{std::move(what)};
}

Vector2 ReadPosition(const Json& j, const char* member) {
    if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number())
        Fail(std::string("\"") + member + "\" must be a list of two numbers [x, y]");
    const double x = j[0].get<double>();
    const double y = j[1].get<double>();
    // Past a float the number would become infinity on the way in.
    if (std::fabs(x) > std::numeric_limits<float>::max() || std::fabs(y) > std::numeric_limits<float>::max())
        Fail(std::string("the numbers of \"") + member + "\" are too big for a position");
    return Vector2(static_cast<float>(x), static_cast<float>(y));
}

// The recorded screen size: whole pixels, as the writer puts them; past any screen is damage.
constexpr double kMaxScreenSide = 16384;

void ReadScreen(const Json& j, int& outWidth, int& outHeight) {
    // Accepts 1920 and 1920.0 but not 1920.5; the range test also keeps the casts to int below
    // within range.
    auto side = [](const Json& n) {
        return n.is_number() && n.get<double>() >= 1 && n.get<double>() <= kMaxScreenSide &&
               n.get<double>() == std::floor(n.get<double>());
    };
    if (!j.is_array() || j.size() != 2 || !side(j[0]) || !side(j[1]))
        Fail("\"screen\" must be [width, height] in whole pixels from 1 to " +
             std::to_string(static_cast<int>(kMaxScreenSide)));
    outWidth = static_cast<int>(j[0].get<double>());
    outHeight = static_cast<int>(j[1].get<double>());
}

// A whole JSON number within int's range (a bigger one must not wrap to a small one).
bool IsInt(const Json& n) {
    // Unsigned values are tested first because is_number_integer is true for them too, and one
    // beyond the int64 range would turn negative there: 18446744073709551615 would pass as -1.
    if (n.is_number_unsigned())
        return n.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<int>::max());
    return n.is_number_integer() && std::in_range<int>(n.get<std::int64_t>());
}

bool ReadFlag(const Json& object, const char* member) {
    auto it = object.find(member);
    if (it == object.end())
        return false;
    if (!it->is_boolean())
        Fail(std::string("\"") + member + "\" must be true or false");
    return it->get<bool>();
}

void ReadFingers(const Json& list, InputFrame& frame) {
    if (!list.is_array())
        Fail("\"fingers\" must be a list of {\"id\": N, \"pos\": [x, y]}");
    for (const Json& f : list) {
        // The shape is checked before any lookup, as operator[] on a const object requires the key
        // to exist.
        if (!f.is_object() || !f.contains("id") || !IsInt(f["id"]) || !f.contains("pos"))
            Fail("each finger must be {\"id\": N, \"pos\": [x, y]}");
        for (auto it = f.begin(); it != f.end(); ++it) {
            if (it.key() != "id" && it.key() != "pos" && it.key() != "cancelled")
                Fail("unknown finger member \"" + it.key() + "\"");
        }
        const int id = f["id"].get<int>();
        // FindFinger returns the first match, so a second entry with the same id would go unseen.
        if (frame.FindFinger(id) != nullptr)
            Fail("finger " + std::to_string(id) + " is listed twice");
        if (!frame.AddFinger(id, ReadPosition(f["pos"], "pos"), ReadFlag(f, "cancelled")))
            Fail("more than " + std::to_string(InputFrame::kMaxFingers) + " fingers");
    }
}

void ReadKeys(const Json& list, InputFrame& frame) {
    if (!list.is_array())
        Fail("\"keys\" must be a list of key names");
    for (const Json& k : list) {
        if (!k.is_string())
            Fail("\"keys\" must be a list of key names");
        const std::string name = k.get<std::string>();
        const auto value = EnumOf<KeyCode>().ValueOf(name);
        // Value 0 is refused here because SetKey would ignore it and the key would be lost without
        // a message.
        if (!value || *value == 0)
            Fail("unknown key \"" + name + "\"");
        frame.SetKey(static_cast<KeyCode>(*value), true);
    }
}

void ReadButtons(const Json& list, InputFrame& frame) {
    if (!list.is_array())
        Fail("\"buttons\" must be a list of mouse button numbers (1, 2)");
    for (const Json& b : list) {
        if (!IsInt(b) || (b.get<int>() != 1 && b.get<int>() != 2))
            Fail("\"buttons\" may hold only the mouse buttons 1 and 2");
        frame.mouseButtons[b.get<int>()] = true;
    }
}

int ReadFrame(const Json& line, InputFrame& frame) {
    if (!line.is_object())
        Fail("expected one JSON object per line");
    auto number = line.find("frame");
    // The upper limit is the largest int, so the get<int> at the end cannot overflow. 5.0 is
    // refused, as the parser stores it as a floating-point number.
    if (number == line.end() || !number->is_number_integer() || number->get<long long>() < 0 ||
        number->get<long long>() > 2147483647)
        Fail("every line needs \"frame\": a whole number from 0");
    for (auto it = line.begin(); it != line.end(); ++it) {
        const std::string& key = it.key();
        if (key == "frame" || key == "cancelled") {
            continue;
        } else if (key == "primary") {
            frame.primary.position = ReadPosition(*it, "primary");
            frame.primary.down = true;
        } else if (key == "fingers") {
            ReadFingers(*it, frame);
        } else if (key == "pointer") {
            frame.pointerPosition = ReadPosition(*it, "pointer");
            frame.hasPointer = true;
        } else if (key == "buttons") {
            ReadButtons(*it, frame);
        } else if (key == "keys") {
            ReadKeys(*it, frame);
        } else if (key == "stick") {
            frame.leftStick = ReadPosition(*it, "stick");
        } else {
            Fail("unknown member \"" + key + "\"");
        }
    }
    // Handled after the loop because it needs `primary` to have been read, and the members come in
    // key order, with "cancelled" before "primary". The position stays, so the contact is reported
    // as cancelled at that point.
    if (ReadFlag(line, "cancelled")) {
        if (!frame.primary.down)
            Fail("\"cancelled\" needs the \"primary\" position it was taken from");
        frame.primary.down = false;
        frame.primary.cancelled = true;
    }
    return number->get<int>();
}

// The state a line leaves for the frames after it that the log does not list: cancellations are news for
// their own frame only.
InputFrame Held(const InputFrame& frame) {
    InputFrame held = frame;
    held.primary.cancelled = false;
    // Emptied and refilled so that cancelled fingers drop out without gaps; keys, buttons, pointer
    // and stick carry over unchanged.
    held.fingerCount = 0;
    for (int i = 0; i < frame.fingerCount; ++i) {
        if (!frame.fingers[i].cancelled)
            held.AddFinger(frame.fingers[i].id, frame.fingers[i].position);
    }
    return held;
}

}  // namespace

// Parses into local lists and moves them in at the end, so after a failed load there are no
// frames, Finished is true and Fill writes nothing.
bool InputLogSource::Load(const std::string& path, std::string& outError) {
    frameNumbers.clear();
    frames.clear();
    screenWidth = screenHeight = 0;
    cursor = 0;

    std::ifstream in(path);
    if (!in) {
        outError = "cannot read the input log " + path + ": " + std::strerror(errno);
        return false;
    }
    std::vector<int> numbers;
    std::vector<InputFrame> read;
    std::string text;
    int lineNumber = 0;
    bool sawContent = false;
    while (std::getline(in, text)) {
        ++lineNumber;
        if (text.find_first_not_of(" \t\r") == std::string::npos)
            continue;
        try {
            Json line;
            // Rethrown as a LineError so that the outer catch adds the path and line number to
            // parse errors too.
            try {
                line = JsonText::ParsePlain(text);
            } catch (const FormatError& e) {
                Fail(e.what());
            }
            // The header is optional and recognised just on the first non-blank line; further
            // down, ReadFrame rejects "inputLog" as an unknown member.
            if (!sawContent && line.is_object() && line.contains("inputLog")) {
                sawContent = true;
                if (line["inputLog"] != 1)
                    Fail("unsupported input log version " + line["inputLog"].dump() + " (this build reads 1)");
                if (line.contains("screen"))
                    ReadScreen(line["screen"], screenWidth, screenHeight);
                continue;
            }
            sawContent = true;
            InputFrame frame;
            const int number = ReadFrame(line, frame);
            // Strictly increasing numbers let Fill walk forward with one cursor and let back()
            // stand for the last frame.
            if (!numbers.empty() && number <= numbers.back())
                Fail("frame " + std::to_string(number) + " comes after frame " + std::to_string(numbers.back()) +
                     "; frame numbers must increase");
            numbers.push_back(number);
            read.push_back(frame);
        } catch (const LineError& e) {
            outError = "input log " + path + ", line " + std::to_string(lineNumber) + ": " + e.what;
            // A header read earlier may already have set the size.
            screenWidth = screenHeight = 0;
            return false;
        }
    }
    // getline stops both at the end of the file and on a read error; bad() singles out the error,
    // so a partial read is not taken for a complete log.
    if (in.bad()) {
        outError = "cannot read the input log " + path + ": " + std::strerror(errno);
        return false;
    }
    frameNumbers = std::move(numbers);
    frames = std::move(read);
    return true;
}

bool InputLogSource::Finished() const {
    // The last listed frame still plays: with 20 as the last number, this turns true at 21.
    return frames.empty() || Time::FrameCount() > frameNumbers.back();
}

// With frames 10 and 13 listed, nothing is written at 9, entry 10 at 10, its held form at 11 and
// 12, entry 13 at 13 and nothing from 14 on. Input::Sample clears the frame first, so writing
// nothing means everything is released.
void InputLogSource::Fill(InputFrame& frame) {
    const int now = Time::FrameCount();
    if (frames.empty() || now > frameNumbers.back())
        return;
    // Frames arrive in order, so the cursor only moves forward; a restarted clock starts it over.
    if (cursor < frameNumbers.size() && frameNumbers[cursor] > now)
        cursor = 0;
    // A loop rather than a single step, as several listed frames may have passed since the last
    // call.
    while (cursor + 1 < frameNumbers.size() && frameNumbers[cursor + 1] <= now)
        ++cursor;
    if (frameNumbers[cursor] > now)
        return;
    frame = frameNumbers[cursor] == now ? frames[cursor] : Held(frames[cursor]);
}

}  // namespace engine
