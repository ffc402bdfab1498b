/*
 * Turns a resource path and a type into one shared object, which the cache keeps until UnloadAll.
 * Load looks in the cache first, then finds a loader and the file, and runs the loader, which may
 * call Load again for what the asset refers to. Two lists in the cache follow these nested calls,
 * so a cycle ends in a report and nulls instead of endless recursion. Loaders must be registered
 * before the first Load that needs them.
 */
#include "engine/assets/Resources.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <system_error>

#include "engine/assets/AssetPaths.h"
#include "engine/assets/AssetReport.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Objects.h"
#include "engine/scene/SceneRuntime.h"
#include "engine/scene/Systems.h"

namespace engine {
namespace {

struct Cache {
    // Owns each asset under its Key string; a GameObject template must be released from here
    // before DestroyImmediate frees it.
    std::map<std::string, std::unique_ptr<Object>, std::less<>> loaded;
    std::vector<std::pair<const TypeInfo*, Resources::Loader>> loaders;
    // The resources being built right now, outermost first: a prefab that reaches itself again is a cycle.
    std::vector<std::pair<std::string, std::string>> inProgress;
    // Keys of resources found to be part of a cycle while they were being built: none of them is kept.
    std::vector<std::string> inCycle;
    bool resetHooked = false;
};

// The flag is set before RegisterReset runs, so the unload hook is registered once however often
// the cache is fetched.
Cache& TheCache() {
    static Cache cache;
    if (!cache.resetHooked) {
        cache.resetHooked = true;
        Systems::RegisterReset([] { Resources::UnloadAll(); });
    }
    return cache;
}

// Accepts a type related in either direction, so asking for a base finds a derived type's loader
// and the reverse; the first one registered wins. The pointer goes into the vector and lasts only
// until RegisterLoader grows it.
const Resources::Loader* FindLoader(const TypeInfo& type) {
    for (auto& [t, loader] : TheCache().loaders) {
        if (t->IsA(type) || type.IsA(*t))
            return &loader;
    }
    return nullptr;
}

// A type named Sprite and the path UI/Heart give "Sprite:UI/Heart", so one file loaded as two
// types has two entries.
std::string Key(std::string_view path, const TypeInfo& type) {
    return type.Name() + ":" + std::string(path);
}

}  // namespace

Object* Resources::Load(std::string_view path, const TypeInfo& type) {
    Cache& cache = TheCache();
    std::string key = Key(path, type);
    if (auto it = cache.loaded.find(key); it != cache.loaded.end())
        return it->second.get();
    const Loader* loader = FindLoader(type);
    if (loader == nullptr) {
        Log::Error("no loader for resources of type " + type.Name() + " (asked for \"" + std::string(path) + "\")");
        return nullptr;
    }
    std::filesystem::path file = AssetPaths::ResourceFile(path);
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        AssetReport::Error(file.string(), "", "resource \"" + std::string(path) + "\" does not exist");
        return nullptr;
    }
    // A key still in progress means this call came from inside its own loader. If A loads B and B
    // loads A, the list holds A, B; both are marked and this innermost call returns null.
    const auto cycleStart = std::find_if(cache.inProgress.begin(), cache.inProgress.end(),
                                         [&](const auto& entry) { return entry.first == key; });
    if (cycleStart != cache.inProgress.end()) {
        std::string chain;
        for (auto it = cycleStart; it != cache.inProgress.end(); ++it)
            chain += "\"" + std::string(it->first.substr(type.Name().size() + 1)) + "\" (" + it->second + ") -> ";
        chain += "\"" + std::string(path) + "\"";
        AssetReport::Error(cache.inProgress.back().second, "",
                           "resource \"" + std::string(path) + "\" contains itself: " + chain);
        for (auto it = cycleStart; it != cache.inProgress.end(); ++it)
            cache.inCycle.push_back(it->first);
        return nullptr;
    }
    cache.inProgress.emplace_back(key, file.string());
    // Pops on every way out, including an exception from the loader, so the last entry is again
    // the resource that asked for this one.
    struct PopWhenDone {
        Cache& cache;
        ~PopWhenDone() { cache.inProgress.pop_back(); }
    } popWhenDone{cache};
    std::unique_ptr<Object> asset = (*loader)(std::string(path), file.string());
    // The loader may still have built an object around the null it got from the nested call; it is
    // thrown away so that no incomplete member of the cycle is cached.
    if (const auto cyclic = std::find(cache.inCycle.begin(), cache.inCycle.end(), key); cyclic != cache.inCycle.end()) {
        cache.inCycle.erase(cyclic);
        // Templates free their whole tree through DestroyImmediate; anything else the pointer frees.
        if (dynamic_cast<GameObject*>(asset.get()) != nullptr)
            DestroyImmediate(asset.release());
        return nullptr;
    }
    Object* raw = asset.get();
    if (raw == nullptr)
        return nullptr;
    if (auto* templ = dynamic_cast<GameObject*>(raw))
        SceneRuntime::Get().AddTemplate(templ);
    cache.loaded.emplace(std::move(key), std::move(asset));
    return raw;
}

std::vector<Object*> Resources::LoadAll(std::string_view folder, const TypeInfo& type) {
    std::vector<std::string> paths;
    std::filesystem::path dir = AssetPaths::Root() / "Resources" / std::string(folder);
    std::error_code ec;
    if (std::filesystem::is_directory(dir, ec)) {
        for (auto it = std::filesystem::recursive_directory_iterator(dir, ec);
             !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
            if (!it->is_regular_file() || it->path().extension() != ".json")
                continue;
            std::filesystem::path rel = std::filesystem::relative(it->path(), AssetPaths::Root() / "Resources", ec);
            rel.replace_extension();
            paths.push_back(rel.generic_string());
        }
    }
    // Directory iteration has no fixed order; sorting makes load order and result the same on each
    // run.
    std::sort(paths.begin(), paths.end());
    std::vector<Object*> out;
    for (const std::string& p : paths) {
        if (Object* o = Load(p, type))
            out.push_back(o);
    }
    return out;
}

void Resources::RegisterLoader(const TypeInfo& type, Loader loader) {
    TheCache().loaders.emplace_back(&type, std::move(loader));
}

// Empties the assets but keeps the registered loaders, so later loads read the files again.
// Pointers handed out earlier dangle afterwards.
void Resources::UnloadAll() {
    Cache& cache = TheCache();
    for (auto& [key, asset] : cache.loaded) {
        if (auto* templ = dynamic_cast<GameObject*>(asset.get())) {
            // Unregistered while the object still exists; release() then keeps clear() from
            // freeing it a second time.
            SceneRuntime::Get().RemoveTemplate(templ);
            // Templates own their children through the hierarchy; DestroyImmediate frees the whole tree.
            DestroyImmediate(asset.release());
        }
    }
    cache.loaded.clear();
}

}  // namespace engine
