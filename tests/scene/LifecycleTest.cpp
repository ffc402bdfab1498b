#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/FrameLoop.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Objects.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneRuntime.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"

namespace {

std::vector<std::string>& Journal() {
    static std::vector<std::string> journal;
    return journal;
}

void Note(const std::string& entry) {
    Journal().push_back(entry);
}

/// Writes every lifecycle hook it receives to the journal as "label.Hook".
class LifecycleRecorder : public engine::Component {
    ENGINE_TYPE(LifecycleRecorder, engine::Component)
public:
    std::string label = "?";
    bool persist = false;

protected:
    void OnCreate() override {
        Note(label + ".OnCreate");
        if (persist)
            engine::SceneManager::DontDestroyOnLoad(GetGameObject());
    }
    void OnEnable() override { Note(label + ".OnEnable"); }
    void OnDisable() override { Note(label + ".OnDisable"); }
    void Start() override { Note(label + ".Start"); }
    void PhysicsStep() override { Note(label + ".PhysicsStep"); }
    void Update() override { Note(label + ".Update"); }
    void LateUpdate() override { Note(label + ".LateUpdate"); }
    void OnTeardown() override { Note(label + ".OnTeardown"); }
    void OnQuit() override { Note(label + ".OnQuit"); }
};

/// Acts on given frames: instantiates, adds to an inactive object, destroys, activates, switches scenes.
class LifecycleDirector : public engine::Component {
    ENGINE_TYPE(LifecycleDirector, engine::Component)
public:
    engine::Ref<engine::GameObject> spawnTemplate;

protected:
    void Update() override {
        switch (engine::Time::FrameCount()) {
            case 1: {
                engine::Instantiate(spawnTemplate.Get());
                auto* added = engine::GameObject::Find("Root") != nullptr
                                  ? FindInactive("Inactive")->AddComponent<LifecycleRecorder>()
                                  : nullptr;
                if (added != nullptr)
                    added->label = "added";
                break;
            }
            case 2:
                engine::Destroy(engine::GameObject::Find("Root"));
                break;
            case 3:
                FindInactive("Inactive")->SetActive(true);
                break;
            case 4:
                engine::SceneManager::LoadScene("B");
                break;
            default:
                break;
        }
    }

private:
    static engine::GameObject* FindInactive(const std::string& name) {
        std::vector<engine::GameObject*> roots;
        engine::SceneManager::GetActiveScene().GetRootGameObjects(roots);
        for (engine::GameObject* go : roots) {
            if (go->Name() == name)
                return go;
        }
        return nullptr;
    }
};

engine::GameObject* spawnedTemplate = nullptr;

LifecycleRecorder* AddRecorder(engine::GameObject* go, const std::string& label, bool enabled = true) {
    auto* r = go->AddComponent<LifecycleRecorder>();
    r->label = label;
    r->SetEnabled(enabled);
    return r;
}

bool BuildTestScene(engine::Scene scene, const engine::BuildScene& entry) {
    if (entry.name == "A") {
        auto* director = engine::GameObject::CreateIn(scene, "Director")->AddComponent<LifecycleDirector>();
        director->spawnTemplate = spawnedTemplate;
        AddRecorder(engine::GameObject::CreateIn(scene, "Keeper"), "keeper")->persist = true;
        engine::GameObject* root = engine::GameObject::CreateIn(scene, "Root");
        AddRecorder(root, "root");
        engine::GameObject* child = engine::GameObject::CreateIn(scene, "Child");
        child->GetTransform()->SetParent(root->GetTransform(), false);
        AddRecorder(child, "disabled", false);
        engine::GameObject* inactive = engine::GameObject::CreateIn(scene, "Inactive");
        inactive->SetActive(false);
        AddRecorder(inactive, "inactive");
    } else {
        AddRecorder(engine::GameObject::CreateIn(scene, "BRoot"), "b");
    }
    return true;
}

std::vector<std::string> TakeJournal() {
    std::vector<std::string> out;
    out.swap(Journal());
    return out;
}

}  // namespace

ENGINE_REGISTER(LifecycleRecorder, "tests.scene") {
    Field("label", &LifecycleRecorder::label);
}
ENGINE_REGISTER(LifecycleDirector, "tests.scene") {
    Field("spawnTemplate", &LifecycleDirector::spawnTemplate);
}

