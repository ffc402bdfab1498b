/*
 * Keeps the table of scenes, the build list and the queue of load and unload requests, and answers
 * questions about scenes by handle. The load and unload calls only check their argument and queue
 * a request; ProcessSceneRequests later takes the queue in order, tears old scenes down, fills the
 * new one through the content loader, activates it and raises the notifications. A Scene is just a
 * number that its accessors look up afresh, so it can outlive the data it names. The state lives
 * in the runtime's Impl, shared with the code that activates and destroys objects.
 */
#include "engine/scene/SceneManager.h"

#include <algorithm>

#include "engine/core/HandleSnapshot.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneRuntimeImpl.h"
#include "engine/scene/Systems.h"
#include "engine/scene/Transform.h"

namespace engine {

namespace {

SceneRuntime::Impl& State() {
    return SceneRuntime::Get().Internals();
}

// Takes what follows the last slash of either kind and cuts it at its last dot:
// "a/b.c/Main.v2.scene" gives "Main.v2". Dots in folder names don't count, because the folder is
// removed first.
std::string NameFromPath(std::string_view path) {
    std::size_t slash = path.find_last_of("/\\");
    std::string_view file = slash == std::string_view::npos ? path : path.substr(slash + 1);
    std::size_t dot = file.rfind('.');
    return std::string(dot == std::string_view::npos ? file : file.substr(0, dot));
}

// Compares whole strings, case included, with both name and path; when entries share a name, the
// lowest index wins.
int BuildIndexOf(std::string_view nameOrPath) {
    const auto& list = State().buildList;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i].name == nameOrPath || list[i].path == nameOrPath)
            return static_cast<int>(i);
    }
    return -1;
}

bool ValidBuildIndex(int index) {
    return index >= 0 && index < static_cast<int>(State().buildList.size());
}

}  // namespace

// --- runtime scene data ------------------------------------------------------------------------------------

SceneRuntime::SceneData* SceneRuntime::Impl::Find(int handle) {
    // 0 is the handle of no scene. A scene that was unloaded but not yet forgotten is still found,
    // so callers that need a live one must test loaded too.
    if (handle <= 0)
        return nullptr;
    for (auto& s : scenes) {
        if (s->handle == handle)
            return s.get();
    }
    return nullptr;
}

// The table holds pointers, so the returned reference stays good while more scenes are added; it
// ends when ForgetUnloaded erases the entry.
SceneRuntime::SceneData& SceneRuntime::Impl::NewScene(std::string name, std::string path, int buildIndex) {
    auto data = std::make_unique<SceneData>();
    data->handle = nextHandle++;
    data->name = std::move(name);
    data->path = std::move(path);
    data->buildIndex = buildIndex;
    data->loaded = true;
    scenes.push_back(std::move(data));
    return *scenes.back();
}

// Makes an empty scene when no loaded one is active, so even a plain question such as
// GetActiveScene can add a scene to the table.
SceneRuntime::SceneData& SceneRuntime::Impl::ActiveOrDefault() {
    if (SceneData* s = Find(activeHandle); s != nullptr && s->loaded)
        return *s;
    SceneData& s = NewScene("Untitled", "", -1);
    activeHandle = s.handle;
    return s;
}

// Made on first use and found by handle afterwards. The persistent flag, not the name, is what
// keeps it out of single loads, scene counts and ForgetUnloaded.
SceneRuntime::SceneData& SceneRuntime::Impl::Persistent() {
    if (SceneData* s = Find(persistentHandle))
        return *s;
    SceneData& s = NewScene("DontDestroyOnLoad", "", -1);
    s.persistent = true;
    persistentHandle = s.handle;
    return s;
}

