/*
 * Keeps typed key-value preferences in memory and mirrors them to one JSON file in a data folder.
 * Building a store on a folder claims the folder first and loads the file second; after that the
 * getters and setters touch only memory. Setters report real changes through Changed, and Save
 * compares revisions to decide whether the whole map has to be written again. EndOfFrame saves
 * pending changes but does not repeat a write that failed for the same revision. Two flags hold
 * back writing: readOnly when the folder could not be claimed, and writingBlocked when the
 * existing file could not be read or kept aside.
 */
#include "engine/platform/PreferenceStore.h"

#include <fcntl.h>
#include <unistd.h>

#include <bit>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <nlohmann/json.hpp>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/DataDirectory.h"
#include "engine/platform/DateTime.h"
#include "engine/platform/FormatError.h"
#include "engine/platform/JsonNumber.h"
#include "engine/platform/JsonText.h"

namespace engine {
namespace {

// A preference file this big is not ours; reading it whole would only hurt.
constexpr std::uintmax_t kMaxFileBytes = 16u << 20;
constexpr int kMaxEntryProblemsShown = 5;

// Decodes each sequence to its code point rather than checking only the byte patterns, because
// overlong forms and surrogates have well-formed patterns but are still invalid. Empty text is
// valid.
bool IsValidUtf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const unsigned char lead = static_cast<unsigned char>(text[i]);
        if (lead < 0x80) {
            ++i;
            continue;
        }
        int length = 0;
        std::uint32_t code = 0;
        std::uint32_t smallest = 0;
        if ((lead & 0xE0) == 0xC0) {
            length = 2, code = lead & 0x1F, smallest = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3, code = lead & 0x0F, smallest = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4, code = lead & 0x07, smallest = 0x10000;
        } else {
            return false;
        }
        // This must come before the loop below, which reads length - 1 bytes past the lead without
        // checking the end of the text.
        if (i + static_cast<std::size_t>(length) > text.size())
            return false;
        for (int k = 1; k < length; ++k) {
            const unsigned char next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            if ((next & 0xC0) != 0x80)
                return false;
            // Each following byte adds six bits. For E2 82 AC the code goes from 0x2 to 0x82 to
            // 0x20AC.
            code = (code << 6) | (next & 0x3F);
        }
        // The smallest value for the length rejects overlong forms: C0 AF decodes to 0x2F, which
        // is below the 0x80 that two bytes must reach.
        if (code < smallest || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return false;
        i += static_cast<std::size_t>(length);
    }
    return true;
}

// Lets the JSON library do the quoting and escaping. With its default settings dump throws on
// invalid UTF-8, which is why the setters check their text before storing it.
void AppendQuoted(std::string& out, std::string_view text) {
    out += nlohmann::ordered_json(text).dump();
}

// The shortest float text usually reads back exactly even through a double; where it would not, the double's
// own digits (longer, but exact) go to the file instead.
void AppendFloat(std::string& out, float value) {
    // The buffer already holds earlier entries, so only the part from here on is read back or
    // replaced.
    const std::size_t start = out.size();
    JsonNumber::Append(out, value);
    // NaN and the infinities were written as quoted strings, which from_chars could not read back
    // as a number.
    if (!std::isfinite(value))
        return;
    // Reading through a double rounds twice, first to double and then to float, and the second
    // rounding can land on a neighbouring float. This repeats that path to see whether the short
    // text survives it.
    double reread = 0;
    std::from_chars(out.data() + start, out.data() + out.size(), reread);
    if (std::bit_cast<std::uint32_t>(static_cast<float>(reread)) != std::bit_cast<std::uint32_t>(value)) {
        out.resize(start);
        JsonNumber::Append(out, static_cast<double>(value));
    }
}

// A name beside `file` that is not taken yet: prefs.json.damaged-20240305T140709Z, then -2, -3, ...
std::filesystem::path AsideName(const std::filesystem::path& file) {
    const DateTime now = DateTime::UtcNow();
    char stamp[32];
    std::snprintf(stamp, sizeof(stamp), "%04d%02d%02dT%02d%02d%02dZ", now.Year(), now.Month(), now.Day(), now.Hour(),
                  now.Minute(), now.Second());
    std::filesystem::path base = file;
    base += std::string(".damaged-") + stamp;
    std::filesystem::path candidate = base;
    std::error_code error;
    for (int n = 2; n <= 1000 && std::filesystem::exists(candidate, error); ++n) {
        candidate = base;
        candidate += '-';
        candidate += std::to_string(n);
    }
    return candidate;
}

// Reads the whole file; false (with errno's reason in outError) when it cannot be read.
bool ReadWhole(const std::filesystem::path& path, std::string& outBytes, std::string& outError) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        outError = std::strerror(errno);
        return false;
    }
    char chunk[16384];
    for (;;) {
        const ssize_t got = ::read(fd, chunk, sizeof(chunk));
        // A signal that interrupts the read is not a failure; the same read is tried again.
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            outError = std::strerror(errno);
            ::close(fd);
            return false;
        }
        if (got == 0)
            break;
        outBytes.append(chunk, static_cast<std::size_t>(got));
        // Stops soon after the limit instead of reading a huge file to its end. The result is
        // still true, with more than kMaxFileBytes in outBytes, and Load recognises the oversized
        // file by that.
        if (outBytes.size() > kMaxFileBytes)
            break;
    }
    ::close(fd);
    return true;
}

