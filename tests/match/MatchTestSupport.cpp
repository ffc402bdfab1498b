/*
 * Sets up a small match for the tests: a temporary asset folder with tiny prefabs, a walled arena,
 * characters, balls, managers and a camera, plus a log of published messages. MatchScene replaces
 * process-wide state such as the asset root, project settings, input source and screen size, and
 * its destructor puts that back. Characters and balls are assembled inactive and switched on last,
 * so their components find finished objects. Build the arena before the enemies, since it bakes
 * the mesh they walk on.
 */
#include "tests/match/MatchTestSupport.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <fstream>
#include <ostream>
#include <stdexcept>

#include "engine/animation/AnimationResources.h"
#include "engine/animation/AnimatorController.h"
#include "engine/assets/AssetPaths.h"
#include "engine/assets/AssetReport.h"
#include "engine/assets/ObjectFile.h"
#include "engine/assets/Resources.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavigationStatic.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/reflect/ReadContext.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/ProjectSettings.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/foundation/EventManager.h"
#include "game/foundation/KelGameIsStartedEvent.h"
#include "game/foundation/KelMessageBus.h"
#include "game/foundation/KelScenarioFailedEvent.h"
#include "game/foundation/KelScenarioSucceededEvent.h"
#include "game/foundation/KelTimeIsUpEvent.h"
#include "game/foundation/VexLevelEvents.h"
#include "game/match/EnemyDeadState.h"
#include "game/match/EnemyIdleState.h"
#include "game/match/EnemyMovementState.h"
#include "game/match/EnemySearchState.h"
#include "game/match/EnemyThrowState.h"

namespace match_test {

// GoogleTest finds this by argument lookup, so a failed comparison prints a line such as
// OnCharacterScored(Player, 3) rather than raw bytes. It has to stay in the namespace of
// SeenEvent.
void PrintTo(const SeenEvent& e, std::ostream* os) {
    *os << e.type << "(" << e.character << ", " << e.value << ")";
}

namespace {

std::string NameOf(const engine::Ref<engine::Transform>& t) {
    return t ? t->GetGameObject()->Name() : std::string("<none>");
}

// Subscribes to one message type and flattens it into a SeenEvent. The name is copied when the
// message arrives, so the entry stays readable after the character is gone.
template <class T>
void Watch(engine::CompositeDisposable& subscriptions, std::vector<SeenEvent>& events, const char* type) {
    // The handler keeps a reference to the vector and the bare type pointer, so the vector must
    // outlive the subscription and the name should be a string literal.
    KelMessageBus::OnEvent<T>()
        .Subscribe([&events, type](const T& e) {
            SeenEvent seen{type, "", 0};
            // Settled at compile time for each message type: a type without the member skips the
            // line and keeps the default, "" or 0. One handler body thus fits messages with quite
            // different fields.
            if constexpr (requires { e.Character; })
                seen.character = NameOf(e.Character);
            if constexpr (requires { e.Score; })
                seen.value = e.Score;
            if constexpr (requires { e.Health; })
                seen.value = e.Health;
            events.push_back(seen);
        })
        .AddTo(subscriptions);
}

// Reads fields the way scene files do, failing the test on any complaint.
class TestReadContext final : public engine::ReadContext {
public:
    // ADD_FAILURE marks the test as failed but does not stop it, so reading goes on after a
    // complaint.
    void Error(std::string_view message) override { ADD_FAILURE() << message; }
    void Warning(std::string_view message) override { ADD_FAILURE() << message; }
    // References in the JSON come out null, so SetField suits plain values and not links to other
    // objects.
    engine::Object* ResolveReference(const nlohmann::ordered_json&, const engine::TypeInfo&) override {
        return nullptr;
    }
    int LayerFromName(std::string_view layerName) override {
        return engine::ProjectSettings::Current().NameToLayer(layerName);
    }
    void PushPath(std::string_view) override {}
    void PopPath() override {}
};

// The effect and UI prefabs the match loads by resource path, kept small.
const char* const kStunStars = R"({ "objects": [ { "name": "StunStars", "position": [0, 2, 0],
  "components": [ { "type": "ParticleSystem", "playOnAwake": false, "duration": 1.2, "rateOverTime": 10,
    "startLifetime": 0.5, "startSpeed": 1, "shape": "Sphere", "radius": 0.3, "maxParticles": 16 } ] } ] })";
