#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <variant>

#include "engine/platform/DataDirectoryLock.h"

namespace engine {

/// The engine's key/value store of 32-bit ints, 32-bit floats and strings that the game keeps between runs.
///
/// A store is either in memory only, or kept in one file, `prefs.json` in a data directory: a JSON object of key to
/// {"int": N}, {"float": F} or {"string": S}, keys sorted, one entry per line, permissions 0600. The file is only
/// ever replaced whole (AtomicFile), so a crash leaves either the previous or the new version, never a mix.
///
/// When it is written: the runner calls EndOfFrame() after every frame, which writes once if something changed in
/// that frame, and Save() at quit and when the window loses focus. Destroying a store does not save it.
///
/// A damaged file never stops the game and never loses its bytes: a file that is not a JSON object is moved aside
/// to `prefs.json.damaged-<UTC time>` and the store starts empty; entries of the wrong shape or type are skipped,
/// the rest kept, and a copy of the original is left under the same kind of name. Both are logged as warnings.
/// A failed write is logged as an error and leaves the previous file untouched; it is retried after the next
/// change or at the next Save().
///
/// One running game owns a data directory at a time (DataDirectoryLock). A store opened on a directory another
/// running game holds reads the file as it is, says so in a warning naming the directory, and from then on keeps
/// its changes in memory: it never writes, moves or removes anything there, so the other game's file and its
/// unfinished writes stay as they are.
///
/// Main thread only, like the rest of the frame.
class PreferenceStore {
public:
    /// The name of the file in the data directory.
    static constexpr std::string_view kFileName = "prefs.json";

    /// An in-memory store: nothing is read from or written to disk.
    PreferenceStore();
    /// The store kept in `dataDir`/prefs.json; creates the folder (0700) when missing, claims it and loads the
    /// file (only reads it when another running game holds the folder).
    explicit PreferenceStore(const std::filesystem::path& dataDir);
    PreferenceStore(PreferenceStore&&) noexcept;
    PreferenceStore& operator=(PreferenceStore&&) noexcept;
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;
    ~PreferenceStore();

    /// The process-wide store; in memory until Open() points it at a data directory. The reference stays valid
    /// across Open() and OpenInMemory(), which replace its contents.
    static PreferenceStore& Shared();
    /// Saves the shared store's unsaved changes, then makes it the store kept in `dataDir`; returns it.
    static PreferenceStore& Open(const std::filesystem::path& dataDir);
    /// Saves the shared store's unsaved changes, then makes it an empty in-memory store; returns it.
    static PreferenceStore& OpenInMemory();

    /// The int under `key`, or `defaultValue` when the key is missing or holds a float or a string.
    std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0) const;
    /// The float under `key`, or `defaultValue` when the key is missing or holds an int or a string.
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    /// The string under `key`, or `defaultValue` when the key is missing or holds an int or a float.
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
    /// True when `key` holds a value of any kind.
    bool HasKey(std::string_view key) const;

    /// Stores an int under `key`, replacing whatever kind it held.
    void SetInt(std::string_view key, std::int32_t value);
    /// Stores a float under `key`, replacing whatever kind it held.
    void SetFloat(std::string_view key, float value);
    /// Stores a string under `key`, replacing whatever kind it held. Keys and strings must be UTF-8 (the file is
    /// JSON): anything else is logged as an error and leaves the key as it was.
    void SetString(std::string_view key, std::string_view value);
    /// Removes `key` and its value.
    void DeleteKey(std::string_view key);
    /// Removes every key.
    void DeleteAll();

    /// Writes the file now if anything changed since the last write; true when the file then holds the store
    /// (always true in memory). A failure is logged and leaves the previous file intact.
    bool Save();
    /// Called by the runner after each frame: writes once when a value changed since the last write, and does
    /// nothing (no allocation, no disk access) otherwise.
    void EndOfFrame();

    /// True when this store is kept in a file: its changes are written there.
    bool IsPersistent() const { return !filePath.empty() && !readOnly; }
    /// True when the store was read from a data directory that another running game holds, and so writes nothing.
    bool IsReadOnly() const { return readOnly; }
    /// The file this store is kept in, or was read from when it is read-only (empty in memory).
    const std::filesystem::path& FilePath() const { return filePath; }
    /// True when a change has not reached the file yet.
    bool HasUnsavedChanges() const { return revision != savedRevision; }

private:
    using Value = std::variant<std::int32_t, float, std::string>;

    void Load();
    std::string Serialize() const;
    void Changed() { ++revision; }
    static bool CheckUtf8(std::string_view key, std::string_view value);

    std::map<std::string, Value, std::less<>> values;
    std::filesystem::path filePath;
    DataDirectoryLock lock;
    // Another running game holds the data directory: read its file, write nothing.
    bool readOnly = false;
    std::uint64_t revision = 0;
    std::uint64_t savedRevision = 0;
    // The revision whose write failed: EndOfFrame waits for another change before it tries (and logs) again.
    std::uint64_t failedRevision = UINT64_MAX;
    // Set when an existing file could neither be read nor kept aside; writing would destroy it.
    bool writingBlocked = false;
};

}  // namespace engine
