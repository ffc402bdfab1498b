/*
 * Defines the state base's destructor and registers its type for components.
 */
#include "engine/routine/StateComponent.h"

namespace engine {

StateComponent::~StateComponent() = default;

}  // namespace engine

ENGINE_REGISTER(engine::StateComponent, "engine.routine") {}