constexpr const char* kExpectedEntry = R"(expected {"int": N}, {"float": F} or {"string": S})";

}  // namespace

PreferenceStore::PreferenceStore() = default;

// The claim has to be settled before Load runs, because Load's cleanup, renaming and rewriting all
// depend on readOnly. Load runs in every case, so existing preferences are read even where nothing
// will be written.
PreferenceStore::PreferenceStore(const std::filesystem::path& dataDir) : filePath(dataDir / kFileName) {
    std::string error;
    if (!DataDirectory::Ensure(dataDir, error)) {
        Log::Error("Preferences: " + error + "; changes will not be saved");
    } else if (const DataDirectoryLock::Result claim = lock.TryLock(dataDir, error);
               claim == DataDirectoryLock::Result::NotSupported) {
        // Refusing to save on such a file system would lose every session there; saving as before risks only
        // what two games at once always risked.
        Log::Warning("Preferences: " + error + "; saving there anyway, without knowing whether another game uses " +
                     dataDir.string());
    } else if (claim != DataDirectoryLock::Result::Claimed) {
        // Writing beside another game would overwrite its saves, and tidying up would remove its writes in flight.
        readOnly = true;
        Log::Warning("Preferences: " + error + "; this game reads " + filePath.string() +
                     " but saves nothing there (nothing changed in this session is kept)");
    }
    Load();
}

PreferenceStore::PreferenceStore(PreferenceStore&&) noexcept = default;
PreferenceStore& PreferenceStore::operator=(PreferenceStore&&) noexcept = default;
PreferenceStore::~PreferenceStore() = default;

PreferenceStore& PreferenceStore::Shared() {
    static PreferenceStore shared;
    return shared;
}

PreferenceStore& PreferenceStore::Open(const std::filesystem::path& dataDir) {
    PreferenceStore& shared = Shared();
    // Saving comes first because the assignments below replace the old values. The shared object
    // itself stays the same one, so references taken earlier remain valid and see the new folder's
    // preferences.
    shared.Save();
    // The previous store lets go of its directory first: it may be the same one.
    shared = PreferenceStore();
    shared = PreferenceStore(dataDir);
    return shared;
}

PreferenceStore& PreferenceStore::OpenInMemory() {
    PreferenceStore& shared = Shared();
    shared.Save();
    shared = PreferenceStore();
    return shared;
}

std::int32_t PreferenceStore::GetInt(std::string_view key, std::int32_t defaultValue) const {
    const auto it = values.find(key);
    if (it == values.end())
        return defaultValue;
    // Types are not converted: after SetFloat("x", 1), GetInt("x", 7) returns 7, just as for a
    // missing key.
    const std::int32_t* value = std::get_if<std::int32_t>(&it->second);
    return value != nullptr ? *value : defaultValue;
}

