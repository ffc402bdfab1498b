#include "engine/scene/SceneRuntime.h"

#include <algorithm>
#include <exception>
#include <string>

#include "engine/core/Log.h"
#include "engine/scene/SceneRuntimeImpl.h"
#include "engine/scene/Systems.h"
#include "engine/scene/Transform.h"

namespace engine {

namespace {
SceneRuntime*& Instance() {
    static SceneRuntime* runtime = nullptr;
    return runtime;
}
}  // namespace

SceneRuntime::SceneRuntime() : impl(std::make_unique<Impl>()) {}
SceneRuntime::~SceneRuntime() = default;

SceneRuntime& SceneRuntime::Get() {
    if (Instance() == nullptr)
        Instance() = new SceneRuntime();
    return *Instance();
}

void SceneRuntime::Reset() {
    Systems::RunReset();
    SceneRuntime& old = Get();
    // Objects go without hooks: a reset is not a quit. Children are deleted by their parents' removal below.
    std::vector<GameObject*> all;
    for (auto& s : old.impl->scenes) {
        for (GameObject* root : s->roots)
            CollectSubtree(root, all);
        s->roots.clear();
    }
    for (auto it = all.rbegin(); it != all.rend(); ++it)
        delete *it;
    std::vector<BuildScene> buildList = std::move(old.impl->buildList);
    SceneManager::ContentLoader loader = std::move(old.impl->contentLoader);
    delete Instance();
    Instance() = new SceneRuntime();
    Instance()->impl->buildList = std::move(buildList);
    Instance()->impl->contentLoader = std::move(loader);
}

void CollectSubtree(GameObject* root, std::vector<GameObject*>& out) {
    out.push_back(root);
    Transform* t = root->GetTransform();
    for (int i = 0; i < t->ChildCount(); ++i)
        CollectSubtree(t->GetChild(i)->GetGameObject(), out);
}

// --- clock -------------------------------------------------------------------------------------------------

void SceneRuntime::BeginFrame(double realDelta) {
    if (clock.firstFrame) {
        clock.firstFrame = false;
        realDelta = clock.fixedDelta;  // the first frame's delta is one fixed step, never 0
    } else {
        ++clock.frameCount;
    }
    if (realDelta < 0)
        realDelta = 0;
    clock.realDelta = realDelta;
    clock.unscaledDelta = realDelta;
    clock.scaledDelta = std::min(realDelta, clock.maximumDelta) * clock.timeScale;
    clock.time += clock.scaledDelta;
    clock.unscaledTime += realDelta;
    clock.realtime += realDelta;
}

int SceneRuntime::TakeFixedSteps() {
    // Tolerance keeps a step that lands exactly on the frame time from being lost to rounding.
    int steps = 0;
    double fixed = clock.fixedTime;
    while (fixed + clock.fixedDelta <= clock.time + 1e-9) {
        fixed += clock.fixedDelta;
        ++steps;
    }
    return steps;
}

void SceneRuntime::BeginFixedStep() {
    clock.fixedTime += clock.fixedDelta;
    clock.inFixedStep = true;
}

void SceneRuntime::EndFixedStep() {
    clock.inFixedStep = false;
}

// --- hooks -------------------------------------------------------------------------------------------------

void SceneRuntime::Impl::CallHook(Component* c, void (Component::*hook)(), const char* hookName) {
    try {
        (c->*hook)();
    } catch (const std::exception& e) {
        Log::Error(std::string("exception in ") + hookName + " of " + c->Type().Name() + ": " + e.what(), c);
    } catch (...) {
        Log::Error(std::string("unknown exception in ") + hookName + " of " + c->Type().Name(), c);
    }
}

void SceneRuntime::Impl::RunCreation(Component* c) {
    c->created = true;
    try {
        c->OnCreate();
    } catch (const std::exception& e) {
        c->enabled = false;
        Log::Error(std::string("exception in OnCreate of ") + c->Type().Name() + ": " + e.what(), c);
    } catch (...) {
        c->enabled = false;
        Log::Error(std::string("unknown exception in OnCreate of ") + c->Type().Name(), c);
    }
}

void SceneRuntime::Impl::MakeLive(Component* c) {
    c->live = true;
    AddToLists(c);
    if (!c->started && !c->startQueued) {
        c->startQueued = true;
        pendingStart.emplace_back(c);
    }
    CallHook(c, &Component::OnEnable, "OnEnable");
}

void SceneRuntime::Impl::MakeDead(Component* c) {
    c->live = false;
    RemoveFromLists(c);
    CallHook(c, &Component::OnDisable, "OnDisable");
}

bool SceneRuntime::Impl::ParentActive(const GameObject* go) {
    const Transform* parent = go->GetTransform()->Parent();
    if (parent != nullptr)
        return parent->GetGameObject()->activeInHierarchy;
    if (go->isTemplate)
        return false;
    SceneData* s = Get().impl->Find(go->scene.Handle());
    return s != nullptr && s->loaded && !s->building;
}

void SceneRuntime::Impl::MarkActiveTree(GameObject* go) {
    go->activeInHierarchy = true;
    Transform* t = go->GetTransform();
    for (int i = 0; i < t->ChildCount(); ++i) {
        GameObject* child = t->GetChild(i)->GetGameObject();
        if (child->activeSelf && !child->activeInHierarchy)
            MarkActiveTree(child);
    }
}

void SceneRuntime::Impl::RunActivation(GameObject* go) {
    // Hooks may add components, deactivate objects or destroy them: re-check everything after each call.
    ObjectHandle self = go->Handle();
    for (std::size_t i = 0; i < go->components.size(); ++i) {
        Component* c = go->components[i];
        if (c->destroyRequested)
            continue;
        if (!c->created)
            RunCreation(c);
        if (Object::Resolve(self) == nullptr || !go->activeInHierarchy)
            return;
        if (c->enabled && !c->live && !c->destroyRequested)
            MakeLive(c);
        if (Object::Resolve(self) == nullptr || !go->activeInHierarchy)
            return;
    }
    Transform* t = go->GetTransform();
    for (int i = 0; i < t->ChildCount(); ++i) {
        GameObject* child = t->GetChild(i)->GetGameObject();
        if (child->activeInHierarchy)
            RunActivation(child);
        if (Object::Resolve(self) == nullptr || !go->activeInHierarchy)
            return;
    }
}

void SceneRuntime::Impl::Deactivate(GameObject* go) {
    go->activeInHierarchy = false;
    ++go->deactivations;
    for (std::size_t i = 0; i < go->components.size(); ++i) {
        Component* c = go->components[i];
        if (c->live)
            MakeDead(c);
    }
    Transform* t = go->GetTransform();
    for (int i = 0; i < t->ChildCount(); ++i) {
        GameObject* child = t->GetChild(i)->GetGameObject();
        if (child->activeInHierarchy)
            Deactivate(child);
    }
}

void SceneRuntime::Activate(GameObject* root) {
    if (root->activeSelf && Impl::ParentActive(root) && !root->activeInHierarchy) {
        Impl::MarkActiveTree(root);
        impl->RunActivation(root);
    }
}

// --- lists -------------------------------------------------------------------------------------------------

void SceneRuntime::Impl::AddToLists(Component* c) {
    for (int p = 0; p < kHookPhaseCount; ++p) {
        if ((c->hookMask & (1u << p)) == 0 || c->phaseSlot[p] != -1)
            continue;
        PhaseList& list = lists[p];
        if (list.walking) {
            c->phaseSlot[p] = -2;  // joins after the pass
            list.pendingAdds.push_back(c);
        } else {
            if (list.holes)
                Compact(list, p);
            c->phaseSlot[p] = static_cast<int>(list.items.size());
            list.items.push_back(c);
        }
    }
}

void SceneRuntime::Impl::RemoveFromLists(Component* c) {
    for (int p = 0; p < kHookPhaseCount; ++p) {
        int slot = c->phaseSlot[p];
        if (slot == -1)
            continue;
        PhaseList& list = lists[p];
        if (slot == -2) {
            std::erase(list.pendingAdds, c);
        } else {
            list.items[slot] = nullptr;
            list.holes = true;
        }
        c->phaseSlot[p] = -1;
    }
}

void SceneRuntime::Impl::Compact(PhaseList& list, int phase) {
    std::size_t out = 0;
    for (Component* c : list.items) {
        if (c == nullptr)
            continue;
        c->phaseSlot[phase] = static_cast<int>(out);
        list.items[out++] = c;
    }
    list.items.resize(out);
    list.holes = false;
}

namespace {

// Walks a list calling one hook directly; an exception is logged and the walk goes on with the next component.
template <class Call>
void Walk(std::vector<Component*>& items, std::size_t n, Call&& call) {
    std::size_t i = 0;
    while (i < n) {
        try {
            for (; i < n; ++i) {
                if (Component* c = items[i])
                    call(c);
            }
        } catch (...) {
            if (Component* c = items[i])
                HookCaller::ReportFrameHookException(*c);
            ++i;
        }
    }
}

}  // namespace

void SceneRuntime::RunHook(HookPhase phase) {
    const int p = static_cast<int>(phase);
    PhaseList& list = impl->lists[p];
    list.walking = true;
    const std::size_t n = list.items.size();
    switch (phase) {
        case HookPhase::PhysicsStep:
            Walk(list.items, n, [](Component* c) { c->PhysicsStep(); });
            break;
        case HookPhase::Update:
            Walk(list.items, n, [](Component* c) { c->Update(); });
            break;
        case HookPhase::LateUpdate:
            Walk(list.items, n, [](Component* c) { c->LateUpdate(); });
            break;
        default:
            Walk(list.items, n, [phase](Component* c) { HookCaller::Hook(*c, phase); });
            break;
    }
    list.walking = false;
    if (list.holes)
        Impl::Compact(list, p);
    if (!list.pendingAdds.empty()) {
        for (Component* c : list.pendingAdds) {
            c->phaseSlot[p] = static_cast<int>(list.items.size());
            list.items.push_back(c);
        }
        list.pendingAdds.clear();
    }
}

void SceneRuntime::FlushPendingStarts() {
    // Starts may make new components; they start in this same flush.
    while (!impl->pendingStart.empty()) {
        impl->startBatch.swap(impl->pendingStart);
        for (const Ref<Component>& ref : impl->startBatch) {
            Component* c = ref.Get();
            if (c == nullptr)
                continue;
            c->startQueued = false;
            if (c->started || !c->live || c->destroyRequested)
                continue;
            c->started = true;
            Impl::CallHook(c, &Component::Start, "Start");
        }
        impl->startBatch.clear();
    }
}

// --- destroy -----------------------------------------------------------------------------------------------

void SceneRuntime::Impl::RequestDestroy(GameObject* go) {
    if (go->destroyRequested)
        return;
    std::vector<GameObject*> subtree;
    CollectSubtree(go, subtree);
    for (GameObject* o : subtree) {
        o->destroyRequested = true;
        for (Component* c : o->components)
            c->destroyRequested = true;
    }
    for (GameObject* o : subtree) {
        for (std::size_t i = 0; i < o->components.size(); ++i) {
            if (o->components[i]->live)
                MakeDead(o->components[i]);
        }
    }
    destroyQueue.push_back(go->Handle());
}

void SceneRuntime::Impl::RequestDestroy(Component* c) {
    if (c->destroyRequested)
        return;
    c->destroyRequested = true;
    if (c->live)
        MakeDead(c);
    destroyQueue.push_back(c->Handle());
}

void SceneRuntime::Impl::TearDownTree(GameObject* root) {
    std::vector<GameObject*> subtree;
    CollectSubtree(root, subtree);
    std::vector<ObjectHandle> handles;
    handles.reserve(subtree.size());
    for (GameObject* o : subtree)
        handles.push_back(o->Handle());
    // Disable children first, then tear down parents first.
    for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) {
        GameObject* o = *it;
        o->destroyRequested = true;
        for (std::size_t i = 0; i < o->components.size(); ++i) {
            Component* c = o->components[i];
            c->destroyRequested = true;
            if (c->live)
                MakeDead(c);
        }
    }
    for (std::size_t k = 0; k < subtree.size(); ++k) {
        if (Object::Resolve(handles[k]) == nullptr)
            continue;
        GameObject* o = subtree[k];
        for (std::size_t i = 0; i < o->components.size(); ++i) {
            Component* c = o->components[i];
            if (c->created && !c->tornDown) {
                c->tornDown = true;
                CallHook(c, &Component::OnTeardown, "OnTeardown");
            }
        }
    }
}

