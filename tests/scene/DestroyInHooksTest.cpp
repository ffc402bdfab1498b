/*
 * Checks the exact order of lifecycle hooks when a hook destroys, creates or loads something while
 * the engine is in the middle of activating, unloading or destroying objects. Probe components
 * write each hook to a shared journal and can run one prepared action per hook. Run takes a table
 * of cases, gives each a fresh runtime, compares the journal after the call and after each frame,
 * then quits and passes the whole journal to LifecycleFault. The journal, actions, labels and
 * scene contents are static, so they are cleared between cases and tests.
 */
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"
#include "tests/support/SceneContext.h"

namespace {

using Journal = std::vector<std::string>;

Journal& Seen() {
    static Journal journal;
    return journal;
}

// Swapping hands over the journal and leaves it empty, so each call returns just the entries
// written since the one before.
Journal Take() {
    Journal out;
    out.swap(Seen());
    return out;
}

/// What a probe does the first time one of its hooks runs, keyed "label.Hook".
std::map<std::string, std::function<void(engine::Component&)>>& Actions() {
    static std::map<std::string, std::function<void(engine::Component&)>> actions;
    return actions;
}

/// Labels handed to the next probes made by AddComponent (their creation hook runs before it returns).
std::deque<std::string>& UpcomingLabels() {
    static std::deque<std::string> labels;
    return labels;
}

/// Writes its lifecycle hooks, frame hooks and messages to the journal as "label.Hook" and runs the action set for a
/// hook.
class Probe : public engine::Component {
    ENGINE_TYPE(Probe, engine::Component)
public:
    Probe() {
        // The label is taken in the constructor because the creation hook already needs it for its
        // key. With an empty queue, as when a template is copied, it stays "?" until something
        // else sets it.
        if (!UpcomingLabels().empty()) {
            label = UpcomingLabels().front();
            UpcomingLabels().pop_front();
        }
    }
    std::string label = "?";

protected:
    void OnCreate() override { Hit("OnCreate"); }
    void OnEnable() override { Hit("OnEnable"); }
    void OnDisable() override { Hit("OnDisable"); }
    void Start() override { Hit("Start"); }
    void Update() override { Hit("Update"); }
    void OnTeardown() override { Hit("OnTeardown"); }
    void OnQuit() override { Hit("OnQuit"); }
    bool ReceiveMessage(std::string_view /*method*/, const engine::MessageArg& /*arg*/) override {
        // The journal key does not depend on the method name: SendMessage("Ping") on probe b is
        // written as "b.Message".
        Hit("Message");
        return true;
    }

private:
    // Writes the entry first and acts second, so whatever the action sets off is journalled after
    // the hook that caused it. With an action on "a.OnDisable" that destroys b, the journal reads
    // "a.OnDisable", "b.OnDisable", "b.OnTeardown".
    void Hit(const char* hook) {
        const std::string key = label + "." + hook;
        Seen().push_back(key);
        auto it = Actions().find(key);
        if (it == Actions().end())
            return;
        // The action is moved out and its entry erased before it runs. It therefore runs once even
        // if the same hook comes again, and hooks nested inside it can change the map without
        // pulling the running function away.
        auto action = std::move(it->second);
        Actions().erase(it);
        action(*this);  // may destroy this probe: nothing of it is touched afterwards
    }
};

/// Builds the scenes of the build list from code.
std::map<std::string, std::function<void(engine::Scene)>>& SceneContent() {
    // Keyed by the build entry's name, which the loader installed in SetUp looks up.
    static std::map<std::string, std::function<void(engine::Scene)>> content;
    return content;
}

void AddProbes(engine::GameObject* go, const std::vector<std::string>& labels) {
    for (const std::string& label : labels) {
        // One label is queued right before each component, so the constructor takes the label
        // meant for it.
        UpcomingLabels().push_back(label);
        go->AddComponent<Probe>();
    }
}

engine::GameObject* MakeWithProbes(engine::Scene scene, const std::string& name, const std::vector<std::string>& labels,
                                   engine::GameObject* parent = nullptr) {
    engine::GameObject* go = engine::GameObject::CreateIn(scene, name);
    if (parent != nullptr)
        go->GetTransform()->SetParent(parent->GetTransform(), false);
    AddProbes(go, labels);
    return go;
}

/// An object that has not come to life yet: its probes run nothing until it is activated.
engine::GameObject* MakeInactive(engine::Scene scene, const std::string& name, const std::vector<std::string>& labels) {
    engine::GameObject* go = engine::GameObject::CreateIn(scene, name);
    // Must come before AddProbes: on an active object AddComponent would run the creation and
    // enable hooks at once.
    go->SetActive(false);
    AddProbes(go, labels);
    return go;
}

// Finds the first probe with the label on this one object, children not included; the cast passes
// over the transform. Returns null if there is none.
engine::Component* ProbeOf(engine::GameObject* go, const std::string& label) {
    for (engine::Component* c : go->Components()) {
        if (auto* p = dynamic_cast<Probe*>(c); p != nullptr && p->label == label)
            return p;
    }
    return nullptr;
}

// Searches the root objects of each loaded scene and returns the first with the name, or null.
// Children are not found, so a case must name a root, and a null result serves as proof that a
// root is gone.
engine::GameObject* Root(const std::string& name) {
    for (int i = 0; i < engine::SceneManager::SceneCount(); ++i) {
        std::vector<engine::GameObject*> roots;
        engine::SceneManager::GetSceneAt(i).GetRootGameObjects(roots);
        for (engine::GameObject* go : roots) {
            if (go->Name() == name)
                return go;
        }
    }
    return nullptr;
}

/// Makes a root object with one probe in the active scene, as a hook would.
void MakeRootWithProbe(const std::string& name, const std::string& label) {
    UpcomingLabels().push_back(label);
    engine::GameObject::Create(name)->AddComponent<Probe>();
}

/// Checks every probe's journal entries against the lifecycle: one creation first, enable and disable in turn
/// after it, start and frame hooks only while enabled, one teardown and nothing after it (the journal runs to
/// the quit, so every probe that was created must have been torn down). Returns what broke, or "".
std::string LifecycleFault(const Journal& journal) {
    struct State {
        bool created = false, enabled = false, started = false, tornDown = false;
    };
    // State is kept per label, so within one case the probes that write to the journal need labels
    // of their own; two live probes called "a" would be reported as created twice.
    std::map<std::string, State> states;
    for (const std::string& entry : journal) {
        const std::size_t dot = entry.find('.');
        // Entries without a dot, such as "B done", are notes written by a test and not hooks.
        if (dot == std::string::npos)
            continue;
        State& s = states[entry.substr(0, dot)];
        const std::string hook = entry.substr(dot + 1);
        // Tested before the hook's kind, so a second teardown is caught here as well.
        if (s.tornDown)
            return entry + " after its teardown";
        if (hook == "OnCreate") {
            if (s.created)
                return entry + " twice";
            s.created = true;
        } else if (!s.created) {
            return entry + " before its creation";
        } else if (hook == "OnEnable" || hook == "OnDisable") {
            // Equal means the hook repeats the present state. OnEnable while enabled compares true
            // with true, and OnDisable while disabled compares false with false; both are out of
            // turn.
            if (s.enabled == (hook == "OnEnable"))
                return entry + " out of turn";
            s.enabled = hook == "OnEnable";
        } else if (hook == "Start" || hook == "Update") {
            if (!s.enabled || (hook == "Start" && s.started))
                return entry + " while not enabled or started twice";
            // Update sets the flag too, so a Start that comes after an Update is reported.
            s.started = true;
        } else if (hook == "OnTeardown") {
            // A probe has to be disabled before its teardown. Hooks not named in this chain,
            // Message and OnQuit, need only fall between creation and teardown.
            if (s.enabled)
                return entry + " while still enabled";
            s.tornDown = true;
        }
    }
    // Only labels that wrote something are looked at. A probe destroyed before it came to life has
    // no entry and owes no teardown.
    for (const auto& [label, s] : states) {
        if (!s.tornDown)
            return label + " was never torn down";
    }
    return "";
}

/// One situation: what is there before, what the test does, and the journal right after that and after each
/// following frame.
struct Case {
    const char* what;
    std::function<void(test::SceneContext&)> setup;
    std::function<void()> act;
    // Entry 0 is compared right after act and entry n after the nth frame, so the length of the
    // list also sets how many frames are run. An empty journal means that nothing may happen in
    // that frame.
    std::vector<Journal> expected;
    // Optional; runs after the last expected frame and before the quit, while the scenes are still
    // loaded.
    std::function<void()> check = {};
};

class DestroyInHooks : public ::testing::Test {
protected:
    void SetUp() override {
        Take();
        Actions().clear();
        UpcomingLabels().clear();
        SceneContent().clear();
        engine::SceneManager::SetBuildList({{"A", "A"}, {"B", "B"}});
        engine::SceneManager::SetContentLoader([](engine::Scene scene, const engine::BuildScene& entry) {
            // An entry without content still loads, as an empty scene.
            if (auto it = SceneContent().find(entry.name); it != SceneContent().end())
                it->second(scene);
            return true;
        });
    }
    void TearDown() override {
        engine::SceneManager::SetContentLoader({});
        SceneContent().clear();
        // Actions that never ran may hold references to a test's local variables, so they are
        // dropped before the next test.
        Actions().clear();
    }