float PreferenceStore::GetFloat(std::string_view key, float defaultValue) const {
    const auto it = values.find(key);
    if (it == values.end())
        return defaultValue;
    const float* value = std::get_if<float>(&it->second);
    return value != nullptr ? *value : defaultValue;
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view defaultValue) const {
    const auto it = values.find(key);
    if (it != values.end()) {
        if (const std::string* value = std::get_if<std::string>(&it->second))
            return *value;
    }
    return std::string(defaultValue);
}

bool PreferenceStore::HasKey(std::string_view key) const {
    return values.find(key) != values.end();
}

// Guards the map so that Serialize meets no text that dump would reject. SetInt and SetFloat pass
// an empty value, which is valid, so for them only the key counts.
bool PreferenceStore::CheckUtf8(std::string_view key, std::string_view value) {
    if (!IsValidUtf8(key)) {
        Log::Error("Preferences: the key " + FormatError::Quote(key) + " is not valid UTF-8; nothing was stored");
        return false;
    }
    if (!IsValidUtf8(value)) {
        Log::Error("Preferences: the string for key " + FormatError::Quote(key) +
                   " is not valid UTF-8; the key keeps its previous value");
        return false;
    }
    return true;
}

void PreferenceStore::SetInt(std::string_view key, std::int32_t value) {
    const auto it = values.find(key);
    if (it != values.end()) {
        const std::int32_t* current = std::get_if<std::int32_t>(&it->second);
        // An equal value of the same type returns before Changed, so setting the same number each
        // frame does not cause writes.
        if (current != nullptr && *current == value)
            return;
        // No key check is needed here: a key already in the map passed it on entry or came from
        // the JSON parser, which rejects invalid UTF-8. A value of another type is replaced, type
        // included.
        it->second = value;
    } else {
        if (!CheckUtf8(key, {}))
            return;
        values.emplace(std::string(key), value);
    }
    Changed();
}

void PreferenceStore::SetFloat(std::string_view key, float value) {
    const auto it = values.find(key);
    if (it != values.end()) {
        // Bit equality, so that NaN counts as unchanged and -0 as a change from 0.
        const float* current = std::get_if<float>(&it->second);
        if (current != nullptr && std::bit_cast<std::uint32_t>(*current) == std::bit_cast<std::uint32_t>(value))
            return;
        it->second = value;
    } else {
        if (!CheckUtf8(key, {}))
            return;
        values.emplace(std::string(key), value);
    }
    Changed();
}

void PreferenceStore::SetString(std::string_view key, std::string_view value) {
    const auto it = values.find(key);
    if (it != values.end()) {
        std::string* current = std::get_if<std::string>(&it->second);
        if (current != nullptr && *current == value)
            return;
        // The check runs before anything is assigned, so a rejected string leaves the old value in
        // place, whatever its type.
        if (!CheckUtf8(key, value))
            return;
        if (current != nullptr)
            current->assign(value);
        else
            it->second = std::string(value);
    } else {
        if (!CheckUtf8(key, value))
            return;
        values.emplace(std::string(key), std::string(value));
    }
    Changed();
}

void PreferenceStore::DeleteKey(std::string_view key) {
    const auto it = values.find(key);
    if (it == values.end())
        return;
    values.erase(it);
    Changed();
}

void PreferenceStore::DeleteAll() {
    if (values.empty())
        return;
    values.clear();
    Changed();
}

// Returns true when nothing is left to write, which includes stores that have nowhere to write,
// and false when the changes remain only in memory. A failure leaves savedRevision alone, so the
// changes still count as unsaved.
bool PreferenceStore::Save() {
    if (!HasUnsavedChanges())
        return true;
    if (!IsPersistent()) {
        // In memory, or read-only beside another game: there is nowhere to write, so nothing is pending.
        savedRevision = revision;
        return true;
    }
    if (writingBlocked) {
        // Logs once per revision, so repeated calls to Save without a new change do not repeat the
        // message.
        if (failedRevision != revision)
            Log::Error("Preferences: not saving over " + filePath.string() +
                       ", which could not be read or kept aside; this session's changes stay in memory");
        failedRevision = revision;
        return false;
    }
    std::string error;
    if (!AtomicFile::Write(filePath, Serialize(), error)) {
        Log::Error("Preferences: could not save " + filePath.string() + " (" + error +
                   "); the previous file is unchanged");
        failedRevision = revision;
        return false;
    }
    savedRevision = revision;
    return true;
}

