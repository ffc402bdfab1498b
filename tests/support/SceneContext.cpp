/*
 * Resets the runtime before and after each test, and in between creates the scene named "Test" in
 * which Make places its objects, at the root or under a parent.
 */
#include "tests/support/SceneContext.h"

namespace test {

SceneContext::SceneContext() {
    engine::SceneRuntime::Reset();
    scene = engine::SceneManager::CreateScene("Test");
}

SceneContext::~SceneContext() {
    engine::SceneRuntime::Reset();
}

engine::GameObject* SceneContext::Make(const std::string& name, engine::GameObject* parent) {
    engine::GameObject* go = engine::GameObject::CreateIn(scene, name);
    if (parent != nullptr)
        go->GetTransform()->SetParent(parent->GetTransform(), false);
    return go;
}

}  // namespace test
