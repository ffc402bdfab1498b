#pragma once

#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Hooks.h"
#include "engine/scene/Message.h"

namespace engine {

class GameObject;
class Transform;
struct Collision;
class Collider;

/// Behaviour attached to one scene object. The scene runtime drives it through lifecycle hooks:
///
/// - OnCreate once, when it first comes to life in an active object (also when disabled);
/// - OnEnable / OnDisable on each transition into and out of "live" (enabled and object active in hierarchy);
/// - Start once, before its first PhysicsStep, Update or LateUpdate;
/// - PhysicsStep every fixed step, Update every frame, LateUpdate late in every frame, while live;
/// - OnContact when its collider starts touching another (delivered even when disabled);
/// - OnTeardown once when destroyed, only if OnCreate ran; OnQuit at application exit.
///
/// Only the per-frame hooks a class overrides cost anything: the runtime keeps one list per hook.
class Component : public Object {
public:
    static const TypeInfo& StaticType();
    /// The reflected type of this component.
    virtual const TypeInfo& Type() const { return StaticType(); }
    template <class T>
    static std::uint32_t StaticFlags();

    Component() = default;
    ~Component() override;

    /// The scene object this component is attached to.
    GameObject* GetGameObject() const { return gameObject; }
    /// The transform of the scene object.
    Transform* GetTransform() const;
    /// The scene object's name.
    const std::string& Name() const override;
    /// Renames the scene object.
    void SetName(std::string newName) override;

    /// The enabled flag (a disabled component gets no enable, start or per-frame hooks).
    bool Enabled() const { return enabled; }
    /// Sets the enabled flag; runs the enable or disable hook at once when the object is active.
    void SetEnabled(bool value);
    /// True while enabled and the object is active in the hierarchy.
    bool IsActiveAndEnabled() const { return live; }
    /// True once destroy was requested (the component gets no further hooks).
    bool IsDestroying() const { return destroyRequested; }

    /// The first component of type T on the same object, or null.
    template <class T>
    T* GetComponent() const;
    /// Compares the scene object's tag.
    bool CompareTag(std::string_view tag) const;

protected:
    virtual void OnCreate() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void Start() {}
    virtual void PhysicsStep() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnContact(const Collision& /*collision*/) {}
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTeardown() {}
    virtual void OnQuit() {}
    virtual void OnDebugOverlay() {}
    virtual void OnDebugDraw() {}
    virtual void OnDebugDrawSelected() {}
    /// Answers a message sent by name to the object (animation events); returns true when handled.
    virtual bool ReceiveMessage(std::string_view /*method*/, const MessageArg& /*arg*/) { return false; }

private:
    friend class GameObject;
    friend class SceneRuntime;
    friend class ObjectCloner;
    friend struct HookCaller;

    GameObject* gameObject = nullptr;
    std::uint32_t hookMask = 0;
    int phaseSlot[kHookPhaseCount] = {-1, -1, -1, -1, -1, -1};
    bool enabled = true;
    bool created = false;
    bool live = false;
    bool started = false;
    bool startQueued = false;
    bool destroyRequested = false;
    bool tornDown = false;
};

/// Calls a component's protected hooks for the engine's own services, logging what a hook throws.
struct HookCaller {
    static void Contact(Component& c, const Collision& collision);
    static void TriggerEnter(Component& c, Collider& other);
    static bool Message(Component& c, std::string_view method, const MessageArg& arg);
    static void Hook(Component& c, HookPhase phase);
    /// Logs the exception being handled as thrown by a frame hook of `c` (call from a catch block).
    static void ReportFrameHookException(Component& c);
};

/// Computes the per-frame hooks that T overrides (a hook inherited unchanged from Component has the type
/// of a Component member pointer).
template <class T>
std::uint32_t Component::StaticFlags() {
    std::uint32_t mask = 0;
    if constexpr (!std::is_same_v<decltype(&T::PhysicsStep), void (Component::*)()>)
        mask |= kHookPhysicsStep;
    if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>)
        mask |= kHookUpdate;
    if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>)
        mask |= kHookLateUpdate;
    if constexpr (!std::is_same_v<decltype(&T::OnDebugOverlay), void (Component::*)()>)
        mask |= kHookDebugOverlay;
    if constexpr (!std::is_same_v<decltype(&T::OnDebugDraw), void (Component::*)()>)
        mask |= kHookDebugDraw;
    if constexpr (!std::is_same_v<decltype(&T::OnDebugDrawSelected), void (Component::*)()>)
        mask |= kHookDebugDrawSelected;
    return mask;
}

}  // namespace engine