// A single burst of 8 fills maxParticles, and without looping the effect ends by itself.
const char* const kHeartBreak = R"({ "objects": [ { "name": "HeartBreak2",
  "components": [ { "type": "ParticleSystem", "playOnAwake": false, "looping": false, "duration": 0.5,
    "rateOverTime": 0, "bursts": [ { "time": 0, "count": 8 } ], "startLifetime": 0.5, "maxParticles": 8 } ] } ] })";
// Red, so that a heart can be told from the grey of a lost one.
const char* const kHeartImage = R"({ "objects": [ { "name": "HeartImage",
  "components": [ { "type": "RectTransform", "sizeDelta": [40, 40] },
                  { "type": "Image", "shape": "Heart", "color": [1, 0, 0, 1] } ] } ] })";
// The panel has no children of its own, so the child count of a row is its number of hearts.
const char* const kContainerPanel = R"({ "objects": [ { "name": "HealthContainerPanel",
  "components": [ { "type": "RectTransform", "sizeDelta": [150, 40] },
                  { "type": "HorizontalLayoutGroup", "spacing": 5 } ] } ] })";
const char* const kScoreText = R"({ "objects": [ { "name": "ScoreText",
  "components": [ { "type": "RectTransform", "sizeDelta": [100, 50] },
                  { "type": "Text", "fontSize": 36 } ] } ] })";

}  // namespace

// The subscriptions share one vector, so the log keeps the order of messages across types. The
// text is what Count and OfType compare with; a new message type needs its own line here to be
// seen.
EventLog::EventLog() {
    Watch<KelGameIsStartedEvent>(subscriptions, events, "KelGameIsStartedEvent");
    Watch<KelTimeIsUpEvent>(subscriptions, events, "KelTimeIsUpEvent");
    Watch<KelScenarioFailedEvent>(subscriptions, events, "KelScenarioFailedEvent");
    Watch<KelScenarioSucceededEvent>(subscriptions, events, "KelScenarioSucceededEvent");
    Watch<VexLevelEvents::OnLoad>(subscriptions, events, "OnLoad");
    Watch<VexLevelEvents::OnUnLoad>(subscriptions, events, "OnUnLoad");
    Watch<VexLevelEvents::OnStart>(subscriptions, events, "OnStart");
    Watch<VexLevelEvents::OnEnd>(subscriptions, events, "OnEnd");
    Watch<VexLevelEvents::OnFail>(subscriptions, events, "OnFail");
    Watch<VexLevelEvents::OnSuccess>(subscriptions, events, "OnSuccess");
    Watch<VexLevelEvents::OnLoadNext>(subscriptions, events, "OnLoadNext");
    Watch<VexLevelEvents::OnRestart>(subscriptions, events, "OnRestart");
    Watch<EventManager::OnCharacterScored>(subscriptions, events, "OnCharacterScored");
    Watch<EventManager::OnCharacterTakeDamage>(subscriptions, events, "OnCharacterTakeDamage");
    Watch<EventManager::OnCharacterDeath>(subscriptions, events, "OnCharacterDeath");
    Watch<EventManager::OnLevelEndAction>(subscriptions, events, "OnLevelEndAction");
}

// Ends the subscriptions while the vector is still alive, whatever order the members are declared
// in. A later message could otherwise reach a handler that writes to a destroyed log.
EventLog::~EventLog() {
    subscriptions.Dispose();
}

// Gives the types in order of arrival, repeats included, so a test can compare a whole sequence at
// once.
std::vector<std::string> EventLog::Types() const {
    std::vector<std::string> out;
    for (const SeenEvent& e : events)
        out.push_back(e.type);
    return out;
}

// An unknown or misspelt name gives 0, just like an event that never came.
int EventLog::Count(const std::string& type) const {
    int n = 0;
    for (const SeenEvent& e : events)
        n += e.type == type ? 1 : 0;
    return n;
}