bool SceneRuntime::Impl::DestroyRoots(SceneData& scene) {
    // Hooks may destroy roots at once, keep roots across loads or make new ones here (new objects join the active
    // scene, and this may be it): what came meanwhile goes with the scene too, what left stays where it went.
    bool any = false;
    while (!scene.roots.empty()) {
        const HandleSnapshot roots(scene.roots);
        for (std::size_t i = 0; i < roots.Size(); ++i) {
            GameObject* root = roots.Get<GameObject>(i);
            // Still one of this scene's roots (a root that moved away has left the list).
            if (root != nullptr && root->scene.Handle() == scene.handle && root->GetTransform()->Parent() == nullptr) {
                DestroyNow(root);
                any = true;
            }
        }
    }
    // UnloadAll uses this answer to decide whether another round is needed.
    return any;
}

// The entry stays in the table after this, so listeners can still read the scene's name and path;
// the caller drops it later with ForgetUnloaded. Clearing the active handle raises no active-scene
// notification.
void SceneRuntime::Impl::UnloadNow(SceneData& scene, bool notify) {
    DestroyRoots(scene);
    scene.loaded = false;
    if (activeHandle == scene.handle)
        activeHandle = 0;
    if (notify)
        sceneUnloaded.Invoke(Scene(scene.handle));
}

void SceneRuntime::Impl::UnloadAll(const std::vector<SceneData*>& unloading) {
    // The scenes stay loaded until all of them are empty, so that an object a hook makes while they go joins the
    // active one of them and goes with it, whichever scene's hook made it.
    for (bool again = true; again;) {
        again = false;
        // DestroyRoots stands left of the || so that it runs for each scene; the other way round,
        // one true result would skip the scenes after it. If a hook of the second scene makes an
        // object in the first, the next round removes it.
        for (SceneData* s : unloading)
            again = DestroyRoots(*s) || again;
    }
    for (SceneData* s : unloading) {
        s->loaded = false;
        if (activeHandle == s->handle)
            activeHandle = 0;
    }
}

void SceneRuntime::Impl::ForgetUnloaded() {
    // Erasing ends the scene's data, so this runs between requests and not while one is being
    // carried out. An unloaded scene that still has roots is kept, because its list is how those
    // objects are reached.
    std::erase_if(scenes, [](const std::unique_ptr<SceneData>& s) {
        return !s->loaded && !s->persistent && !s->building && s->roots.empty();
    });
}

void SceneRuntime::Impl::LoadNow(const SceneRequest& request) {
    SceneRuntime& runtime = SceneRuntime::Get();
    const BuildScene& entry = buildList[static_cast<std::size_t>(request.buildIndex)];
    std::vector<SceneData*> old;
    if (request.mode == LoadSceneMode::Single) {
        // Gathered before the new scene is made, so the new one can't be among them. The
        // persistent scene is left out and keeps its objects.
        for (auto& s : scenes) {
            if (s->loaded && !s->persistent)
                old.push_back(s.get());
        }
        UnloadAll(old);
    }
    // Read after the old scenes went, so in a single load this is the empty handle if the active
    // scene was one of them.
    Scene previousActive(activeHandle);
    SceneData& scene = NewScene(entry.name, entry.path, request.buildIndex);
    // While this is set, ParentActive answers false for the scene's roots, so what the loader
    // makes stays inactive until the passes below activate it together.
    scene.building = true;
    // Objects made from here on (by the unloaded notifications, the scene's own creation hooks) belong to the new
    // scene when there is no other active one, never to a stray scene of their own.
    if (request.mode == LoadSceneMode::Single || Find(activeHandle) == nullptr)
        activeHandle = scene.handle;
    // Raised only now that the new scene exists and is active, while the old entries are still in
    // the table for listeners to read.
    for (SceneData* s : old)
        sceneUnloaded.Invoke(Scene(s->handle));
    // With no loader installed the scene counts as filled and starts empty. A failed load is only
    // logged; the scene still goes through all the steps below.
    bool filled = contentLoader ? contentLoader(Scene(scene.handle), entry) : true;
    if (!filled)
        Log::Error("scene \"" + entry.name + "\" could not be loaded completely; it starts with what loaded");
    Systems::RunSceneBuilt(Scene(scene.handle));
    // Cleared before the activation passes, so that objects their hooks make in this scene can
    // come to life at once.
    scene.building = false;
    const HandleSnapshot roots(scene.roots);
    // The whole scene counts as active before the first creation hook runs, so that a creation hook finds the
    // scene's other objects whatever their order in the file (the match managers look for the characters there).
    for (std::size_t i = 0; i < roots.Size(); ++i) {
        if (GameObject* root = roots.Get<GameObject>(i); root != nullptr && root->activeSelf)
            MarkActiveTree(root);
    }
    // Creation hooks may destroy, move or deactivate the roots that come after them.
    for (std::size_t i = 0; i < roots.Size(); ++i) {
        GameObject* root = roots.Get<GameObject>(i);
        if (root != nullptr && root->activeInHierarchy)
            RunActivation(root);
    }
    if (request.mode == LoadSceneMode::Single) {
        // An additive load leaves the level time alone, since the level that was running goes on.
        runtime.clock.levelLoadTime = runtime.clock.time;
        activeSceneChanged.Invoke(previousActive, Scene(scene.handle));
    }
    sceneLoaded.Invoke(Scene(scene.handle), request.mode);
    if (request.operation) {
        // Both are set before the event, so a listener that asks the operation finds it finished.
        request.operation->progress = 1;
        request.operation->done = true;
        request.operation->completed.Invoke(*request.operation);
    }
}