    /// Runs each case in a fresh runtime, then quits it, and checks the journals and the lifecycle's rules.
    static void Run(const std::vector<Case>& cases) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            test::SceneContext ctx;
            // Clears after the context is built, so that neither its setup nor the end of the
            // previous case shows up in this one.
            Take();
            Actions().clear();
            SceneContent().clear();
            c.setup(ctx);
            // What the setup wrote is not compared with anything, but it is kept: LifecycleFault
            // needs to see the creation of probes that were made here.
            Journal all = Take();
            c.act();
            for (std::size_t frame = 0; frame < c.expected.size(); ++frame) {
                // The first round steps no frame, which separates what the call does itself from
                // what it leaves to the next frame.
                if (frame > 0)
                    ctx.Step();
                Journal seen = Take();
                EXPECT_EQ(seen, c.expected[frame]) << (frame == 0 ? "right after the call" : "after a frame");
                all.insert(all.end(), seen.begin(), seen.end());
            }
            if (c.check)
                c.check();
            // Quitting tears down the probes that are left, and their entries are needed for the
            // rule that each created probe ends with a teardown.
            engine::SceneRuntime::Get().Quit();
            Journal quit = Take();
            all.insert(all.end(), quit.begin(), quit.end());
            EXPECT_EQ(LifecycleFault(all), "");
        }
    }
};