std::vector<SeenEvent> EventLog::OfType(const std::string& type) const {
    std::vector<SeenEvent> out;
    for (const SeenEvent& e : events) {
        if (e.type == type)
            out.push_back(e);
    }
    return out;
}

// The old root is saved in the initialiser list, before SetRoot replaces it, so the destructor can
// restore it. The folder and caches are ready before the body returns, so objects made afterwards
// load from this test's files.
MatchScene::MatchScene(bool withPrefabs) : previousRoot(engine::AssetPaths::Root()) {
    engine::ProjectSettings settings = engine::ProjectSettings::Defaults();
    // Layers 8, 9 and 10 appear as plain numbers in MakePlayer, MakeEnemy, MakeBall and MakeWall;
    // change them together.
    settings.layers[8] = "Character";
    settings.layers[9] = "Ball";
    settings.layers[10] = "Wall";
    settings.tags.push_back("Character");
    engine::ProjectSettings::Current() = settings;

    // mkdtemp replaces the six X in place, so the text must be writable and holds the real folder
    // name afterwards.
    std::string pattern = (std::filesystem::temp_directory_path() / "dodgeball-match-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("cannot create a temporary folder");
    root = pattern;
    std::filesystem::create_directories(root / "Resources");
    engine::AssetPaths::SetRoot(root);
    // Prefabs have the same resource path in each test, so a leftover cache entry could stand in
    // for a file this scene leaves out on purpose.
    engine::Resources::UnloadAll();
    engine::ObjectFile::ClearCache();
    engine::AnimationResources::ClearCache();
    engine::AssetReport::Reset();
    // Without them the loads fail, which is how a test looks at the reports about missing
    // templates.
    if (withPrefabs) {
        WriteResource("Prefabs/Particles/StunStars", kStunStars);
        WriteResource("Prefabs/Particles/HeartBreak2", kHeartBreak);
        WriteResource("Prefabs/HeartImage", kHeartImage);
        WriteResource("Prefabs/HealthContainerPanel", kContainerPanel);
        WriteResource("Prefabs/ScoreText", kScoreText);
    }
    engine::Screen::SetSize(1920, 1080);
    engine::Input::SetSource(&script);
}

// Undoes the constructor's changes. The input source goes first because the script is part of this
// object, and the scene is torn down before its resources, root and settings are taken away.
MatchScene::~MatchScene() {
    engine::Input::SetSource(nullptr);
    engine::SceneRuntime::Reset();
    engine::Resources::UnloadAll();
    engine::ObjectFile::ClearCache();
    engine::AnimationResources::ClearCache();
    engine::AssetPaths::SetRoot(previousRoot);
    engine::Screen::Reset();
    engine::ProjectSettings::Current() = engine::ProjectSettings::Defaults();
    // With an error code, a failed removal is ignored rather than thrown; an exception leaving a
    // destructor would end the program.
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
}

// Slashes in the path become folders: "Prefabs/HeartImage" is written to
// Resources/Prefabs/HeartImage.json below the root. An existing file is overwritten.
void MatchScene::WriteResource(const std::string& resourcePath, const std::string& text) {
    std::filesystem::path file = root / "Resources" / (resourcePath + ".json");
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << text;
}

// Asks before each step, so a condition that already holds uses no frame, and once more after the
// last step. With maxFrames 0 it just returns the answer of done.
bool MatchScene::StepUntil(const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (done())
            return true;
        Step(1);
    }
    return done();
}

// Full bounce and no friction on the wall's side, to keep a ball from losing speed in a hit. Make
// a wall before BuildArena if the navigation mesh is to go around it.
engine::BoxCollider* MatchScene::MakeWall(const std::string& name, engine::Vector3 position, engine::Vector3 size) {
    engine::GameObject* go = ctx.Make(name);
    go->SetLayer(10);
    go->GetTransform()->SetPosition(position);
    auto* box = go->AddComponent<engine::BoxCollider>();
    box->size = size;
    box->material.bounciness = 1.0f;
    box->material.dynamicFriction = box->material.staticFriction = 0.0f;
    go->AddComponent<engine::NavigationStatic>()->walkable = false;
    return box;
}

