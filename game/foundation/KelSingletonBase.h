#pragma once

#include <string>
#include <type_traits>

#include "engine/core/Log.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Objects.h"
#include "engine/scene/Systems.h"
#include "game/foundation/IKelInitializable.h"
#include "game/foundation/IKelNamable.h"
#include "game/foundation/KelTemplateType.h"

/// Base of the scene-component singletons: the shared creation routine and the shutdown flag.
///
/// TInstance is the type the instance is handed out as (the service itself or one of its interfaces), TConcrete
/// the registered component class that is looked up or created; it derives from this base. All static state
/// exists once per pair of type arguments, so the subclasses of a class that instantiates the base with itself
/// share it. A runtime reset (SceneRuntime::Reset: tests, a new run) begins a new world, and every pair's static
/// state starts over with it.
///
/// Name() and SetName() are the singleton's display name, not its scene object's name (read that through
/// GetGameObject()).
///
/// Derived classes that override OnQuit() or OnTeardown() call this base's hook first, so that the shutdown
/// flag keeps working.
///
/// The two interfaces are virtual bases, so that a service's own interface can declare them too and this base's
/// implementation serves both: `class IVexLevelLoadService : public virtual IKelInitializable, public virtual
/// IKelNamable`.
template <class TInstance, class TConcrete = TInstance>
class KelSingletonBase : public engine::Component, public virtual IKelInitializable, public virtual IKelNamable {
public:
    /// The engine base of this class, for the type registry.
    using Base = engine::Component;
    /// The registered type of this template instance.
    static const engine::TypeInfo& StaticType() {
        static const engine::TypeInfo& info = KelBuildTemplateType<KelSingletonBase>(&Base::StaticType(), true);
        return info;
    }
    /// The registered type of this object.
    const engine::TypeInfo& Type() const override { return StaticType(); }

    /// True once Initialize() has run.
    bool IsInitialized() const override { return isInitialized; }
    /// The optional display name; when not empty it names the scene object made for the instance.
    const std::string& Name() const override { return displayName; }
    /// Replaces the display name (the scene object keeps its name).
    void SetName(std::string value) override { displayName = std::move(value); }
    /// Marks the singleton as initialised; derived services extend it.
    void Initialize() override { SetIsInitialized(true); }

protected:
    KelSingletonBase() = default;

    /// Sets the initialised flag.
    virtual void SetIsInitialized(bool value) { isInitialized = value; }
    /// Marks the pair as shutting down once the application quits.
    void OnQuit() override { SetIsShuttingDown(true); }
    /// Marks the pair as shutting down once any of its instances is torn down.
    void OnTeardown() override { SetIsShuttingDown(true); }

    /// True once the application began to quit or an instance of this pair was torn down; from then on
    /// CreateNewInstance() only finds instances, it never makes one.
    static bool IsShuttingDown() { return ShuttingDownFlag(); }
    /// Sets the shutdown flag of this pair.
    static void SetIsShuttingDown(bool value) { ShuttingDownFlag() = value; }

    /// Finds a live TConcrete in the loaded scenes; otherwise, unless shutting down, makes one on a new scene
    /// object named after it and initialises it. Null (with a warning) when shutting down and none is found.
    static TConcrete* CreateNewInstance();

private:
    static bool& ShuttingDownFlag() {
        static bool flag = [] {
            engine::Systems::RegisterReset([] { ShuttingDownFlag() = false; });
            return false;
        }();
        return flag;
    }

    bool isInitialized = false;
    std::string displayName;
};

template <class TInstance, class TConcrete>
TConcrete* KelSingletonBase<TInstance, TConcrete>::CreateNewInstance() {
    static_assert(std::is_base_of_v<KelSingletonBase, TConcrete>, "TConcrete must derive from its singleton base");
    static_assert(std::is_convertible_v<TConcrete*, TInstance*>, "TConcrete must be convertible to TInstance");
    if (TConcrete* found = engine::FindObjectOfType<TConcrete>())
        return found;
    if (IsShuttingDown()) {
        engine::Log::Warning("[" + TConcrete::StaticType().FullName() +
                             "] Instance is already destroyed. Returning null.");
        return nullptr;
    }
    engine::GameObject* object = engine::GameObject::Create();
    // Adding runs the component's creation hook, which is where a global singleton marks itself persistent.
    auto* created = static_cast<TConcrete*>(object->AddComponent(TConcrete::StaticType()));
    if (created == nullptr) {
        // An abstract or unregistered class: AddComponent has reported it; leave no empty object behind.
        engine::DestroyImmediate(object);
        return nullptr;
    }
    const std::string& name = created->Name();
    object->SetName(name.empty() ? TConcrete::StaticType().Name() : name);
    created->Initialize();
    return created;
}
