/*
 * Finds out what kind of value a key holds by reading it with chosen defaults, and copies an
 * unreadable record to a spare key. Read() turns a stored number into text first and passes a text
 * on as it stands; both end in SetAside().
 */
#include "game/level/VexStoredRecords.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/core/Log.h"
#include "engine/platform/PreferenceStore.h"

namespace {

// Far more copies than any player will ever have; past it the last copy is replaced.
constexpr int kMaxDamagedCopies = 50;

}  // namespace

std::string VexStoredRecords::DamagedKey(std::string_view key) {
    const std::string first = std::string(key) + ".damaged";
    if (!KelHostPrefs::HasKey(first))
        return first;
    std::string candidate;
    // The suffixes run from 2 to 50; if all are taken, `candidate` leaves the loop ending in
    // ".50", and that copy is overwritten.
    for (int n = 2; n <= kMaxDamagedCopies; ++n) {
        candidate = first + "." + std::to_string(n);
        if (!KelHostPrefs::HasKey(candidate))
            return candidate;
    }
    return candidate;
}

bool VexStoredRecords::HoldsText(const std::string& key) {
    // The store answers a read of another kind with the default, so two different defaults tell the kinds apart.
    const engine::PreferenceStore& store = engine::PreferenceStore::Shared();
    // A stored text answers both reads alike, even if it is "a" itself; a number gives "a" and
    // then "b", so the result is false.
    return store.GetString(key, "a") == store.GetString(key, "b");
}

std::string VexStoredRecords::StoredNumberText(const std::string& key) {
    const engine::PreferenceStore& store = engine::PreferenceStore::Shared();
    constexpr std::int32_t kProbe = std::numeric_limits<std::int32_t>::min();
    // Two probes are needed because a stored integer may equal one of them: the minimum itself
    // passes for absent in the first test but not in the second.
    if (store.GetInt(key, kProbe) != kProbe || store.GetInt(key, kProbe + 1) != kProbe + 1)
        return std::to_string(store.GetInt(key));
    const float value = store.GetFloat(key, std::numeric_limits<float>::quiet_NaN());
    return std::isnan(value) ? std::string() : std::to_string(value);
}

void VexStoredRecords::SetAside(const std::string& key, const std::string& stored, std::string_view problem,
                                std::string_view what, const engine::Object* context) {
    const std::string damagedKey = DamagedKey(key);
    // Only a copy is made; the entry under `key` stays until the caller stores a new record.
    KelHostPrefs::SetString(damagedKey, stored);
    engine::Log::Warning("The stored " + std::string(what) + " under '" + key + "' cannot be read (" +
                             std::string(problem) +
                             "); starting over with a fresh one. The stored value was kept under '" + damagedKey + "'.",
                         context);
}
