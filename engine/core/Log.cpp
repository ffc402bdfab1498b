/*
 * Turns each message into a LogEntry and passes it first to LogHistory, then to exactly one
 * output: the installed sink, or stderr when there is none. The sink and the quiet flag are
 * process-wide state held in function-local statics, so they exist on first use, even during
 * static initialisation. LogCapture works by swapping the sink and putting the old one back.
 */
#include "engine/core/Log.h"

#include <cstdio>

#include "engine/core/LogHistory.h"
#include "engine/core/Object.h"

namespace engine {
namespace {

Log::Sink& CurrentSink() {
    static Log::Sink sink;
    return sink;
}

bool& Quiet() {
    static bool quiet = false;
    return quiet;
}

const char* LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    // Reached only by a value that is none of the enumerators.
    return "log";
}

}  // namespace

void Log::Info(std::string_view message, const Object* context) {
    Write(LogLevel::Info, message, context);
}
void Log::Warning(std::string_view message, const Object* context) {
    Write(LogLevel::Warning, message, context);
}
void Log::Error(std::string_view message, const Object* context) {
    Write(LogLevel::Error, message, context);
}

void Log::Write(LogLevel level, std::string_view message, const Object* context) {
    LogEntry entry{level, std::string(message), context != nullptr ? context->Name() : std::string()};
    // Comes before the sink and quiet tests, so neither can keep an entry from the history.
    LogHistory::Add(entry);
    if (CurrentSink()) {
        CurrentSink()(entry);
        return;
    }
    // Quiet affects only stderr; an installed sink has already received its info entries above.
    if (level == LogLevel::Info && Quiet())
        return;
    if (entry.context.empty()) {
        std::fprintf(stderr, "[%s] %s\n", LevelName(level), entry.message.c_str());
    } else {
        std::fprintf(stderr, "[%s] %s (%s)\n", LevelName(level), entry.message.c_str(), entry.context.c_str());
    }
}

Log::Sink Log::SetSink(Sink sink) {
    Sink previous = std::move(CurrentSink());
    CurrentSink() = std::move(sink);
    return previous;
}

void Log::SetQuiet(bool quiet) {
    Quiet() = quiet;
}

LogCapture::LogCapture() {
    // The sink holds this object's address, which is why a capture cannot be copied.
    previous = Log::SetSink([this](const LogEntry& e) { entries.push_back(e); });
}

// Nested captures must end in reverse order of creation, or an outer sink would be put back too
// early.
LogCapture::~LogCapture() {
    Log::SetSink(std::move(previous));
}

bool LogCapture::Contains(LogLevel level, std::string_view text) const {
    for (const LogEntry& e : entries) {
        if (e.level == level && e.message.find(text) != std::string::npos)
            return true;
    }
    return false;
}

int LogCapture::Count(LogLevel level) const {
    int n = 0;
    for (const LogEntry& e : entries)
        n += e.level == level ? 1 : 0;
    return n;
}

}  // namespace engine
