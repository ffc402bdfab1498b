#pragma once

#include <cstdio>
#include <memory>
#include <string>

class VexLevelEventBase;
class VexLevelScene;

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
    /// Flushes and closes the file (the subscriptions then write nothing); false with `outError` naming the file
    /// when a line could not be written (a full disk), so the run can say its trace is incomplete.
    bool Close(std::string& outError);
    /// Closes as Close(outError) does, for a run that no longer cares.
    void Close();

    /// `text` as a JSON string (quotes, backslashes and control characters escaped).
    static std::string Quoted(const std::string& text);
    /// Writes one line (used by the subscriptions): the event name and its fields as JSON members.
    void Write(const char* eventName, const std::string& fields);

private:
    /// Subscribes to the level load and unload events (their level scene is written by name and indices).
    void SubscribeLevelScenes();
    /// The delay and the LevelScene member of a level load or unload event.
    static std::string LevelSceneField(const VexLevelEventBase& e, const VexLevelScene* scene);
    /// The ShowViewDelaySeconds member every level event carries.
    static std::string DelayField(const VexLevelEventBase& e);

    struct Subscriptions;
    std::unique_ptr<Subscriptions> subscriptions;
    std::FILE* file = nullptr;
    std::string path;
    std::string line;
    long long lines = 0;
    std::string writeError;  // the first failed write, reported by Close
};

}  // namespace app
