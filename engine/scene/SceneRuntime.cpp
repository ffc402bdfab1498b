/*
 * Runs the life of objects and components: it brings trees to life, calls frame hooks from one
 * list per phase, queues and carries out destruction, and keeps the clock. Activation marks a
 * whole tree active, then gives each component OnCreate and OnEnable, while Start waits for
 * FlushPendingStarts; on the way down OnDisable comes before OnTeardown and the delete. Hooks may
 * destroy or change almost anything, so loops that run them walk snapshots of handles and look
 * entries up again. BeginFrame must come before TakeFixedSteps, which counts up to the time it
 * sets.
 */
#include "engine/scene/SceneRuntime.h"

#include <algorithm>
#include <exception>
#include <string>

#include "engine/core/HandleSnapshot.h"
#include "engine/core/Log.h"
#include "engine/scene/Objects.h"
#include "engine/scene/SceneRuntimeImpl.h"
#include "engine/scene/Systems.h"
#include "engine/scene/Transform.h"

namespace engine {

namespace {
// A pointer and not a static object, because Reset deletes the runtime and puts a new one in its
// place.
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
    // Runs first, while the old runtime and its objects still exist.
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
    // What the host installed is carried over to the new runtime; scenes, clock, queued requests
    // and event listeners start afresh.
    std::vector<BuildScene> buildList = std::move(old.impl->buildList);
    SceneManager::ContentLoader loader = std::move(old.impl->contentLoader);
    delete Instance();
    Instance() = new SceneRuntime();
    Instance()->impl->buildList = std::move(buildList);
    Instance()->impl->contentLoader = std::move(loader);
    Object::NumberLikeAFreshProcess();
}

// Lists an object before its children, depth first: A with children B and D, where B has child C,
// gives A, B, C, D. Callers rely on this order and walk the list backwards to delete children
// before parents.
void CollectSubtree(GameObject* root, std::vector<GameObject*>& out) {
    out.push_back(root);
    Transform* t = root->GetTransform();
    for (int i = 0; i < t->ChildCount(); ++i)
        CollectSubtree(t->GetChild(i)->GetGameObject(), out);
}

// --- clock -------------------------------------------------------------------------------------------------

void SceneRuntime::BeginFrame(double realDelta) {
    // The first frame leaves frameCount at its starting value; counting begins with the second.
    if (clock.firstFrame) {
        clock.firstFrame = false;
        realDelta = clock.fixedDelta;  // the first frame's delta is one fixed step, never 0
    } else {
        ++clock.frameCount;
    }
    // A negative delta counts as no time passed, so the unscaled clocks don't run backwards.
    if (realDelta < 0)
        realDelta = 0;
    clock.realDelta = realDelta;
    clock.unscaledDelta = realDelta;
    // Only game time is capped and scaled. With a maximumDelta of 0.25 and a timeScale of 2, a
    // frame of 1 second moves time on by 0.5 and unscaledTime by 1.
    clock.scaledDelta = std::min(realDelta, clock.maximumDelta) * clock.timeScale;
    clock.time += clock.scaledDelta;
    clock.unscaledTime += realDelta;
    clock.realtime += realDelta;
}

// Only counts the steps that are due; BeginFixedStep is what moves fixedTime on. With fixedTime
// 0.04, fixedDelta 0.02 and time 0.09 the result is 2, and the remaining 0.01 counts towards a
// later frame. fixedDelta must be above 0 for the loop to end.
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
    // The hook may destroy its own component at once before it throws: the report names what is still there.
    const TypeInfo& type = c->Type();
    // The handle resolves to null once the component is gone, so the log call doesn't get a stale
    // pointer. The exception ends here, and the caller goes on with its other components.
    const ObjectHandle h = c->Handle();
    try {
        (c->*hook)();
    } catch (const std::exception& e) {
        Log::Error(std::string("exception in ") + hookName + " of " + type.Name() + ": " + e.what(),
                   Object::Resolve(h));
    } catch (...) {
        Log::Error(std::string("unknown exception in ") + hookName + " of " + type.Name(), Object::Resolve(h));
    }
}