// Carries out the requests that were queued when it was called. With two in the queue and the
// first one's hooks adding a third, due starts at 2, so the third is left for the next call.
void SceneRuntime::ProcessSceneRequests() {
    // One operation at a time, in request order; an operation waiting for permission holds back the rest. Only
    // what was asked for before this call runs now: a load asked for by the hooks a load runs waits for the next
    // frame, like any other.
    for (std::size_t due = impl->requests.size(); due > 0 && !impl->requests.empty(); --due) {
        Impl::SceneRequest& head = impl->requests.front();
        // The request stays at the front of the queue, so the next call tests it again.
        if (head.operation && !head.operation->allowActivation) {
            head.operation->progress = 0.9f;
            return;
        }
        // Moved out before the pop, which ends what head refers to; the hooks of the load may
        // queue more requests meanwhile.
        Impl::SceneRequest request = std::move(head);
        impl->requests.pop_front();
        // A non-zero unload handle marks an unload. The scene may have gone since the request was
        // made, so it is looked up again, and an operation completes either way.
        if (request.unloadHandle != 0) {
            if (SceneData* s = impl->Find(request.unloadHandle); s != nullptr && s->loaded)
                impl->UnloadNow(*s, true);
            if (request.operation) {
                request.operation->progress = 1;
                request.operation->done = true;
                request.operation->completed.Invoke(*request.operation);
            }
            impl->ForgetUnloaded();
            continue;
        }
        impl->LoadNow(request);
        impl->ForgetUnloaded();
    }
}

// Repeats until the queue is empty, so loads asked for by the hooks of a startup load run in this
// same call. The test of the head is needed here as well: ProcessSceneRequests takes nothing while
// the head waits for permission, and the loop would not end.
void SceneRuntime::ProcessStartupSceneRequests() {
    while (!impl->requests.empty()) {
        const Impl::SceneRequest& head = impl->requests.front();
        if (head.operation && !head.operation->allowActivation) {
            head.operation->progress = 0.9f;
            return;
        }
        ProcessSceneRequests();
    }
}

// --- SceneManager ------------------------------------------------------------------------------------------

void SceneManager::LoadScene(int buildIndex, LoadSceneMode mode) {
    if (!ValidBuildIndex(buildIndex)) {
        Log::Error("cannot load scene with build index " + std::to_string(buildIndex) + ": the build list has " +
                   std::to_string(State().buildList.size()) + " scenes");
        return;
    }
    State().requests.push_back({buildIndex, mode, nullptr, 0});
}

