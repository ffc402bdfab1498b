#pragma once

#include <type_traits>

#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/routine/StateComponent.h"

namespace engine {

/// A finite-state machine whose states are components (TState derives from StateComponent). Entering a state
/// enables its component, leaving it disables it, in that order: the old state's disable hook runs before the
/// new state's enable hook. Asking for the current state changes nothing, so no hook runs.
///
/// The machine holds its states by handle: a state destroyed meanwhile is neither disabled nor entered.
template <class TState = StateComponent>
class StateMachine {
    static_assert(std::is_base_of_v<StateComponent, TState>, "states of a StateMachine are StateComponents");

public:
    /// A machine with no owner and no state.
    StateMachine() = default;
    /// A machine of `owner` that enters `first` at once (its component is enabled before this returns).
    StateMachine(Component* owner, TState* first) : owner(owner) { ChangeState(first); }

    /// Leaves the current state and enters `next`; nothing happens when `next` is already current. A missing
    /// or destroyed `next` is reported and ignored.
    void ChangeState(TState* next) {
        if (next == nullptr) {
            Log::Warning("a state machine was asked for a missing state", owner.Get());
            return;
        }
        if (current == next)
            return;
        TState* previous = current.Get();
        current = next;
        if (previous != nullptr)
            previous->SetEnabled(false);
        // The previous state's disable hook may itself have changed the state; the latest request wins.
        if (current == next)
            next->SetEnabled(true);
    }

    /// The current state, or null (none yet, or destroyed).
    TState* CurrentState() const { return current.Get(); }
    /// True when `state` is the current state.
    bool IsInState(const TState* state) const { return state != nullptr && current.Get() == state; }
    /// The component that owns the machine, or null.
    Component* Owner() const { return owner.Get(); }

private:
    Ref<Component> owner;
    Ref<TState> current;
};

}  // namespace engine