void SceneRuntime::Impl::RunCreation(Component* c) {
    const TypeInfo& type = c->Type();
    const ObjectHandle h = c->Handle();
    // Set before the hook, so an activation that OnCreate itself causes doesn't run it a second
    // time.
    c->created = true;
    try {
        c->OnCreate();
    } catch (const std::exception& e) {
        // Switching the component off makes RunActivation pass over MakeLive, so a component whose
        // creation failed gets no OnEnable, frame hooks or Start.
        if (Object::Resolve(h) != nullptr)
            c->enabled = false;
        Log::Error(std::string("exception in OnCreate of ") + type.Name() + ": " + e.what(), Object::Resolve(h));
    } catch (...) {
        if (Object::Resolve(h) != nullptr)
            c->enabled = false;
        Log::Error(std::string("unknown exception in OnCreate of ") + type.Name(), Object::Resolve(h));
    }
}

// Enters the phase lists and the start queue before OnEnable runs, so a hook that disables or
// destroys the component finds it registered and MakeDead can undo it. startQueued keeps a
// component switched off and on again before its Start from being queued twice.
void SceneRuntime::Impl::MakeLive(Component* c) {
    c->live = true;
    AddToLists(c);
    if (!c->started && !c->startQueued) {
        c->startQueued = true;
        pendingStart.emplace_back(c);
    }
    CallHook(c, &Component::OnEnable, "OnEnable");
}

// The flag and the list slots go before OnDisable, so if the hook destroys its own component,
// DestroyNow finds it no longer live and doesn't disable it again.
void SceneRuntime::Impl::MakeDead(Component* c) {
    c->live = false;
    RemoveFromLists(c);
    CallHook(c, &Component::OnDisable, "OnDisable");
}

void SceneRuntime::Impl::MakeComponentsDead(GameObject& o) {
    // A disable hook may destroy any of the others at once.
    const HandleSnapshot components(o.components);
    for (std::size_t i = 0; i < components.Size(); ++i) {
        if (Component* c = components.Get<Component>(i); c != nullptr && c->live)
            MakeDead(c);
    }
}

// Tells whether what stands above the object lets it be active; its own activeSelf is left to the
// caller. For a root the scene decides, and it must be loaded and not building.
bool SceneRuntime::Impl::ParentActive(const GameObject* go) {
    const Transform* parent = go->GetTransform()->Parent();
    // Nothing comes to life under an object that is being destroyed: it would only be deleted with it.
    if (parent != nullptr)
        return parent->GetGameObject()->activeInHierarchy && !parent->GetGameObject()->destroyRequested;
    // A template root belongs to no running scene, so it stays inactive and its hooks don't run.
    if (go->isTemplate)
        return false;
    SceneData* s = Get().impl->Find(go->scene.Handle());
    return s != nullptr && s->loaded && !s->building;
}

// Sets flags only and calls no hooks. A child that is switched off itself keeps its whole subtree
// out.
void SceneRuntime::Impl::MarkActiveTree(GameObject* go) {
    go->activeInHierarchy = true;
    Transform* t = go->GetTransform();
    for (int i = 0; i < t->ChildCount(); ++i) {
        GameObject* child = t->GetChild(i)->GetGameObject();
        if (child->activeSelf && !child->activeInHierarchy)
            MarkActiveTree(child);
    }
}

// Expects MarkActiveTree to have set the flags: a child without activeInHierarchy is passed over
// with all that is below it.
void SceneRuntime::Impl::RunActivation(GameObject* go) {
    // Hooks may add components or children, deactivate objects or destroy anything, at once too: walk the lists
    // as they were and look every entry up again after each hook. What a hook adds to an active object comes to
    // life inside that call already.
    const ObjectHandle self = go->Handle();
    const HandleSnapshot components(go->components);
    for (std::size_t i = 0; i < components.Size(); ++i) {
        Component* c = components.Get<Component>(i);
        if (c == nullptr || c->destroyRequested)
            continue;
        if (!c->created)
            RunCreation(c);
        // The handle must be resolved before go is read, since go dangles once a hook has
        // destroyed the object.
        if (Object::Resolve(self) == nullptr || !go->activeInHierarchy)
            return;
        c = components.Get<Component>(i);
        // A component may be live already through a nested call. One that isn't enabled is created
        // but gets no OnEnable here.
        if (c != nullptr && c->enabled && !c->live && !c->destroyRequested)
            MakeLive(c);
        if (Object::Resolve(self) == nullptr || !go->activeInHierarchy)
            return;
    }
    // Taken after the components have run, so children that their hooks added are included.
    const HandleSnapshot children(go->GetTransform()->children);
    for (std::size_t i = 0; i < children.Size(); ++i) {
        Transform* child = children.Get<Transform>(i);
        if (child != nullptr && child->GetGameObject()->activeInHierarchy)
            RunActivation(child->GetGameObject());
        if (Object::Resolve(self) == nullptr || !go->activeInHierarchy)
            return;
    }
}