void Set(const std::string& key, std::function<void(engine::Component&)> action) {
    // Replaces an action already set for the key. Keys have the form "label.Hook", as Hit builds
    // them.
    Actions()[key] = std::move(action);
}

void DestroySelfAtOnce(engine::Component& self) {
    engine::DestroyImmediate(&self);
}

void DestroyOwnObjectAtOnce(engine::Component& self) {
    engine::DestroyImmediate(self.GetGameObject());
}

std::function<void(engine::Component&)> DestroyRootAtOnce(const std::string& name) {
    // Keeps the name and looks the object up when the hook runs, because at the time of Set the
    // scene holding it may not be loaded yet.
    return [name](engine::Component&) { engine::DestroyImmediate(Root(name)); };
}

std::function<void(engine::Component&)> DestroyProbeAtOnce(const std::string& label) {
    // Looks on the object of the probe whose hook is running, so the two probes have to share an
    // object.
    return [label](engine::Component& self) { engine::DestroyImmediate(ProbeOf(self.GetGameObject(), label)); };
}

// A scene file's objects: A holds R1 (a), R2 (b), R3 (c); B holds one object with probe z.
void FillA(engine::Scene scene) {
    // The order matters: roots come to life and go in the order they were made, which gives a, b,
    // c in the journals and makes R2 a later root than R1.
    MakeWithProbes(scene, "R1", {"a"});
    MakeWithProbes(scene, "R2", {"b"});
    MakeWithProbes(scene, "R3", {"c"});
}
void FillB(engine::Scene scene) {
    MakeWithProbes(scene, "Z", {"z"});
}

