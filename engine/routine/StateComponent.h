#pragma once

#include "engine/scene/Component.h"

namespace engine {

/// Base of the components that are states of a StateMachine. A state's behaviour lives in its enable, frame
/// and disable hooks: the machine enables the component when the state is entered and disables it when the
/// state is left. The scene is expected to leave every state component disabled before the machine is made.
class StateComponent : public Component {
    ENGINE_TYPE(StateComponent, Component)
public:
    ~StateComponent() override;

protected:
    StateComponent() = default;
};

}  // namespace engine