void SceneRuntime::Impl::Deactivate(GameObject* go) {
    go->activeInHierarchy = false;
    ++go->deactivations;
    // A disable hook may destroy anything at once, this object too, or activate it again.
    const ObjectHandle self = go->Handle();
    const HandleSnapshot components(go->components);
    for (std::size_t i = 0; i < components.Size(); ++i) {
        Component* c = components.Get<Component>(i);
        if (c != nullptr && c->live)
            MakeDead(c);
        // If a hook switched the object on again, going on would take down what that newer call
        // has just brought up.
        if (Object::Resolve(self) == nullptr || go->activeInHierarchy)
            return;
    }
    const HandleSnapshot children(go->GetTransform()->children);
    for (std::size_t i = 0; i < children.Size(); ++i) {
        Transform* child = children.Get<Transform>(i);
        // ParentActive is asked again because a hook may have moved the child under an active
        // parent, where it should stay up.
        if (child != nullptr && child->GetGameObject()->activeInHierarchy && !ParentActive(child->GetGameObject()))
            Deactivate(child->GetGameObject());
        if (Object::Resolve(self) == nullptr || go->activeInHierarchy)
            return;
    }
}

// Does nothing for an object that is switched off, already active or held back from above. Marking
// comes first, so even the first hook sees the whole tree as active.
void SceneRuntime::Activate(GameObject* root) {
    if (root->activeSelf && Impl::ParentActive(root) && !root->activeInHierarchy) {
        Impl::MarkActiveTree(root);
        impl->RunActivation(root);
    }
}

// --- lists -------------------------------------------------------------------------------------------------

void SceneRuntime::Impl::AddToLists(Component* c) {
    // Bit p of hookMask enters the component for phase p, so a mask of 5 means lists 0 and 2.
    // phaseSlot holds its index in that list, -1 when it isn't listed, or -2 while it waits in
    // pendingAdds.
    for (int p = 0; p < kHookPhaseCount; ++p) {
        if ((c->hookMask & (1u << p)) == 0 || c->phaseSlot[p] != -1)
            continue;
        PhaseList& list = lists[p];
        // A list must keep its slots while it is walked: compacting it now would shift components
        // under the walk's index, and some would be skipped or called twice.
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
            // Emptied and not erased, so the slots stored in the other components stay right and a
            // walk in progress just steps over the gap.
            list.items[slot] = nullptr;
            list.holes = true;
        }
        c->phaseSlot[p] = -1;
    }
}