// The load takes effect in the frame stepped here. Afterwards a, b and c have had their Start and
// first Update, so the cases built on this see neither again.
void LoadAFirst(test::SceneContext& ctx) {
    SceneContent()["A"] = &FillA;
    SceneContent()["B"] = &FillB;
    engine::SceneManager::LoadScene("A");
    ctx.Step();
}

}  // namespace

ENGINE_REGISTER(Probe, "tests.scene") {
    Field("label", &Probe::label);
}

TEST_F(DestroyInHooks, DestroyingAtOnceFromAHookWhileObjectsComeToLifeOrGoLeavesEveryOtherHookInPlace) {
    // Declared outside the table because one lambda makes the template and another copies and
    // destroys it.
    engine::GameObject* templ = nullptr;
    Run({
        {"a component destroys itself in its creation hook while its object activates",
         [](test::SceneContext& ctx) {
             MakeInactive(ctx.scene, "O", {"a", "b"});
             // a goes while its object is still activating. It was never enabled, so it has no
             // disable entry, and b must still get its creation and enable hooks.
             Set("a.OnCreate", &DestroySelfAtOnce);
         },
         [] { Root("O")->SetActive(true); },
         {{"a.OnCreate", "a.OnTeardown", "b.OnCreate", "b.OnEnable"}, {"b.Start", "b.Update"}}},
        {"a component of an instantiated copy destroys itself in its creation hook",
         [&](test::SceneContext&) {
             templ = engine::GameObject::CreateTemplate("T");
             // Probes on a template run no hooks. If they did, the copy's "a.OnCreate" would be
             // the second for that label and LifecycleFault would report it.
             AddProbes(templ, {"a", "b"});
             Set("a.OnCreate", &DestroySelfAtOnce);
         },
         [&] {
             engine::GameObject* copy = engine::Instantiate(templ);
             ASSERT_NE(copy, nullptr);
             EXPECT_EQ(copy->Components().size(), 2u);  // its transform and b
             engine::DestroyImmediate(templ);
         },
         {{"a.OnCreate", "a.OnTeardown", "b.OnCreate", "b.OnEnable"}, {"b.Start", "b.Update"}}},
        {"a component of an instantiated copy destroys its object in its creation hook",
         [&](test::SceneContext&) {
             templ = engine::GameObject::CreateTemplate("T");
             AddProbes(templ, {"a", "b"});
             // Destroying the whole copy from a's creation hook also stops b from coming to life,
             // so b leaves no entry at all.
             Set("a.OnCreate", &DestroyOwnObjectAtOnce);
         },
         [&] {
             EXPECT_EQ(engine::Instantiate(templ), nullptr) << "the copy is gone when the call returns";
             engine::DestroyImmediate(templ);
         },
         {{"a.OnCreate", "a.OnTeardown"}, {}}},
        {"an added component destroys itself in its creation hook",
         [](test::SceneContext& ctx) {
             MakeWithProbes(ctx.scene, "O", {"b"});
             Set("a.OnCreate", &DestroySelfAtOnce);
         },
         [] {
             UpcomingLabels().push_back("a");
             // The new component is gone before AddComponent returns, so the caller gets null. b
             // was made in the setup without a frame, which is why its Start is still due.
             EXPECT_EQ(Root("O")->AddComponent<Probe>(), nullptr);
         },
         {{"a.OnCreate", "a.OnTeardown"}, {"b.Start", "b.Update"}}},
        {"an added component destroys itself in its enable hook",
         [](test::SceneContext& ctx) {
             MakeWithProbes(ctx.scene, "O", {});
             // Inside its own enable hook the probe already counts as enabled, so the destroy has
             // to run the disable hook before the teardown.
             Set("a.OnEnable", &DestroySelfAtOnce);
         },
         [] {
             UpcomingLabels().push_back("a");
             EXPECT_EQ(Root("O")->AddComponent<Probe>(), nullptr);
         },
         {{"a.OnCreate", "a.OnEnable", "a.OnDisable", "a.OnTeardown"}, {}}},
        {"a root of a loading scene destroys a later root in its creation hook",
         [](test::SceneContext&) {
             SceneContent()["A"] = &FillA;
             // R2 goes before its turn to come to life, so b writes nothing, and c after it must
             // not be skipped.
             Set("a.OnCreate", DestroyRootAtOnce("R2"));
         },
         [] { engine::SceneManager::LoadScene("A"); },
         {{}, {"a.OnCreate", "a.OnEnable", "c.OnCreate", "c.OnEnable", "a.Start", "c.Start", "a.Update", "c.Update"}}},
        {"a root of an unloading scene destroys a later root in its disable hook",
         [](test::SceneContext& ctx) {
             LoadAFirst(ctx);
             // b is disabled and torn down inside a's disable hook, so its two entries fall
             // between a's disable and teardown, and the unload must not visit it again.
             Set("a.OnDisable", DestroyRootAtOnce("R2"));
         },
         [] { engine::SceneManager::LoadScene("B"); },
         {{},
          {"a.OnDisable", "b.OnDisable", "b.OnTeardown", "a.OnTeardown", "c.OnDisable", "c.OnTeardown", "z.OnCreate",
           "z.OnEnable", "z.Start", "z.Update"}}},
        {"a root of an unloading scene destroys a later root in its teardown hook",
         [](test::SceneContext& ctx) {
             LoadAFirst(ctx);
             // b would be next in any case, so the journal reads like an undisturbed unload. The
             // check is that R2 goes once and that c still follows.
             Set("a.OnTeardown", DestroyRootAtOnce("R2"));
         },
         [] { engine::SceneManager::LoadScene("B"); },
         {{},
          {"a.OnDisable", "a.OnTeardown", "b.OnDisable", "b.OnTeardown", "c.OnDisable", "c.OnTeardown", "z.OnCreate",
           "z.OnEnable", "z.Start", "z.Update"}}},
        {"a component destroys its object in its disable hook while the object deactivates",
         [](test::SceneContext& ctx) {
             engine::GameObject* o = MakeWithProbes(ctx.scene, "O", {"a", "b"});
             MakeWithProbes(ctx.scene, "C", {"c"}, o);
             ctx.Step();
             // The inner destroy finds a already disabled. It disables the child's c, then b, and
             // only then tears down a, b and c, with no hook repeated when the outer deactivation
             // carries on.
             Set("a.OnDisable", &DestroyOwnObjectAtOnce);
         },
         [] { Root("O")->SetActive(false); },
         {{"a.OnDisable", "c.OnDisable", "b.OnDisable", "a.OnTeardown", "b.OnTeardown", "c.OnTeardown"}, {}}},
        {"a component destroys an earlier one in its disable hook while the object deactivates",
         [](test::SceneContext& ctx) {
             MakeWithProbes(ctx.scene, "O", {"a", "b", "c"});
             ctx.Step();
             // a has had its disable hook, so only its teardown follows. c must still be disabled
             // although the component list became shorter during the walk.
             Set("b.OnDisable", DestroyProbeAtOnce("a"));
         },
         [] { Root("O")->SetActive(false); },
         {{"a.OnDisable", "b.OnDisable", "a.OnTeardown", "c.OnDisable"}, {}}},
        {"a component destroys an earlier one in its teardown hook while the object goes",
         [](test::SceneContext& ctx) {
             MakeWithProbes(ctx.scene, "O", {"a", "b", "c"});
             ctx.Step();
             // Destroy without a delay disables in the call and tears down in the next frame. a's
             // teardown has already run when this action comes, so it must not bring a second one.
             Set("b.OnTeardown", DestroyProbeAtOnce("a"));
         },
         [] { engine::Destroy(Root("O")); },
         {{"a.OnDisable", "b.OnDisable", "c.OnDisable"}, {"a.OnTeardown", "b.OnTeardown", "c.OnTeardown"}}},
        {"a component destroys itself in the disable hook a destroy with delay 0 runs",
         [](test::SceneContext& ctx) {
             MakeWithProbes(ctx.scene, "O", {"a", "b"});
             ctx.Step();
             // Destroy runs the disable hook at once, and the action inside it moves the teardown
             // from the next frame into the same call. That frame then holds nothing but b's
             // Update.
             Set("a.OnDisable", &DestroySelfAtOnce);
         },
         [] { engine::Destroy(ProbeOf(Root("O"), "a")); },
         {{"a.OnDisable", "a.OnTeardown"}, {"b.Update"}}},
        {"a message handler destroys an earlier component",
         [](test::SceneContext& ctx) {
             MakeWithProbes(ctx.scene, "O", {"a", "b", "c"});
             ctx.Step();
             // Taking away a component before the one being handled must neither skip c nor send
             // it the message twice.
             Set("b.Message", DestroyProbeAtOnce("a"));
         },
         [] { Root("O")->SendMessage("Ping"); },
         {{"a.Message", "b.Message", "a.OnDisable", "a.OnTeardown", "c.Message"}, {"b.Update", "c.Update"}}},
        {"a disable hook of a child destroys its parent while the parent is destroyed",
         [](test::SceneContext& ctx) {
             engine::GameObject* o = MakeWithProbes(ctx.scene, "O", {"a"});
             MakeWithProbes(ctx.scene, "C", {"c"}, o);
             ctx.Step();
             // The child's hook asks again for the destroy that is already under way. The inner
             // call may finish the work, but each hook still appears once.
             Set("c.OnDisable", DestroyRootAtOnce("O"));
         },
         [] { engine::DestroyImmediate(Root("O")); },
         {{"c.OnDisable", "a.OnDisable", "a.OnTeardown", "c.OnTeardown"}, {}}},
    });
}