void MatchScene::BuildArena() {
    engine::GameObject* floor = ctx.Make("Floor");
    // The box is 1 high and centred at -0.5, so its top lies at y = 0, where the characters stand.
    floor->GetTransform()->SetPosition(engine::Vector3(0, -0.5f, 0));
    auto* box = floor->AddComponent<engine::BoxCollider>();
    // Reaches 1 unit past the inner walls on each side, so it also lies under the walls, which are
    // 0.5 thick.
    box->size = engine::Vector3(2 * kHalf + 2, 1, 2 * kHalf + 2);
    box->material.dynamicFriction = box->material.staticFriction = 0.0f;
    floor->AddComponent<engine::NavigationStatic>();
    const float t = 0.5f;
    // The centre is moved out by half the thickness, so the inner face lies exactly at kHalf. The
    // extra 2 * t in length makes neighbouring walls overlap at the corners and leaves no gap for
    // a ball.
    MakeWall("WallE", engine::Vector3(kHalf + t / 2, 1, 0), engine::Vector3(t, 2, 2 * kHalf + 2 * t));
    MakeWall("WallW", engine::Vector3(-kHalf - t / 2, 1, 0), engine::Vector3(t, 2, 2 * kHalf + 2 * t));
    MakeWall("WallN", engine::Vector3(0, 1, kHalf + t / 2), engine::Vector3(2 * kHalf + 2 * t, 2, t));
    MakeWall("WallS", engine::Vector3(0, 1, -kHalf - t / 2), engine::Vector3(2 * kHalf + 2 * t, 2, t));
    // Comes last because the bake takes in what the scene holds now; statics added later are not
    // part of the mesh.
    if (!engine::NavMesh::BakeScene(ctx.scene))
        ADD_FAILURE() << "the test arena baked no navigation mesh";
}

// Lets the caller add components and set fields first. Nothing here switches the object on, so the
// caller has to.
engine::GameObject* MatchScene::MakeInactive(const std::string& name, engine::GameObject* parent) {
    engine::GameObject* go = ctx.Make(name, parent);
    go->SetActive(false);
    return go;
}

// Builds the smallest animator the throwing code can run on. The clip is twice as long as the
// release time, so "Released" fires halfway: 0.2 seconds gives a clip of 0.4. The triggers without
// a transition are declared so that their names exist, but they change no state.
std::shared_ptr<const engine::AnimatorController> MatchScene::CharacterController(float releaseSeconds) {
    const std::string text = R"({
      "parameters": [ { "name": "Velocity", "type": "Float" }, { "name": "HaveBall", "type": "Bool" },
        { "name": "Hit", "type": "Trigger" }, { "name": "GetUp", "type": "Trigger" },
        { "name": "Death", "type": "Trigger" }, { "name": "SmallHit", "type": "Trigger" },
        { "name": "Throw", "type": "Trigger" } ],
      "bones": { "LeftHand": "Rig/ArmL/HandL", "RightHand": "Rig/ArmR/HandR" },
      "layers": [ { "states": [ { "name": "Idle" },
          { "name": "Throw", "clip": { "length": )" +
                             std::to_string(releaseSeconds * 2) + R"(, "events": [ { "time": )" +
                             std::to_string(releaseSeconds) + R"(, "function": "Released" } ] } } ],
        "transitions": [ { "from": "Idle", "to": "Throw", "duration": 0, "conditions": [ { "parameter": "Throw" } ] },
                         { "from": "Throw", "to": "Idle", "duration": 0, "exitTime": 1 } ] } ] })";
    auto controller = engine::AnimatorController::LoadFromJson(engine::Json::parse(text), "match test controller");
    // The failure does not stop the test, so the caller may get null here.
    if (controller == nullptr)
        ADD_FAILURE() << "the character controller did not load";
    return controller;
}