// Moves the remaining components down in order and renumbers them: [A, null, B] becomes [A, B],
// and B's slot goes from 2 to 1. The write position can't pass the read position, so nothing
// unread is overwritten. Must not run while the list is walked.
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
    // The try block encloses the inner loop, so a pass without exceptions enters it once. After a
    // throw, i still points at the component that threw, and the step past it lets the outer loop
    // resume with the next.
    std::size_t i = 0;
    while (i < n) {
        try {
            for (; i < n; ++i) {
                if (Component* c = items[i])
                    call(c);
            }
        } catch (...) {
            // The slot is null if the hook took its component off the list before throwing; then
            // nothing is reported.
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
    // Components that become live during the pass wait in pendingAdds, so their first call comes
    // with the next run of this phase.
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
    // The walk is over, so slots may move again. The gaps close first, and the waiting components
    // then take the places after the remaining ones.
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
        // Swapped out because a Start hook may add to pendingStart, which would upset a loop
        // running over it. The outer loop then takes what was added.
        impl->startBatch.swap(impl->pendingStart);
        for (const Ref<Component>& ref : impl->startBatch) {
            Component* c = ref.Get();
            if (c == nullptr)
                continue;
            // Cleared before the tests below, so a component passed over because it isn't live can
            // be queued again by its next MakeLive.
            c->startQueued = false;
            if (c->started || !c->live || c->destroyRequested)
                continue;
            // Set before the call, so Start isn't run again even if it throws or switches its
            // component off and on.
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
    const ObjectHandle self = go->Handle();
    std::vector<GameObject*> subtree;
    CollectSubtree(go, subtree);
    // The whole subtree is marked before the first hook runs, so a hook that asks to destroy some
    // part of it returns early and queues nothing twice.
    for (GameObject* o : subtree) {
        o->destroyRequested = true;
        for (Component* c : o->components)
            c->destroyRequested = true;
    }
    // Disable hooks may destroy parts of the subtree at once.
    const HandleSnapshot objects(subtree);
    for (std::size_t k = 0; k < objects.Size(); ++k) {
        GameObject* o = objects.Get<GameObject>(k);
        if (o == nullptr)
            continue;
        MakeComponentsDead(*o);
    }
    destroyQueue.push_back(self);  // after its disable hooks: what they destroy is flushed first, as always
}

void SceneRuntime::Impl::RequestDestroy(Component* c) {
    if (c->destroyRequested)
        return;
    // Its disable hook may destroy it at once: the handle queued afterwards then finds nothing.
    const ObjectHandle self = c->Handle();
    c->destroyRequested = true;
    if (c->live)
        MakeDead(c);
    destroyQueue.push_back(self);  // after its disable hook: what it destroys is flushed first, as always
}

void SceneRuntime::Impl::TearDownTree(GameObject* root) {
    // Disable hooks and teardown hooks may destroy anything at once (this subtree too), add children or make
    // new objects under it: every entry is looked up again, and what came to life under the subtree meanwhile
    // gets its own pass, so nothing is deleted without its disable and teardown hooks.
    const ObjectHandle rootHandle = root->Handle();
    std::vector<GameObject*> subtree;
    CollectSubtree(root, subtree);
    // Another pass is due while something in the tree is live, or was created and not torn down. A
    // component that didn't get OnCreate is owed no OnTeardown.
    auto needsAnotherPass = [&subtree] {
        for (const GameObject* o : subtree) {
            for (const Component* c : o->components) {
                if (c->live || (c->created && !c->tornDown))
                    return true;
            }
        }
        return false;
    };
    do {
        // The list has parents before children, so the backward walk disables children first and
        // the forward walk tears parents down first.
        const HandleSnapshot objects(subtree);
        // Disable children first, then tear down parents first.
        for (std::size_t k = objects.Size(); k-- > 0;) {
            GameObject* o = objects.Get<GameObject>(k);
            if (o == nullptr)
                continue;
            // Marked on each pass, because objects that hooks added since the last one don't carry
            // the mark yet.
            o->destroyRequested = true;
            for (Component* c : o->components)
                c->destroyRequested = true;
            MakeComponentsDead(*o);
        }
        for (std::size_t k = 0; k < objects.Size(); ++k) {
            GameObject* o = objects.Get<GameObject>(k);
            if (o == nullptr)
                continue;
            const HandleSnapshot components(o->components);
            for (std::size_t i = 0; i < components.Size(); ++i) {
                Component* c = components.Get<Component>(i);
                if (c != nullptr && c->created && !c->tornDown) {
                    // Set before the hook, so a hook that destroys its own component doesn't get a
                    // second OnTeardown through DestroyNow.
                    c->tornDown = true;
                    CallHook(c, &Component::OnTeardown, "OnTeardown");
                }
            }
        }
        if (Object::Resolve(rootHandle) == nullptr)
            return;
        // The old list may hold pointers to deleted objects and lacks new children. The test below
        // reads this same list, so it must be filled again first.
        subtree.clear();
        CollectSubtree(root, subtree);
    } while (needsAnotherPass());
}

void SceneRuntime::Impl::DestroyNow(GameObject* go) {
    ObjectHandle self = go->Handle();
    TearDownTree(go);
    if (Object::Resolve(self) == nullptr)
        return;  // a teardown hook destroyed it already
    Transform* t = go->GetTransform();
    // The tree is taken off its parent or its scene's root list before the delete, so neither
    // keeps a pointer to it. Only the top needs this, as everything below goes with it.
    if (t->Parent() != nullptr) {
        auto& siblings = t->Parent()->children;
        std::erase(siblings, t);
        t->parent = nullptr;
    } else if (SceneData* s = Find(go->scene.Handle())) {
        std::erase(s->roots, go);
    }
    // Collected after the teardown hooks, which may have changed the tree, and deleted from the
    // back so that children go before their parents.
    std::vector<GameObject*> subtree;
    CollectSubtree(go, subtree);
    for (auto it = subtree.rbegin(); it != subtree.rend(); ++it)
        delete *it;
}

// Takes a template tree out without disable or teardown hooks, unlike DestroyNow. It must leave
// the template list and its parent first, or both would still point to it.
void SceneRuntime::Impl::DeleteTemplate(GameObject* templ) {
    std::erase(templates, templ);
    Transform* t = templ->GetTransform();
    if (t->parent != nullptr) {
        std::erase(t->parent->children, t);
        t->parent = nullptr;
    }
    std::vector<GameObject*> subtree;
    CollectSubtree(templ, subtree);
    for (auto it = subtree.rbegin(); it != subtree.rend(); ++it)
        delete *it;
}

void SceneRuntime::Impl::DestroyNow(Component* c) {
    // Its own disable or teardown hook may destroy it (or its object) at once: then that call has finished it.
    const ObjectHandle self = c->Handle();
    c->destroyRequested = true;
    if (c->live)
        MakeDead(c);
    if (Object::Resolve(self) == nullptr)
        return;
    if (c->created && !c->tornDown) {
        c->tornDown = true;
        CallHook(c, &Component::OnTeardown, "OnTeardown");
    }
    if (Object::Resolve(self) == nullptr)
        return;
    GameObject* go = c->gameObject;
    // The object must let go of the component before the delete, or the next walk over its
    // components would read a dead pointer.
    std::erase(go->components, c);
    delete c;
}

void SceneRuntime::FlushDestroyed() {
    if (!impl->delayedDestroys.empty()) {
        // Goes by index because a hook may append entries while the loop runs. After an erase i
        // stays where it is, since the next entry has moved into that place.
        for (std::size_t i = 0; i < impl->delayedDestroys.size();) {
            if (impl->delayedDestroys[i].dueTime <= clock.time) {
                // A target that is already gone resolves to null, and its entry is simply dropped.
                Object* o = Object::Resolve(impl->delayedDestroys[i].target);
                impl->delayedDestroys.erase(impl->delayedDestroys.begin() + static_cast<std::ptrdiff_t>(i));
                // Checked again as a destroy without delay; its disable hooks may queue more delayed ones.
                if (o != nullptr)
                    Destroy(o);
            } else {
                ++i;
            }
        }
    }
    // Teardown hooks may queue more objects; these land in destroyQueue and go in the next round,
    // so the queue is empty on return. Handles queued twice, or destroyed along with a parent,
    // resolve to null and are passed over.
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
// Returns false only to stop the whole walk. An inactive object returns true, which leaves out its
// subtree but lets its siblings go on. Components that aren't enabled are visited too, since only
// the object's state is tested.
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

namespace {

// The objects of the loaded scenes and the templates, each subtree depth first.
std::vector<GameObject*> ObjectsEverywhere(const SceneRuntime::Impl& impl) {
    std::vector<GameObject*> all;
    for (auto& s : impl.scenes) {
        if (!s->loaded)
            continue;
        for (GameObject* root : s->roots)
            CollectSubtree(root, all);
    }
    for (GameObject* t : impl.templates)
        CollectSubtree(t, all);
    return all;
}

}  // namespace

// Inactive objects and templates are visited as well. The list is complete before the first visit,
// so objects made meanwhile are left out, and the visitor must not delete any that are still to
// come.
void SceneRuntime::ForEachObjectEverywhere(const std::function<void(Object*)>& visit) {
    for (GameObject* go : ObjectsEverywhere(*impl)) {
        visit(go);
        for (Component* c : go->Components())
            visit(c);
    }
}

void SceneRuntime::ForEachComponentEverywhere(const std::function<void(Component*)>& visit) {
    for (GameObject* go : ObjectsEverywhere(*impl)) {
        for (Component* c : go->Components())
            visit(c);
    }
}

// While the flag is set, the scene's roots can't activate. Clearing it activates nothing by
// itself; the caller must do that afterwards.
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
    // Gathered first and called afterwards, so that quit hooks which change the objects don't
    // disturb the walk that finds them.
    std::vector<Ref<Component>> quitting;
    ForEachActiveComponent([&](Component* c) {
        quitting.emplace_back(c);
        return true;
    });
    for (const Ref<Component>& ref : quitting) {
        if (Component* c = ref.Get())
            Impl::CallHook(c, &Component::OnQuit, "OnQuit");
    }
    // Teardown hooks may make new objects, even new scenes: everything loaded goes until nothing is left.
    for (bool again = true; again;) {
        // The persistent scene is included here, unlike in a single load. Scenes emptied in an
        // earlier round are no longer loaded, so a later round takes only what hooks have made
        // since.
        std::vector<SceneData*> loaded;
        for (auto& s : impl->scenes) {
            if (s->loaded)
                loaded.push_back(s.get());
        }
        impl->UnloadAll(loaded);
        again = false;
        for (auto& s : impl->scenes)
            again = again || (s->loaded && !s->roots.empty());
    }
    // Comes last, to finish the destroy requests that hooks queued during the unload.
    FlushDestroyed();
}

}  // namespace engine
