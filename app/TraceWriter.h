#pragma once

#include <cstdio>
#include <memory>
#include <string>

namespace app {

/// Writes every event published on the game's bus to a file, one JSON line per publication, in publication
/// order (a publication made inside a handler appears where it was made):
///
///     {"frame": 412, "time": 6.85, "event": "EventManager.OnCharacterTakeDamage", "Character": "Enemy (2)",
///      "Health": 2}
///
/// `time` is the level time (seconds since the last level load); characters are written by the name of their
/// scene object, absent optional values as null. The writer subscribes when opened and stays subscribed for
/// the rest of the run, so it sees the events of every level.
class TraceWriter {
public:
    TraceWriter();
    ~TraceWriter();
    TraceWriter(const TraceWriter&) = delete;
    TraceWriter& operator=(const TraceWriter&) = delete;

    /// Opens (truncates) the trace file and subscribes; false with a message naming the file when it cannot.
    bool Open(const std::string& path, std::string& outError);
    /// Number of lines written.
    long long Lines() const { return lines; }
    /// Flushes and closes the file (the subscriptions then write nothing).
    void Close();

    /// Writes one line (used by the subscriptions): the event name and its fields as JSON members.
    void Write(const char* eventName, const std::string& fields);

private:
    /// Subscribes to the level load and unload events (their level scene is written by name and indices).
    void SubscribeLevelScenes();

    struct Subscriptions;
    std::unique_ptr<Subscriptions> subscriptions;
    std::FILE* file = nullptr;
    std::string path;
    std::string line;
    long long lines = 0;
};

}  // namespace app
