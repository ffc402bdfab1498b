#pragma once

#include <string>

#include "engine/scene/Scene.h"

/// What the asset check requires of a level scene (registered with engine::SceneChecks), beyond its file's form:
/// an active Player, at least one active Enemy, each with a body (BodyController or NavmeshAgentController),
/// and the GameController, HealthManager and ScoreManager the match runs on. These are the levels the game
/// itself reports as broken at load; the check finds them before anyone plays. Other scenes are left alone.
class LevelContentChecks {
public:
    /// Holds only static members.
    LevelContentChecks() = delete;

    /// Reports what the level in `scene`, built from `file`, lacks; nothing when `file` is not a level scene.
    static void CheckScene(engine::Scene scene, const std::string& file);
};
