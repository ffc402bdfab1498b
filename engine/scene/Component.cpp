/*
 * Connects a component to its game object and runs its hooks behind exception barriers. Name, tag
 * and transform queries go to the game object, with a fallback when there is none. SetEnabled
 * stores the flag and, on an active object, moves the component in or out of the live state,
 * running creation first if needed. HookCaller logs what a hook throws instead of letting it reach
 * the caller.
 */
#include "engine/scene/Component.h"

#include <exception>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneRuntimeImpl.h"

namespace engine {

ENGINE_REGISTER(Component, "engine.scene") {}

Component::~Component() = default;

Transform* Component::GetTransform() const {
    return gameObject != nullptr ? gameObject->GetTransform() : nullptr;
}

const std::string& Component::Name() const {
    return gameObject != nullptr ? gameObject->Name() : name;
}

// Without a game object the new name is dropped, and Name() keeps returning the component's own.
void Component::SetName(std::string newName) {
    if (gameObject != nullptr)
        gameObject->SetName(std::move(newName));
}

bool Component::CompareTag(std::string_view tag) const {
    return gameObject != nullptr && gameObject->CompareTag(tag);
}

void Component::SetEnabled(bool value) {
    if (enabled == value)
        return;
    // Stored before the early return below, so the choice is kept even while the object is
    // inactive and no hook can run.
    enabled = value;
    if (gameObject == nullptr || !gameObject->ActiveInHierarchy() || destroyRequested)
        return;
    auto& impl = SceneRuntime::Get().Internals();
    if (value) {
        if (!created) {
            // Taken before creation runs, because afterwards this may be destroyed and only the
            // handle can tell.
            const ObjectHandle self = Handle();
            SceneRuntime::Impl::RunCreation(this);
            if (Object::Resolve(self) == nullptr)
                return;  // its creation hook destroyed it at once
        }
        // Everything is tested again because the creation hook may have disabled the component,
        // deactivated its object, requested destruction or made it live through a nested call.
        if (enabled && !live && !destroyRequested && gameObject->ActiveInHierarchy())
            impl.MakeLive(this);
    } else if (live) {
        impl.MakeDead(this);
    }
}

namespace {
// The hook may destroy its own component at once before it throws: the report names what is still there.
template <class F>
void Guarded(Component& c, const char* what, F&& call) {
    // Type and handle are read before the call, since c may no longer exist in the handlers.
    const TypeInfo& type = c.Type();
    const ObjectHandle self = c.Handle();
    try {
        call();
    } catch (const std::exception& e) {
        Log::Error(std::string("exception in ") + what + " of " + type.Name() + ": " + e.what(), Object::Resolve(self));
    } catch (...) {
        Log::Error(std::string("unknown exception in ") + what + " of " + type.Name(), Object::Resolve(self));
    }
}
}  // namespace

void HookCaller::Contact(Component& c, const Collision& collision) {
    Guarded(c, "OnContact", [&] { c.OnContact(collision); });
}

void HookCaller::TriggerEnter(Component& c, Collider& other) {
    Guarded(c, "OnTriggerEnter", [&] { c.OnTriggerEnter(other); });
}

bool HookCaller::Message(Component& c, std::string_view method, const MessageArg& arg) {
    // Stays false when the handler throws, so a failed message counts as unhandled.
    bool handled = false;
    Guarded(c, "a message handler", [&] { handled = c.ReceiveMessage(method, arg); });
    return handled;
}

void HookCaller::ReportFrameHookException(Component& c) {
    try {
        // Rethrows the exception being handled to sort it by type, so this must be called from
        // inside a catch block; with none active, the throw would terminate the program.
        throw;
    } catch (const std::exception& e) {
        Log::Error(std::string("exception in a frame hook of ") + c.Type().Name() + ": " + e.what(), &c);
    } catch (...) {
        Log::Error(std::string("unknown exception in a frame hook of ") + c.Type().Name(), &c);
    }
}

void HookCaller::Hook(Component& c, HookPhase phase) {
    const TypeInfo& type = c.Type();
    const ObjectHandle self = c.Handle();
    try {
        switch (phase) {
            case HookPhase::PhysicsStep:
                c.PhysicsStep();
                break;
            case HookPhase::Update:
                c.Update();
                break;
            case HookPhase::LateUpdate:
                c.LateUpdate();
                break;
            case HookPhase::DebugOverlay:
                c.OnDebugOverlay();
                break;
            case HookPhase::DebugDraw:
                c.OnDebugDraw();
                break;
            case HookPhase::DebugDrawSelected:
                c.OnDebugDrawSelected();
                break;
            case HookPhase::Count:
                break;
        }
    } catch (const std::exception& e) {
        Log::Error(std::string("exception in a frame hook of ") + type.Name() + ": " + e.what(), Object::Resolve(self));
    } catch (...) {
        Log::Error(std::string("unknown exception in a frame hook of ") + type.Name(), Object::Resolve(self));
    }
}

}  // namespace engine
