#pragma once

#include "engine/scene/Component.h"

/// Marks where the level's characters and balls start, for the debug view: at start it hands their positions to
/// the position drawer on the same object (which draws a line up from each). Without that drawer it warns.
class SpawnPointMarkers : public engine::Component {
    ENGINE_TYPE(SpawnPointMarkers, engine::Component)
public:
    /// Made when the component is added; its settings come from the scene file.
    SpawnPointMarkers() = default;

protected:
    void Start() override;
};
