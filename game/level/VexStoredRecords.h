#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/platform/FormatError.h"
#include "game/foundation/KelEnumExt.h"
#include "game/foundation/KelHostPrefs.h"
#include "game/foundation/VexHostPrefKeys.h"

namespace engine {
class Object;
}

/// Reads the level framework's JSON records from the preference store without ever failing the caller.
///
/// A record that cannot be read (text that is not JSON for the record, a member of the wrong type, or a number
/// where text belongs) is not thrown away: its stored form is copied under "<key>.damaged" (or the first free
/// "<key>.damaged.N"), a warning names the key, the problem and where the copy went, and the caller gets no
/// record, exactly as for an absent key, so that it starts over with a fresh one.
class VexStoredRecords {
public:
    /// Holds only static members.
    VexStoredRecords() = delete;

    /// The record stored under `key`, or null when the key is absent, holds `null`, or cannot be read.
    template <class T>
    static std::unique_ptr<T> Read(VexHostPrefKeys key, std::string_view what, const engine::Object* context) {
        const std::string keyText = KelHostPrefs::KeyText(key);
        if (KelHostPrefs::HasKey(keyText) && !HoldsText(keyText)) {
            SetAside(keyText, StoredNumberText(keyText), "it holds a number, not the record's text", what, context);
            return nullptr;
        }
        try {
            return KelEnumExt::GetObject<T>(key);
        } catch (const engine::FormatError& e) {
            SetAside(keyText, KelHostPrefs::GetString(keyText), e.what(), what, context);
            return nullptr;
        }
    }

    /// The key a damaged text under `key` is kept under: "<key>.damaged", or "<key>.damaged.N" for the first N
    /// from 2 that is free when that one is taken.
    static std::string DamagedKey(std::string_view key);

private:
    static bool HoldsText(const std::string& key);
    static std::string StoredNumberText(const std::string& key);
    static void SetAside(const std::string& key, const std::string& stored, std::string_view problem,
                         std::string_view what, const engine::Object* context);
};
