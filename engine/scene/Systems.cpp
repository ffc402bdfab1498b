/*
 * Services register callbacks into one shared table, which keeps the phase and scene-built lists
 * sorted as they grow, so running one is a plain front-to-back walk. Reset callbacks take no order
 * and run as registered. Clearing empties every list, reset callbacks included.
 */
#include "engine/scene/Systems.h"

#include <algorithm>

namespace engine {
namespace {

struct Entry {
    int order;
    Systems::Callback callback;
};
struct SceneEntry {
    int order;
    Systems::SceneCallback callback;
};
struct Table {
    std::vector<Entry> phases[static_cast<int>(SystemPhase::Count)];
    std::vector<SceneEntry> sceneBuilt;
    std::vector<Systems::Callback> reset;
};

// Built on first use, so registering works even from another file's static initialiser.
Table& TheTable() {
    static Table table;
    return table;
}

}  // namespace

void Systems::Register(SystemPhase phase, int order, Callback callback) {
    auto& list = TheTable().phases[static_cast<int>(phase)];
    // Inserting after equal orders keeps registration order: adding 10 to 0, 10, 20 lands just
    // before 20.
    auto at = std::upper_bound(list.begin(), list.end(), order, [](int o, const Entry& e) { return o < e.order; });
    list.insert(at, Entry{order, std::move(callback)});
}

void Systems::RegisterSceneBuilt(int order, SceneCallback callback) {
    auto& list = TheTable().sceneBuilt;
    auto at = std::upper_bound(list.begin(), list.end(), order, [](int o, const SceneEntry& e) { return o < e.order; });
    list.insert(at, SceneEntry{order, std::move(callback)});
}

void Systems::RegisterReset(Callback callback) {
    TheTable().reset.push_back(std::move(callback));
}

void Systems::Run(SystemPhase phase) {
    // A callback must not register into this same phase, since inserting can invalidate the walk's
    // iterators.
    for (const Entry& e : TheTable().phases[static_cast<int>(phase)])
        e.callback();
}

void Systems::RunSceneBuilt(Scene scene) {
    for (const SceneEntry& e : TheTable().sceneBuilt)
        e.callback(scene);
}

void Systems::RunReset() {
    for (const Callback& c : TheTable().reset)
        c();
}

void Systems::Clear() {
    TheTable() = Table();
}

}  // namespace engine
