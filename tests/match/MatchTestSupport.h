#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/reactive/CompositeDisposable.h"
#include "engine/scene/GameObject.h"
#include "game/match/BallController.h"
#include "game/match/BallThrower.h"
#include "game/match/BodyController.h"
#include "game/match/Enemy.h"
#include "game/match/GameController.h"
#include "game/match/HealthManager.h"
#include "game/match/NavmeshAgentController.h"
#include "game/match/Player.h"
#include "game/match/PlayerInput.h"
#include "game/match/ScoreManager.h"
#include "game/match/ScoreUI.h"
#include "tests/support/SceneContext.h"

namespace match_test {

/// Inner half size of the test arena: a 20 x 20 floor inside four walls.
inline constexpr float kHalf = 10.0f;

/// One event seen on the bus: its class, the character it names (by object name) and its number field.
struct SeenEvent {
    std::string type;
    std::string character;
    int value = 0;
    friend bool operator==(const SeenEvent&, const SeenEvent&) = default;
};
/// Prints an event in assertion messages.
void PrintTo(const SeenEvent& e, std::ostream* os);

/// Subscribes to every event class of the game through KelMessageBus and records what arrives, in order.
class EventLog {
public:
    EventLog();
    ~EventLog();
    EventLog(const EventLog&) = delete;
    EventLog& operator=(const EventLog&) = delete;

    /// Every event so far.
    const std::vector<SeenEvent>& Events() const { return events; }
    /// The class names of every event so far.
    std::vector<std::string> Types() const;
    /// Number of events of class `type`.
    int Count(const std::string& type) const;
    /// The events of class `type`.
    std::vector<SeenEvent> OfType(const std::string& type) const;
    /// Forgets what was seen.
    void Clear() { events.clear(); }

private:
    std::vector<SeenEvent> events;
    engine::CompositeDisposable subscriptions;
};

/// A match scene built in code: the project's layers and tag, small prefabs for the effects and the UI in a
/// temporary assets folder, and builders for the arena, the characters, the balls and the managers. Frames
/// are 1/60 s; physics steps 0.02 s. The screen is 1920 x 1080 and touches come from a script.
class MatchScene {
public:
    /// With `withPrefabs` false the temporary assets folder stays empty (for tests of missing resources).
    explicit MatchScene(bool withPrefabs = true);
    ~MatchScene();
    MatchScene(const MatchScene&) = delete;
    MatchScene& operator=(const MatchScene&) = delete;

    /// Runs `frames` frames.
    void Step(int frames = 1) { ctx.Step(frames); }
    /// Runs frames until `done` or `maxFrames`; returns whether `done` came true.
    bool StepUntil(const std::function<bool()>& done, int maxFrames);

    /// Floor and four walls (layer "Wall"), marked for the navigation mesh, which is baked at once.
    void BuildArena();
    /// A wall box (layer "Wall", bouncy, marked as an obstacle); call before BuildArena to bake it in.
    engine::BoxCollider* MakeWall(const std::string& name, engine::Vector3 position, engine::Vector3 size);

    /// Makes an object that stays inactive until Activate(): build a character fully, then bring it to life,
    /// as a scene load does.
    engine::GameObject* MakeInactive(const std::string& name, engine::GameObject* parent = nullptr);
    /// Brings an object built with MakeInactive to life.
    static void Activate(engine::GameObject* go) { go->SetActive(true); }

    /// The player character (tag and layer "Character", rigid body, capsule, rig, animator, body, thrower,
    /// input, player), alive. `configure` runs on the inactive object before it comes to life.
    BodyController* MakePlayer(engine::Vector3 position,
                               const std::function<void(engine::GameObject*)>& configure = {});
    /// An opponent (capsule, navigation agent, rig, animator, body, thrower, the five states, Enemy), alive.
    NavmeshAgentController* MakeEnemy(const std::string& name, engine::Vector3 position,
                                      const std::function<void(engine::GameObject*)>& configure = {});
    /// A ball (layer "Ball", sphere, rigid body with gravity, a model child with a mesh renderer), alive.
    BallController* MakeBall(const std::string& name, engine::Vector3 position, float speed = 30.0f);
    /// The managers: GameController, HealthManager with its canvas, ScoreManager and ScoreUI with theirs.
    void MakeManagers();
    /// A main camera looking at the arena from above and behind.
    void MakeCamera();

    /// Sets a reflected field of a component by its file name, the way scene files do.
    static void SetField(engine::Component* component, const std::string& field, const std::string& json);

    /// The player's rig animator controller: every match parameter, hand bones, and a throw that releases after
    /// `releaseSeconds`.
    static std::shared_ptr<const engine::AnimatorController> CharacterController(float releaseSeconds = 0.1f);

    /// Writes a resource file into the temporary assets folder.
    void WriteResource(const std::string& resourcePath, const std::string& text);

    /// Puts the finger down at `at`.
    void Press(engine::Vector2 at) { script.Press(at); }
    /// Moves the finger.
    void Drag(engine::Vector2 to) { script.MoveTo(to); }
    /// Lifts the finger.
    void Release() { script.Release(); }
    /// The touch script.
    engine::ScriptedInputSource& Script() { return script; }

    test::SceneContext ctx;
    GameController* gameController = nullptr;
    HealthManager* healthManager = nullptr;
    ScoreManager* scoreManager = nullptr;
    ScoreUI* scoreUI = nullptr;

private:
    std::filesystem::path root;
    std::filesystem::path previousRoot;
    engine::ScriptedInputSource script;
};

/// A contact record as the physics engine would hand it to `receiver`'s object: `other`'s collider touching,
/// with the given relative velocity and normal.
engine::Collision ContactWith(engine::GameObject* other, engine::Vector3 relativeVelocity,
                              engine::Vector3 normal = engine::Vector3::Up());
/// Delivers a contact to every component of `receiver`, the way the physics engine does.
void DeliverContact(engine::GameObject* receiver, const engine::Collision& collision);

/// The component of type T on `go`, failing the test when it is missing.
template <class T>
T* Get(engine::GameObject* go) {
    T* c = go->GetComponent<T>();
    if (c == nullptr)
        throw std::runtime_error("missing component on " + go->Name());
    return c;
}

}  // namespace match_test