namespace {

// The humanoid rig below a character: hands at chest height on either side.
void MakeRig(test::SceneContext& ctx, engine::GameObject* character) {
    // These names must match the bone paths in CharacterController, such as Rig/ArmL/HandL, or the
    // hands are not found.
    engine::GameObject* rig = ctx.Make("Rig", character);
    engine::GameObject* armL = ctx.Make("ArmL", rig);
    engine::GameObject* armR = ctx.Make("ArmR", rig);
    ctx.Make("HandL", armL)->GetTransform()->SetLocalPosition(engine::Vector3(-0.3f, 1.2f, 0.2f));
    ctx.Make("HandR", armR)->GetTransform()->SetLocalPosition(engine::Vector3(0.3f, 1.2f, 0.2f));
}

// The centre is half the height, 0.9 of 1.8, so the capsule's lower end sits at the character's
// origin and it stands on the floor at y = 0.
engine::CapsuleCollider* AddCapsule(engine::GameObject* go) {
    auto* capsule = go->AddComponent<engine::CapsuleCollider>();
    capsule->radius = 0.4f;
    capsule->height = 1.8f;
    capsule->center = engine::Vector3(0, 0.9f, 0);
    return capsule;
}

}  // namespace

// Assembles the player inactive, lets configure change it, and then activates it. Configure runs
// after the components are added and can override what was set here, such as speed.
BodyController* MatchScene::MakePlayer(engine::Vector3 position,
                                       const std::function<void(engine::GameObject*)>& configure) {
    engine::GameObject* go = MakeInactive("Player");
    go->SetTag("Character");
    go->SetLayer(8);
    go->GetTransform()->SetPosition(position);
    MakeRig(ctx, go);
    auto* body = go->AddComponent<engine::Rigidbody>();
    // Without this, contacts and gravity could tip the capsule over.
    body->constraints = engine::RigidbodyConstraints::FreezeRotation;
    engine::CapsuleCollider* capsule = AddCapsule(go);
    capsule->material.dynamicFriction = capsule->material.staticFriction = 0.0f;
    go->AddComponent<engine::Animator>()->SetController(CharacterController());
    auto* controller = go->AddComponent<BodyController>();
    SetField(controller, "speed", "300");
    go->AddComponent<BallThrower>();
    go->AddComponent<PlayerInput>();
    go->AddComponent<Player>();
    if (configure)
        configure(go);
    Activate(go);
    return controller;
}

// Follows the same steps as MakePlayer, but a navigation agent does the moving in place of a
// Rigidbody and player input.
NavmeshAgentController* MatchScene::MakeEnemy(const std::string& name, engine::Vector3 position,
                                              const std::function<void(engine::GameObject*)>& configure) {
    engine::GameObject* go = MakeInactive(name);
    go->SetTag("Character");
    go->SetLayer(8);
    go->GetTransform()->SetPosition(position);
    MakeRig(ctx, go);
    AddCapsule(go);
    auto* agent = go->AddComponent<engine::NavMeshAgent>();
    agent->speed = 4.0f;
    // The same as the capsule radius, so the agent plans with the width it collides with.
    agent->radius = 0.4f;
    go->AddComponent<engine::Animator>()->SetController(CharacterController());
    auto* controller = go->AddComponent<NavmeshAgentController>();
    go->AddComponent<BallThrower>();
    // The states are added switched off, since five enabled ones would run side by side from the
    // first frame.
    go->AddComponent<EnemyIdleState>()->SetEnabled(false);
    go->AddComponent<EnemySearchState>()->SetEnabled(false);
    go->AddComponent<EnemyThrowState>()->SetEnabled(false);
    go->AddComponent<EnemyMovementState>()->SetEnabled(false);
    go->AddComponent<EnemyDeadState>()->SetEnabled(false);
    go->AddComponent<Enemy>();
    if (configure)
        configure(go);
    Activate(go);
    return controller;
}

// The ball has its collider and body on the root and its visible model on a child.
BallController* MatchScene::MakeBall(const std::string& name, engine::Vector3 position, float speed) {
    engine::GameObject* go = MakeInactive(name);
    go->SetLayer(9);
    go->GetTransform()->SetPosition(position);
    auto* sphere = go->AddComponent<engine::SphereCollider>();
    sphere->radius = 0.25f;
    sphere->material.bounciness = 1.0f;
    sphere->material.dynamicFriction = sphere->material.staticFriction = 0.0f;
    go->AddComponent<engine::Rigidbody>()->angularDrag = 0.0f;
    engine::GameObject* model = ctx.Make("Model", go);
    // The scale sits on the child, so it does not shrink the collider radius of 0.25 as well.
    model->GetTransform()->SetLocalScale(engine::Vector3(0.5f, 0.5f, 0.5f));
    model->AddComponent<engine::MeshRenderer>();
    auto* ball = go->AddComponent<BallController>();
    // SetField expects JSON text; to_string turns 30 into "30.000000", which is a valid number.
    SetField(ball, "speed", std::to_string(speed));
    Activate(go);
    return ball;
}

