#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/reflect/TypeInfo.h"

namespace engine {

class GameObject;

/// Loads assets by resource path (a path under assets/Resources without extension, "Prefabs/HeartImage").
///
/// Each file is read and parsed once; the loaded object is kept for the rest of the run (or until Unload),
/// so repeated loads return the same object. A missing or broken file is reported with its path and gives
/// null. Prefabs load as template objects that Instantiate copies.
class Resources {
public:
    /// Makes the asset of one kind from its parsed file; returns null after reporting what was wrong.
    using Loader = std::function<std::unique_ptr<Object>(const std::string& resourcePath, const std::string& file)>;

    /// The asset at `path` if it is a T (or derives from it), else null.
    template <class T>
    static T* Load(std::string_view path) {
        return dynamic_cast<T*>(Load(path, T::StaticType()));
    }
    /// The asset at `path` loaded as `type`, or null.
    static Object* Load(std::string_view path, const TypeInfo& type);
    /// Every asset of type T in the folder `folder` (and below), sorted by path.
    template <class T>
    static std::vector<T*> LoadAll(std::string_view folder) {
        std::vector<T*> out;
        for (Object* o : LoadAll(folder, T::StaticType())) {
            if (T* t = dynamic_cast<T*>(o))
                out.push_back(t);
        }
        return out;
    }
    static std::vector<Object*> LoadAll(std::string_view folder, const TypeInfo& type);

    /// Teaches the loader to make assets of `type`.
    static void RegisterLoader(const TypeInfo& type, Loader loader);
    /// Drops every loaded asset (templates included).
    static void UnloadAll();
};

}  // namespace engine