TEST_F(DestroyInHooks, AnObjectMadeWhileAScenesObjectsGoBelongsToTheActiveSceneAndIsNeverLeftBehind) {
    Run({
        {"made by a disable hook while the active scene unloads: it goes with that scene",
         [](test::SceneContext& ctx) {
             LoadAFirst(ctx);
             // n comes to life in the middle of the unload, joins the scene as its last root and
             // goes after c. It never starts, since it is gone before the frame gets that far.
             Set("a.OnDisable", [](engine::Component&) { MakeRootWithProbe("N", "n"); });
         },
         [] { engine::SceneManager::LoadScene("B"); },
         {{},
          {"a.OnDisable", "n.OnCreate", "n.OnEnable", "a.OnTeardown", "b.OnDisable", "b.OnTeardown", "c.OnDisable",
           "c.OnTeardown", "n.OnDisable", "n.OnTeardown", "z.OnCreate", "z.OnEnable", "z.Start", "z.Update"},
          {"z.Update"}},
         [] { EXPECT_EQ(Root("N"), nullptr); }},
        {"made by a teardown hook while the active scene unloads: it goes with that scene",
         [](test::SceneContext& ctx) {
             LoadAFirst(ctx);
             // c belongs to the last root, so when n appears no other root is left to unload. The
             // unload has to notice the new one before it ends, or N would outlive its scene.
             Set("c.OnTeardown", [](engine::Component&) { MakeRootWithProbe("N", "n"); });
         },
         [] { engine::SceneManager::LoadScene("B"); },
         {{},
          {"a.OnDisable", "a.OnTeardown", "b.OnDisable", "b.OnTeardown", "c.OnDisable", "c.OnTeardown", "n.OnCreate",
           "n.OnEnable", "n.OnDisable", "n.OnTeardown", "z.OnCreate", "z.OnEnable", "z.Start", "z.Update"},
          {"z.Update"}},
         [] { EXPECT_EQ(engine::SceneManager::SceneCount(), 1); }},
        {"made by a teardown hook while another scene unloads: it stays in the active scene",
         [](test::SceneContext& ctx) {
             SceneContent()["A"] = &FillA;
             // Loading additively leaves the context's own scene, "Test", active. N is therefore
             // made there, survives the unload of A and has its Start and Update in the same
             // frame.
             engine::SceneManager::LoadScene("A", engine::LoadSceneMode::Additive);
             ctx.Step();
             Set("a.OnTeardown", [](engine::Component&) { MakeRootWithProbe("N", "n"); });
         },
         [] { engine::SceneManager::UnloadSceneAsync(engine::SceneManager::GetSceneByName("A")); },
         {{},
          {"a.OnDisable", "a.OnTeardown", "n.OnCreate", "n.OnEnable", "b.OnDisable", "b.OnTeardown", "c.OnDisable",
           "c.OnTeardown", "n.Start", "n.Update"},
          {"n.Update"}},
         [] {
             ASSERT_NE(Root("N"), nullptr);
             EXPECT_EQ(Root("N")->GetScene().Name(), "Test");
         }},
    });
}