void SceneRuntime::Impl::DestroyNow(GameObject* go) {
    ObjectHandle self = go->Handle();
    TearDownTree(go);
    if (Object::Resolve(self) == nullptr)
        return;  // a teardown hook destroyed it already
    Transform* t = go->GetTransform();
    if (t->Parent() != nullptr) {
        auto& siblings = t->Parent()->children;
        std::erase(siblings, t);
        t->parent = nullptr;
    } else if (SceneData* s = Find(go->scene.Handle())) {
        std::erase(s->roots, go);
    }
    std::vector<GameObject*> subtree;
    CollectSubtree(go, subtree);
    for (auto it = subtree.rbegin(); it != subtree.rend(); ++it)
        delete *it;
}

void SceneRuntime::Impl::DestroyNow(Component* c) {
    if (c->live)
        MakeDead(c);
    if (c->created && !c->tornDown) {
        c->tornDown = true;
        CallHook(c, &Component::OnTeardown, "OnTeardown");
    }
    GameObject* go = c->gameObject;
    std::erase(go->components, c);
    delete c;
}

void SceneRuntime::FlushDestroyed() {
    if (!impl->delayedDestroys.empty()) {
        for (std::size_t i = 0; i < impl->delayedDestroys.size();) {
            if (impl->delayedDestroys[i].dueTime <= clock.time) {
                Object* o = Object::Resolve(impl->delayedDestroys[i].target);
                impl->delayedDestroys.erase(impl->delayedDestroys.begin() + static_cast<std::ptrdiff_t>(i));
                if (auto* go = dynamic_cast<GameObject*>(o))
                    impl->RequestDestroy(go);
                if (auto* c = dynamic_cast<Component*>(o))
                    impl->RequestDestroy(c);
            } else {
                ++i;
            }
        }
    }
    while (!impl->destroyQueue.empty()) {
        impl->destroyBatch.swap(impl->destroyQueue);
        for (ObjectHandle h : impl->destroyBatch) {
            Object* o = Object::Resolve(h);
            if (o == nullptr)
                continue;
            if (auto* go = dynamic_cast<GameObject*>(o)) {
                impl->DestroyNow(go);
            } else if (auto* c = dynamic_cast<Component*>(o)) {
                impl->DestroyNow(c);
            }
        }
        impl->destroyBatch.clear();
    }
}

