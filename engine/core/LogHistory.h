#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/Log.h"

namespace engine {

/// One warning or error the log kept: its level, text, the object it concerns, and when it was written.
struct LogRecord {
    LogLevel level = LogLevel::Warning;
    std::string message;
    std::string context;
    /// Seconds since the start of the run (the host clock), or 0 before any clock was installed.
    float time = 0.0f;
    /// The frame it was written in.
    int frame = 0;
};

/// The last warnings and errors of the run, for the in-game log viewer. Every warning and error written through
/// Log lands here as well as in its sink; the oldest are dropped once kCapacity are kept. The records' strings
/// are reused, so a full history takes no new memory for messages no longer than the ones they replace.
class LogHistory {
public:
    /// Most records kept.
    static constexpr std::size_t kCapacity = 64;

    /// Tells the time and frame of a new record (the scene runtime installs its clock).
    using Clock = void (*)(float& outTime, int& outFrame);
    /// Sets the clock new records read (null: time and frame 0).
    static void SetClock(Clock clock);

    /// Keeps `entry` (a warning or an error; info entries are ignored).
    static void Add(const LogEntry& entry);
    /// Records kept, at most kCapacity.
    static std::size_t Count();
    /// Record `index`, 0 the oldest kept; an index out of range gives the newest.
    static const LogRecord& At(std::size_t index);
    /// Warnings and errors ever added, dropped ones included (tells a viewer that something new came in).
    static std::uint64_t Total();
    /// Forgets every record.
    static void Clear();
};

}  // namespace engine
