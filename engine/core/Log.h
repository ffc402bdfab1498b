#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Object;

/// Severity of a debug-log entry.
enum class LogLevel { Info, Warning, Error };

/// One entry of the debug log: its level, its text and the name of the object it concerns (may be empty).
struct LogEntry {
    LogLevel level = LogLevel::Info;
    std::string message;
    std::string context;
};

/// The engine's debug log. Entries go to stderr unless a capture is installed (tests install one).
class Log {
public:
    /// Writes an informational entry; `context` names the object concerned, if any.
    static void Info(std::string_view message, const Object* context = nullptr);
    /// Writes a warning entry.
    static void Warning(std::string_view message, const Object* context = nullptr);
    /// Writes an error entry.
    static void Error(std::string_view message, const Object* context = nullptr);
    /// Writes an entry of any level.
    static void Write(LogLevel level, std::string_view message, const Object* context = nullptr);

    /// Replaces where entries go; an empty sink restores stderr. Returns the previous sink.
    using Sink = std::function<void(const LogEntry&)>;
    static Sink SetSink(Sink sink);
    /// Suppresses info entries on stderr (headless runs keep warnings and errors only).
    static void SetQuiet(bool quiet);
};

/// Collects every log entry while it lives, instead of printing them. Nests: the previous sink returns after it.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    /// Every entry written since construction (or the last Clear), in order.
    const std::vector<LogEntry>& Entries() const { return entries; }
    /// True when some entry of `level` contains `text`.
    bool Contains(LogLevel level, std::string_view text) const;
    /// Number of entries of `level`.
    int Count(LogLevel level) const;
    /// Forgets the collected entries.
    void Clear() { entries.clear(); }

private:
    std::vector<LogEntry> entries;
    Log::Sink previous;
};

}  // namespace engine