// --- queries -----------------------------------------------------------------------------------------------

namespace {
bool VisitActive(GameObject* go, const std::function<bool(Component*)>& visit) {
    if (!go->ActiveInHierarchy())
        return true;
    for (Component* c : go->Components()) {
        if (!visit(c))
            return false;
    }
    Transform* t = go->GetTransform();
    for (int i = 0; i < t->ChildCount(); ++i) {
        if (!VisitActive(t->GetChild(i)->GetGameObject(), visit))
            return false;
    }
    return true;
}
}  // namespace

void SceneRuntime::ForEachActiveComponent(const std::function<bool(Component*)>& visit) {
    for (auto& s : impl->scenes) {
        if (!s->loaded)
            continue;
        for (std::size_t i = 0; i < s->roots.size(); ++i) {
            if (!VisitActive(s->roots[i], visit))
                return;
        }
    }
}

void SceneRuntime::ForEachObjectEverywhere(const std::function<void(Object*)>& visit) {
    std::vector<GameObject*> all;
    for (auto& s : impl->scenes) {
        if (!s->loaded)
            continue;
        for (GameObject* root : s->roots)
            CollectSubtree(root, all);
    }
    for (GameObject* t : impl->templates)
        CollectSubtree(t, all);
    for (GameObject* go : all) {
        visit(go);
        for (Component* c : go->Components())
            visit(c);
    }
}

void SceneRuntime::MarkBuilding(Scene scene, bool building) {
    if (SceneData* s = impl->Find(scene.Handle()))
        s->building = building;
}

void SceneRuntime::AddTemplate(GameObject* templ) {
    impl->templates.push_back(templ);
}
void SceneRuntime::RemoveTemplate(GameObject* templ) {
    std::erase(impl->templates, templ);
}

// --- quit --------------------------------------------------------------------------------------------------

void SceneRuntime::Quit() {
    std::vector<SceneData*> loaded;
    for (auto& s : impl->scenes) {
        if (s->loaded)
            loaded.push_back(s.get());
    }
    std::vector<Ref<Component>> quitting;
    ForEachActiveComponent([&](Component* c) {
        quitting.emplace_back(c);
        return true;
    });
    for (const Ref<Component>& ref : quitting) {
        if (Component* c = ref.Get())
            Impl::CallHook(c, &Component::OnQuit, "OnQuit");
    }
    for (SceneData* s : loaded)
        impl->UnloadNow(*s, false);
    FlushDestroyed();
}

}  // namespace engine