void SceneManager::LoadScene(std::string_view name, LoadSceneMode mode) {
    // The text is tried as given first, then as a bare file name, so "levels/Arena.scene" finds an
    // entry named "Arena" whose path is different.
    int index = BuildIndexOf(name);
    if (index < 0)
        index = BuildIndexOf(NameFromPath(name));
    if (index < 0) {
        Log::Error("cannot load scene \"" + std::string(name) + "\": it is not in the build list");
        return;
    }
    LoadScene(index, mode);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex, LoadSceneMode mode) {
    if (!ValidBuildIndex(buildIndex)) {
        Log::Error("cannot load scene with build index " + std::to_string(buildIndex) + ": the build list has " +
                   std::to_string(State().buildList.size()) + " scenes");
        return nullptr;
    }
    // The caller and the queued request share the operation, so it lasts even if the caller lets
    // go of it. Activation switched off before the request's turn holds the queue there.
    auto op = std::make_shared<AsyncOperation>();
    State().requests.push_back({buildIndex, mode, op, 0});
    return op;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name, LoadSceneMode mode) {
    int index = BuildIndexOf(name);
    if (index < 0)
        index = BuildIndexOf(NameFromPath(name));
    if (index < 0) {
        Log::Error("cannot load scene \"" + std::string(name) + "\": it is not in the build list");
        return nullptr;
    }
    return LoadSceneAsync(index, mode);
}

void SceneManager::UnloadSceneAsync(Scene scene) {
    if (!scene.IsValid() || scene.IsPersistent()) {
        Log::Error("cannot unload a scene that is not loaded");
        return;
    }
    // The handle in the last field makes this an unload; the index and mode before it go unread.
    State().requests.push_back({-1, LoadSceneMode::Additive, nullptr, scene.Handle()});
}

Scene SceneManager::CreateScene(std::string name) {
    auto& st = State();
    SceneRuntime::SceneData& s = st.NewScene(std::move(name), "", -1);
    // The new scene becomes active only when no loaded scene is. It isn't marked as building, so
    // objects put into it can activate straight away.
    if (st.Find(st.activeHandle) == nullptr || !st.Find(st.activeHandle)->loaded)
        st.activeHandle = s.handle;
    return Scene(s.handle);
}

Scene SceneManager::GetActiveScene() {
    return Scene(State().ActiveOrDefault().handle);
}

bool SceneManager::SetActiveScene(Scene scene) {
    auto& st = State();
    SceneRuntime::SceneData* s = st.Find(scene.Handle());
    if (s == nullptr || !s->loaded || s->persistent)
        return false;
    // Setting the scene that is already active succeeds without a notification.
    Scene previous(st.activeHandle);
    st.activeHandle = s->handle;
    if (!(previous == scene))
        st.activeSceneChanged.Invoke(previous, scene);
    return true;
}

int SceneManager::SceneCount() {
    int n = 0;
    for (auto& s : State().scenes)
        n += s->loaded && !s->persistent ? 1 : 0;
    return n;
}

// Counts with the same filter as SceneCount, so 0 to SceneCount() - 1 give a scene; other indexes,
// negative ones too, give the empty handle. Positions shift when an earlier scene unloads.
Scene SceneManager::GetSceneAt(int index) {
    int n = 0;
    for (auto& s : State().scenes) {
        if (!s->loaded || s->persistent)
            continue;
        if (n++ == index)
            return Scene(s->handle);
    }
    return Scene();
}

Scene SceneManager::GetSceneByName(std::string_view name) {
    for (auto& s : State().scenes) {
        if (s->loaded && !s->persistent && (s->name == name || s->path == name))
            return Scene(s->handle);
    }
    return Scene();
}

Scene SceneManager::GetSceneByBuildIndex(int buildIndex) {
    for (auto& s : State().scenes) {
        // Scenes made in code carry build index -1, so the last test keeps a search for -1 from
        // finding one of them.
        if (s->loaded && !s->persistent && s->buildIndex == buildIndex && buildIndex >= 0)
            return Scene(s->handle);
    }
    return Scene();
}

int SceneManager::SceneCountInBuildSettings() {
    return static_cast<int>(State().buildList.size());
}

