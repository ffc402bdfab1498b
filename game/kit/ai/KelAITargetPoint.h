#pragma once

#include "engine/scene/Component.h"

/// Marks a place an agent can be sent to. The controllers gather the active ones of the loaded scenes.
class KelAITargetPoint : public engine::Component {
    ENGINE_TYPE(KelAITargetPoint, engine::Component)
public:
    /// Made when the component is added; its settings come from the scene file.
    KelAITargetPoint() = default;

    /// A flag for the kit's users (true at first); the controllers neither read nor change it.
    bool IsEmpty() const { return isEmpty; }
    /// Sets the flag.
    void SetIsEmpty(bool value) { isEmpty = value; }

private:
    bool isEmpty = true;
};