TEST(Lifecycle, HooksOfASmallSceneOverSixFramesAndAQuitFollowTheFrameOrder) {
    engine::SceneRuntime::Reset();
    Journal().clear();
    engine::SceneManager::SetBuildList({{"A", "A"}, {"B", "B"}});
    engine::SceneManager::SetContentLoader(&BuildTestScene);
    spawnedTemplate = engine::GameObject::CreateTemplate("Spawned");
    AddRecorder(spawnedTemplate, "spawned");
    engine::SceneRuntime::Get().AddTemplate(spawnedTemplate);
    engine::SceneManager::SceneUnloaded().Add([](engine::Scene s) { Note("unloaded " + s.Name()); });
    engine::SceneManager::ActiveSceneChanged().Add([](engine::Scene, engine::Scene s) { Note("active " + s.Name()); });
    engine::SceneManager::SceneLoaded().Add([](engine::Scene s, engine::LoadSceneMode) { Note("loaded " + s.Name()); });

    ASSERT_TRUE(engine::FrameLoop::LoadFirstScene());
    // Creation runs for the disabled component; nothing runs for the inactive object; no start yet.
    EXPECT_EQ(TakeJournal(), (std::vector<std::string>{"keeper.OnCreate", "keeper.OnEnable", "root.OnCreate",
                                                       "root.OnEnable", "disabled.OnCreate", "active A", "loaded A"}));

    const std::vector<std::vector<std::string>> frames = {
        // Frame 0: starts before the first fixed step (the first frame's delta is one fixed step).
        {"keeper.Start", "root.Start", "keeper.PhysicsStep", "root.PhysicsStep", "keeper.Update", "root.Update",
         "keeper.LateUpdate", "root.LateUpdate"},
        // Frame 1 (no fixed step due): an object instantiated during the frame hooks is created and enabled inside
        // the call, starts before the late hooks and gets its late hook this frame, its first frame hook next frame.
        {"spawned.OnCreate", "spawned.OnEnable", "keeper.Update", "root.Update", "spawned.Start", "keeper.LateUpdate",
         "root.LateUpdate", "spawned.LateUpdate"},
        // Frame 2: a destroy during the frame hooks disables at once; teardown comes at the flush after them.
        {"keeper.PhysicsStep", "root.PhysicsStep", "spawned.PhysicsStep", "root.OnDisable", "keeper.Update",
         "spawned.Update", "root.OnTeardown", "disabled.OnTeardown", "keeper.LateUpdate", "spawned.LateUpdate"},
        // Frame 3: activating the object brings both its components to life, the one added while it was inactive too.
        {"keeper.PhysicsStep", "spawned.PhysicsStep", "inactive.OnCreate", "inactive.OnEnable", "added.OnCreate",
         "added.OnEnable", "keeper.Update", "spawned.Update", "inactive.Start", "added.Start", "keeper.LateUpdate",
         "spawned.LateUpdate", "inactive.LateUpdate", "added.LateUpdate"},
        // Frame 4: the scene load requested here waits for the next frame.
        {"keeper.PhysicsStep", "spawned.PhysicsStep", "inactive.PhysicsStep", "added.PhysicsStep", "keeper.Update",
         "spawned.Update", "inactive.Update", "added.Update", "keeper.LateUpdate", "spawned.LateUpdate",
         "inactive.LateUpdate", "added.LateUpdate"},
        // Frame 5: old objects disable and tear down, then unloaded, new creation, active changed, loaded, start;
        // the kept object gets no hook of the switch.
        {"inactive.OnDisable", "added.OnDisable", "inactive.OnTeardown", "added.OnTeardown", "spawned.OnDisable",
         "spawned.OnTeardown", "unloaded A", "b.OnCreate", "b.OnEnable", "active B", "loaded B", "b.Start",
         "keeper.PhysicsStep", "b.PhysicsStep", "keeper.Update", "b.Update", "keeper.LateUpdate", "b.LateUpdate"},
    };
    for (std::size_t f = 0; f < frames.size(); ++f) {
        engine::FrameLoop::RunFrame(1.0 / 60.0);
        EXPECT_EQ(engine::Time::FrameCount(), static_cast<int>(f));
        EXPECT_EQ(TakeJournal(), frames[f]) << "frame " << f;
    }

    engine::SceneRuntime::Get().Quit();
    EXPECT_EQ(TakeJournal(), (std::vector<std::string>{"keeper.OnQuit", "b.OnQuit", "keeper.OnDisable",
                                                       "keeper.OnTeardown", "b.OnDisable", "b.OnTeardown"}));
    engine::SceneManager::SetContentLoader({});
    engine::DestroyImmediate(spawnedTemplate);
    engine::SceneRuntime::Reset();
}
