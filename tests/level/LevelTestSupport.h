#pragma once

#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Object.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/reactive/CompositeDisposable.h"
#include "engine/reflect/ReadContext.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "game/foundation/KelMessageBus.h"
#include "game/foundation/VexLevelEvents.h"
#include "game/level/VexLevelScene.h"
#include "tests/support/ReflectedFields.h"

namespace level_test {

/// A build list whose scenes are filled in code: each name gets the objects its filler makes (none when it has
/// no filler). The build list and the content loader go back to empty when the scope ends.
class ScopedBuildList {
public:
    using Filler = std::function<void(engine::Scene)>;

    explicit ScopedBuildList(std::vector<std::string> names, std::map<std::string, Filler> fillers = {})
        : fillers(std::move(fillers)) {
        std::vector<engine::BuildScene> list;
        for (const std::string& name : names)
            list.push_back(engine::BuildScene{name, name});
        engine::SceneManager::SetBuildList(std::move(list));
        engine::SceneManager::SetContentLoader([this](engine::Scene target, const engine::BuildScene& entry) {
            if (auto it = this->fillers.find(entry.name); it != this->fillers.end() && it->second)
                it->second(target);
            return true;
        });
    }
    ~ScopedBuildList() {
        engine::SceneManager::SetContentLoader(nullptr);
        engine::SceneManager::SetBuildList({});
    }
    ScopedBuildList(const ScopedBuildList&) = delete;
    ScopedBuildList& operator=(const ScopedBuildList&) = delete;

    /// Sets the filler of the scene `name`.
    void Fill(const std::string& name, Filler filler) { fillers[name] = std::move(filler); }

private:
    std::map<std::string, Filler> fillers;
};

using test::SetField;
using test::SetReference;

/// An empty in-memory preference store for one test.
inline engine::PreferenceStore& FreshStore() {
    return engine::PreferenceStore::OpenInMemory();
}

/// The text stored under `key`, or "<none>".
inline std::string Stored(const std::string& key) {
    return engine::PreferenceStore::Shared().GetString(key, "<none>");
}

/// One level event as the bus delivered it: its class and, for OnLoad and OnUnLoad, the level scene's name.
struct SeenEvent {
    std::string what;
    std::string scene;
    friend bool operator==(const SeenEvent&, const SeenEvent&) = default;
    /// Prints the event in test failures.
    friend void PrintTo(const SeenEvent& e, std::ostream* os) {
        *os << e.what << (e.scene.empty() ? "" : "(" + e.scene + ")");
    }
};

/// Records the level events published on the bus while it lives, in delivery order.
class LevelEventLog {
public:
    LevelEventLog() {
        Watch<VexLevelEvents::OnLoad>("OnLoad");
        Watch<VexLevelEvents::OnUnLoad>("OnUnLoad");
        Watch<VexLevelEvents::OnStart>("OnStart");
        Watch<VexLevelEvents::OnEnd>("OnEnd");
        Watch<VexLevelEvents::OnFail>("OnFail");
        Watch<VexLevelEvents::OnSuccess>("OnSuccess");
        Watch<VexLevelEvents::OnLoadNext>("OnLoadNext");
        Watch<VexLevelEvents::OnRestart>("OnRestart");
    }
    ~LevelEventLog() { subscriptions.Dispose(); }
    LevelEventLog(const LevelEventLog&) = delete;
    LevelEventLog& operator=(const LevelEventLog&) = delete;

    /// Every event seen, in order.
    const std::vector<SeenEvent>& Events() const { return events; }
    /// How many events of the class named `what` were seen.
    int Count(const std::string& what) const {
        int n = 0;
        for (const SeenEvent& e : events)
            n += e.what == what ? 1 : 0;
        return n;
    }
    /// Forgets what was seen.
    void Clear() { events.clear(); }

private:
    template <class T>
    void Watch(std::string what) {
        subscriptions.Add(KelMessageBus::OnEvent<T>().Subscribe([this, what](const T& ev) {
            std::string scene;
            if constexpr (requires { ev.LevelScene(); }) {
                if (ev.LevelScene() != nullptr)
                    scene = ev.LevelScene()->Name();
            }
            events.push_back(SeenEvent{what, scene});
        }));
    }

    engine::CompositeDisposable subscriptions;
    std::vector<SeenEvent> events;
};

}  // namespace level_test