std::string SceneManager::GetScenePathByBuildIndex(int buildIndex) {
    return ValidBuildIndex(buildIndex) ? State().buildList[static_cast<std::size_t>(buildIndex)].path : std::string();
}

int SceneManager::GetBuildIndexByScenePath(std::string_view path) {
    return BuildIndexOf(path);
}

void SceneManager::SetBuildList(std::vector<BuildScene> scenes) {
    // An entry may give only one of the two. A path "levels/Arena.scene" alone gets the name
    // "Arena"; a name "Arena" alone gets the path "Arena".
    for (BuildScene& s : scenes) {
        if (s.path.empty())
            s.path = s.name;
        if (s.name.empty())
            s.name = NameFromPath(s.path);
    }
    State().buildList = std::move(scenes);
}

const std::vector<BuildScene>& SceneManager::BuildList() {
    return State().buildList;
}

void SceneManager::DontDestroyOnLoad(GameObject* object) {
    if (object == nullptr)
        return;
    Transform* t = object->GetTransform();
    // A child moved on its own would name one scene while its parent still belonged to another.
    if (t->Parent() != nullptr) {
        Log::Warning("only root objects can be kept across scene loads", object);
        return;
    }
    auto& st = State();
    SceneRuntime::SceneData& persistent = st.Persistent();
    if (object->scene.Handle() == persistent.handle)
        return;
    // The object must leave its old root list. DestroyRoots runs until that list is empty and
    // passes over roots whose handle names another scene, so a leftover entry would keep it going
    // round forever.
    if (SceneRuntime::SceneData* s = st.Find(object->scene.Handle()))
        std::erase(s->roots, object);
    persistent.roots.push_back(object);
    // Each object carries its own scene handle, so the children's must be changed along with the
    // root's.
    std::vector<GameObject*> subtree;
    CollectSubtree(object, subtree);
    for (GameObject* o : subtree)
        o->scene = Scene(persistent.handle);
}

Event<void(Scene, LoadSceneMode)>& SceneManager::SceneLoaded() {
    return State().sceneLoaded;
}
Event<void(Scene)>& SceneManager::SceneUnloaded() {
    return State().sceneUnloaded;
}
Event<void(Scene, Scene)>& SceneManager::ActiveSceneChanged() {
    return State().activeSceneChanged;
}

void SceneManager::SetContentLoader(ContentLoader loader) {
    State().contentLoader = std::move(loader);
}

// --- Scene handle ------------------------------------------------------------------------------------------

namespace {
// Gives the accessors below something lasting to return by reference when the handle finds no
// scene.
const std::string& Empty() {
    static const std::string empty;
    return empty;
}
}  // namespace

bool Scene::IsValid() const {
    auto* s = State().Find(handle);
    return s != nullptr && s->loaded;
}
// During a load the scene is valid from NewScene on, but counts as loaded only once its building
// flag is cleared.
bool Scene::IsLoaded() const {
    return IsValid() && !State().Find(handle)->building;
}
// The reference points into the scene's entry and ends with it, so copy the name to keep it past
// the unload.
const std::string& Scene::Name() const {
    auto* s = State().Find(handle);
    return s != nullptr ? s->name : Empty();
}
const std::string& Scene::Path() const {
    auto* s = State().Find(handle);
    return s != nullptr ? s->path : Empty();
}
int Scene::BuildIndex() const {
    auto* s = State().Find(handle);
    return s != nullptr ? s->buildIndex : -1;
}
int Scene::RootCount() const {
    auto* s = State().Find(handle);
    return s != nullptr ? static_cast<int>(s->roots.size()) : 0;
}
void Scene::GetRootGameObjects(std::vector<GameObject*>& out) const {
    if (auto* s = State().Find(handle))
        out.insert(out.end(), s->roots.begin(), s->roots.end());
}
bool Scene::IsPersistent() const {
    auto* s = State().Find(handle);
    return s != nullptr && s->persistent;
}

}  // namespace engine
