#pragma once

#include <memory>
#include <string>

#include "engine/core/Object.h"
#include "engine/reflect/TypeInfo.h"

/// Makes settings assets from their files under assets/Resources/ for the resource loader.
///
/// A settings-asset file is a JSON object naming its type under "kind" (which is how the asset check finds the
/// loader for it) or "type", and setting reflected fields by name:
///
///     { "kind": "KelEncryptSettings", "key": "........", "initializationVector": [1, 2, 3, 4, 5, 6, 7, 8] }
///
/// A file that names another type (or is no settings asset at all, like a prefab) is left to other loaders
/// without a word. A file of the type with a problem (a field of the wrong type, an unknown field) is reported
/// with the file and the JSON path; a wrong field value rejects the whole asset, so that no half-read settings
/// are ever used. Reports never repeat the value that was read.
class KelCustomAssetLoader {
public:
    /// Registers the loader for T with the resource loader; later calls for the same T do nothing.
    template <class T>
    static void Register() {
        [[maybe_unused]] static const bool registered = (RegisterType(T::StaticType()), true);
    }
    /// Registers the loader for `type` with the resource loader.
    static void RegisterType(const engine::TypeInfo& type);
    /// Builds an asset of `type` from `file`, or returns null (see the class comment).
    static std::unique_ptr<engine::Object> Load(const engine::TypeInfo& type, const std::string& resourcePath,
                                                const std::string& file);
};