// If writing revision 5 fails, failedRevision becomes 5 and later frames skip the save until
// another change moves the revision on. A direct call to Save ignores this and tries to write
// again.
void PreferenceStore::EndOfFrame() {
    if (HasUnsavedChanges() && revision != failedRevision)
        Save();
}

// Each value is wrapped in an object naming its kind, so Load restores the stored type instead of
// guessing it from the number's form.
std::string PreferenceStore::Serialize() const {
    std::string text = "{";
    // The first entry gets a line break without a comma and later ones get both, so no trailing
    // comma has to be removed. With no entries the text is just {} and a newline.
    const char* separator = "\n    ";
    for (const auto& [key, value] : values) {
        text += separator;
        separator = ",\n    ";
        AppendQuoted(text, key);
        if (const std::int32_t* n = std::get_if<std::int32_t>(&value)) {
            text += ": {\"int\": ";
            text += std::to_string(*n);
        } else if (const float* f = std::get_if<float>(&value)) {
            text += ": {\"float\": ";
            AppendFloat(text, *f);
        } else {
            text += ": {\"string\": ";
            AppendQuoted(text, std::get<std::string>(value));
        }
        text += '}';
    }
    text += values.empty() ? "}\n" : "\n}\n";
    return text;
}

// Fills the map from the file and decides what happens to a file that is not in order. A missing
// file means an empty start. One that cannot be read blocks writing, one damaged as a whole is
// moved aside, and one with some bad entries is copied aside and rewritten. A read-only store
// takes what it can read and leaves the folder as it is.
void PreferenceStore::Load() {
    // Temporary files beside the file are the holder's: a read-only store leaves them to it.
    if (const int removed = readOnly ? 0 : AtomicFile::RemoveLeftovers(filePath); removed > 0)
        Log::Info("Preferences: removed " + std::to_string(removed) + " unfinished write(s) beside " +
                  filePath.string());

    // Whatever cannot be read or kept aside must not be overwritten either: block writing for this session.
    auto block = [&](const std::string& why) {
        Log::Error("Preferences: " + why + "; this session's changes will not be saved over " + filePath.string());
        writingBlocked = true;
    };
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(filePath, error);
    // Tested before error, since looking up a missing file may set error too. Writing is not
    // blocked here, so the first save can create the file.
    if (status.type() == std::filesystem::file_type::not_found)
        return;
    if (error || status.type() != std::filesystem::file_type::regular) {
        block("cannot read " + filePath.string() + " (" + (error ? error.message() : "not a regular file") +
              "), starting empty");
        return;
    }
    std::string bytes;
    std::string readError;
    if (!ReadWhole(filePath, bytes, readError)) {
        block("cannot read " + filePath.string() + " (" + readError + "), starting empty");
        return;
    }

    std::string problem;
    nlohmann::ordered_json document;
    // ReadWhole may have stopped partway through such a file, so the bytes are not parsed. The
    // file is renamed or left alone below, and the partial bytes are not written anywhere.
    if (bytes.size() > kMaxFileBytes) {
        problem = "more than " + std::to_string(kMaxFileBytes) + " bytes, far more than a preference file holds";
    } else {
        try {
            document = JsonText::Parse(bytes);
            // Text such as [1] is valid JSON but holds no keys, so it is treated as damage of the
            // whole file.
            if (!document.is_object())
                problem = std::string("expected a JSON object of key to value, found ") + document.type_name();
        } catch (const FormatError& e) {
            problem = e.what();
        }
    }
    if (!problem.empty() && readOnly) {
        Log::Warning("Preferences: " + filePath.string() + " is damaged (" + problem +
                     "); starting with empty preferences and leaving it to the game that holds the folder");
        return;
    }
    if (!problem.empty()) {
        // Rename rather than copy: the damaged bytes stay exactly as they were.
        const std::filesystem::path aside = AsideName(filePath);
        // Once this succeeds the original name is free and a later save starts a new file there.
        // If it fails, the damaged file is still in place, so writing is blocked to keep it from
        // being overwritten.
        std::filesystem::rename(filePath, aside, error);
        if (error) {
            block(filePath.string() + " is damaged (" + problem + ") and could not be moved aside (" + error.message() +
                  "), starting empty");
            return;
        }
        Log::Warning("Preferences: " + filePath.string() + " was damaged (" + problem + "); moved it to " +
                     aside.string() + " and started with empty preferences");
        return;
    }

    int badEntries = 0;
    std::string entryProblems;
    for (const auto& [key, entry] : document.items()) {
        const std::string where = FormatError::Quote(key);
        std::string entryProblem;
        // Exactly one member is required, since {"int": 1, "float": 2} would leave the type open.
        if (!entry.is_object() || entry.size() != 1) {
            entryProblem = where + ": " + kExpectedEntry;
        } else {
            const auto only = entry.begin();
            const std::string& kind = only.key();
            const nlohmann::ordered_json& value = only.value();
            try {
                // The readers throw before insert_or_assign is called, so an entry like {"int":
                // 1.5} leaves nothing in the map and the loop goes on to the next one.
                if (kind == "int") {
                    values.insert_or_assign(key, JsonNumber::ReadInt32(value, where));
                } else if (kind == "float") {
                    values.insert_or_assign(key, JsonNumber::ReadFloat(value, where));
                } else if (kind == "string" && value.is_string()) {
                    values.insert_or_assign(key, value.get<std::string>());
                } else if (kind == "string") {
                    entryProblem = where + ": expected a string, found " + value.type_name();
                } else {
                    entryProblem = where + ": unknown kind " + FormatError::Quote(kind) + ", " + kExpectedEntry;
                }
            } catch (const FormatError& e) {
                entryProblem = e.what();
            }
        }
        if (entryProblem.empty())
            continue;
        ++badEntries;
        // All bad entries are counted but only the first five are described. With seven, the
        // message ends in "; and 2 more".
        if (badEntries <= kMaxEntryProblemsShown)
            entryProblems += (badEntries == 1 ? "" : "; ") + entryProblem;
    }
    if (badEntries == 0)
        return;
    if (badEntries > kMaxEntryProblemsShown)
        entryProblems += "; and " + std::to_string(badEntries - kMaxEntryProblemsShown) + " more";
    const std::string summary = std::to_string(badEntries) + (badEntries == 1 ? " damaged entry" : " damaged entries");
    if (readOnly) {
        Log::Warning("Preferences: " + filePath.string() + " has " + summary + ", skipped them and kept the rest (" +
                     entryProblems + "); the file is left to the game that holds the folder");
        return;
    }

    // Keep the original beside the file, then rewrite the file with the good entries only, so the next start
    // reads clean and does not report the same entries again.
    const std::filesystem::path aside = AsideName(filePath);
    std::string writeError;
    // A copy rather than a rename, so the file keeps its name until Save replaces it. The copy
    // must succeed first, because that save drops the bad entries; otherwise writing is blocked
    // and the good entries are used from memory only.
    if (!AtomicFile::Write(aside, bytes, writeError)) {
        block(filePath.string() + " has " + summary + " (" + entryProblems + ") and a copy could not be kept aside (" +
              writeError + "), using the other entries");
        return;
    }
    Log::Warning("Preferences: " + filePath.string() + " had " + summary + ", skipped them and kept the rest (" +
                 entryProblems + "); the original is kept as " + aside.string());
    // The loop above filled the map without calling Changed, and Save returns early when it sees
    // no unsaved changes, so the order of these two calls matters.
    Changed();
    Save();
}

}  // namespace engine