// Call it after the characters are made and then step a frame before reading the managers, as the
// tests do. The health and score objects start inactive so that their canvas child is in place
// when the manager comes to life.
void MatchScene::MakeManagers() {
    engine::GameObject* control = ctx.Make("GameController");
    gameController = control->AddComponent<GameController>();

    engine::GameObject* health = MakeInactive("HealthManager");
    engine::GameObject* healthCanvas = ctx.Make("HealthCanvas", health);
    auto* canvas = healthCanvas->AddComponent<engine::Canvas>();
    canvas->SetRenderMode(engine::RenderMode::WorldSpace);
    // In world space a canvas unit is a world unit, so at 0.01 the 150 by 40 heart panel measures
    // 1.5 by 0.4.
    healthCanvas->GetTransform()->SetLocalScale(engine::Vector3(0.01f, 0.01f, 0.01f));
    healthManager = health->AddComponent<HealthManager>();
    Activate(health);

    engine::GameObject* score = MakeInactive("ScoreManager");
    engine::GameObject* scoreCanvas = ctx.Make("ScoreCanvas", score);
    scoreCanvas->AddComponent<engine::Canvas>()->SetRenderMode(engine::RenderMode::WorldSpace);
    scoreCanvas->GetTransform()->SetLocalScale(engine::Vector3(0.01f, 0.01f, 0.01f));
    scoreManager = score->AddComponent<ScoreManager>();
    scoreUI = score->AddComponent<ScoreUI>();
    Activate(score);
}

// The camera stands above and behind the south side. It is placed before LookAt, because the
// direction is worked out from its position.
void MatchScene::MakeCamera() {
    engine::GameObject* go = ctx.Make("Main Camera");
    go->SetTag("MainCamera");
    go->GetTransform()->SetPosition(engine::Vector3(0, 20, -15));
    go->GetTransform()->LookAt(engine::Vector3::Zero());
    go->AddComponent<engine::Camera>();
}

// Writes a field by its reflected name, so tests can set values without a setter, from text such
// as "300" or "[20, 4, 20]". An unknown name fails the test and leaves the component unchanged.
// Text that does not parse throws.
void MatchScene::SetField(engine::Component* component, const std::string& field, const std::string& json) {
    const engine::FieldInfo* info = component->Type().FindField(field);
    if (info == nullptr) {
        ADD_FAILURE() << component->Type().Name() << " has no reflected field \"" << field << "\"";
        return;
    }
    TestReadContext context;
    info->read(static_cast<engine::Object*>(component), engine::Json::parse(json), context);
}

// Describes a contact as the receiver sees it: "other" is what it ran into. The single contact
// point is simply the other object's position, so do not rely on it lying on a surface. The
// rigidbody is empty if the other object has none, as with enemies from MakeEnemy.
engine::Collision ContactWith(engine::GameObject* other, engine::Vector3 relativeVelocity, engine::Vector3 normal) {
    engine::Collision c;
    c.gameObject = other;
    c.transform = other->GetTransform();
    c.collider = other->GetComponent<engine::Collider>();
    c.rigidbody = other->GetComponent<engine::Rigidbody>();
    c.contactCount = 1;
    c.contacts[0].normal = normal;
    c.contacts[0].point = other->GetTransform()->Position();
    c.contacts[0].otherCollider = c.collider.Get();
    c.relativeVelocity = relativeVelocity;
    return c;
}

void DeliverContact(engine::GameObject* receiver, const engine::Collision& collision) {
    // A copy of the list, so a hook that adds a component while the contact is being handed out
    // does not disturb the loop.
    const std::vector<engine::Component*> components = receiver->Components();
    for (engine::Component* c : components)
        engine::HookCaller::Contact(*c, collision);
}

}  // namespace match_test