TEST_F(DestroyInHooks, ALoadAskedForByAFreshScenesCreationHookWaitsForTheNextFrameAndItsObjectsStayInThatScene) {
    // Outlives the hook that fills it, because c's Update reads it later in that frame.
    std::shared_ptr<engine::AsyncOperation> op;
    Run({
        {"a load from a creation hook of a scene loaded in a frame",
         [](test::SceneContext&) {
             SceneContent()["A"] = &FillA;
             SceneContent()["B"] = &FillB;
             // The request comes while A is being loaded. A still finishes coming to life and gets
             // a full frame with Start and Update; the change to B follows in the next frame.
             Set("a.OnCreate", [](engine::Component&) { engine::SceneManager::LoadScene("B"); });
         },
         [] { engine::SceneManager::LoadScene("A"); },
         {{},
          {"a.OnCreate", "a.OnEnable", "b.OnCreate", "b.OnEnable", "c.OnCreate", "c.OnEnable", "a.Start", "b.Start",
           "c.Start", "a.Update", "b.Update", "c.Update"},
          {"a.OnDisable", "a.OnTeardown", "b.OnDisable", "b.OnTeardown", "c.OnDisable", "c.OnTeardown", "z.OnCreate",
           "z.OnEnable", "z.Start", "z.Update"}}},
        {"an asynchronous load from a creation hook of a scene loaded in a frame",
         [&](test::SceneContext&) {
             SceneContent()["A"] = &FillA;
             SceneContent()["B"] = &FillB;
             // Set on the last root, so the request comes at the very end of A's loading. The note
             // "B done" places the completed event after z is enabled and before it starts.
             Set("c.OnCreate", [&](engine::Component&) {
                 op = engine::SceneManager::LoadSceneAsync("B");
                 op->completed.Add([](engine::AsyncOperation&) { Seen().push_back("B done"); });
             });
             // Reads the operation later in the frame that asked for it; "B reads done" would show
             // that the load had not waited.
             Set("c.Update",
                 [&](engine::Component&) { Seen().push_back(op->IsDone() ? "B reads done" : "B not done"); });
         },
         [] { engine::SceneManager::LoadScene("A"); },
         {{},
          {"a.OnCreate", "a.OnEnable", "b.OnCreate", "b.OnEnable", "c.OnCreate", "c.OnEnable", "a.Start", "b.Start",
           "c.Start", "a.Update", "b.Update", "c.Update", "B not done"},
          {"a.OnDisable", "a.OnTeardown", "b.OnDisable", "b.OnTeardown", "c.OnDisable", "c.OnTeardown", "z.OnCreate",
           "z.OnEnable", "B done", "z.Start", "z.Update"}}},
        {"objects made by creation hooks of a freshly loaded scene",
         [](test::SceneContext&) {
             SceneContent()["A"] = &FillA;
             // n is created and enabled inside b's creation hook, before b itself is enabled.
             // Start and Update follow the order of enabling, so n comes before b in both.
             Set("b.OnCreate", [](engine::Component&) { MakeRootWithProbe("N", "n"); });
             // Plain has no probe and leaves no journal entry; only the check below can tell which
             // scene it landed in.
             Set("b.OnEnable", [](engine::Component&) { engine::GameObject::Create("Plain"); });
         },
         [] { engine::SceneManager::LoadScene("A"); },
         {{},
          {"a.OnCreate", "a.OnEnable", "b.OnCreate", "n.OnCreate", "n.OnEnable", "b.OnEnable", "c.OnCreate",
           "c.OnEnable", "a.Start", "n.Start", "b.Start", "c.Start", "a.Update", "n.Update", "b.Update", "c.Update"}},
         [] {
             EXPECT_EQ(engine::SceneManager::SceneCount(), 1);
             ASSERT_NE(Root("N"), nullptr);
             EXPECT_EQ(Root("N")->GetScene().Name(), "A");
             ASSERT_NE(Root("Plain"), nullptr);
             EXPECT_EQ(Root("Plain")->GetScene().Name(), "A");
         }},
        {"a load from a creation hook of the very first scene completes before the first frame",
         [](test::SceneContext&) {
             SceneContent()["A"] = &FillA;
             SceneContent()["B"] = &FillB;
             // Both loads finish inside LoadFirstScene. a, b and c are created and torn down
             // without a Start, and z starts in the first frame.
             Set("a.OnCreate", [](engine::Component&) { engine::SceneManager::LoadScene("B"); });
         },
         [] { ASSERT_TRUE(engine::FrameLoop::LoadFirstScene()); },
         {{"a.OnCreate", "a.OnEnable", "b.OnCreate", "b.OnEnable", "c.OnCreate", "c.OnEnable", "a.OnDisable",
           "a.OnTeardown", "b.OnDisable", "b.OnTeardown", "c.OnDisable", "c.OnTeardown", "z.OnCreate", "z.OnEnable"},
          {"z.Start", "z.Update"}}},
    });
}

TEST_F(DestroyInHooks, ADelayedDestroyRefusesWhatADestroyWithoutDelayRefuses) {
    struct Target {
        const char* what;
        float delay;
        bool transform;  // else the template
    };
    // Pairs each refused kind of object with no delay and with half a second, as the delayed path
    // must apply the same rules.
    const Target targets[] = {{"a transform at once", 0, true},
                              {"a transform after a delay", 0.5f, true},
                              {"a template at once", 0, false},
                              {"a template after a delay", 0.5f, false}};
    for (const Target& t : targets) {
        SCOPED_TRACE(t.what);
        test::SceneContext ctx;
        engine::LogCapture log;
        engine::GameObject* plain = ctx.Make("Plain");
        engine::GameObject* templ = engine::GameObject::CreateTemplate("T");
        engine::SceneRuntime::Get().AddTemplate(templ);
        // The references stand in for the raw pointers in the checks below, where they must still
        // be set after the frames have run.
        engine::Ref<engine::Transform> transform(plain->GetTransform());
        engine::Ref<engine::GameObject> templRef(templ);
        // The cast gives both branches of the conditional one common pointer type.
        engine::Destroy(t.transform ? static_cast<engine::Object*>(plain->GetTransform()) : templ, t.delay);
        // Read before any frame is stepped, so the refusal must come from the call itself and not
        // when the delay runs out.
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                                 t.transform ? "a transform cannot be destroyed" : "templates cannot be destroyed"));
        // Gives a destroy that was only put off, not refused, frames in which to take effect.
        ctx.Step(60);
        EXPECT_TRUE(transform);
        EXPECT_EQ(plain->GetTransform(), transform.Get());
        EXPECT_TRUE(templRef);
        EXPECT_EQ(engine::FindObjectsOfTypeAll<engine::GameObject>().size(), 2u);  // the plain object and the template
        // Taken off the runtime's list while the pointer is still valid, and only then destroyed.
        engine::SceneRuntime::Get().RemoveTemplate(templ);
        engine::DestroyImmediate(templ);
    }
}
