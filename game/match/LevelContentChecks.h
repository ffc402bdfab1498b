#pragma once

#include <string>

#include "engine/scene/Scene.h"

/// What the asset check requires of a level scene (registered with engine::SceneChecks), beyond its file's form:
/// an active Player, at least one active Enemy, each with a body (BodyController or NavmeshAgentController),
/// and the GameController, HealthManager and ScoreManager the match runs on. These are the levels the game
/// itself reports as broken at load; the check finds them before anyone plays. In every scene it also reports a
/// LostBallReturn whose court has no room (it would bring no ball back).
class LevelContentChecks {
public:
    /// Holds only static members.
    LevelContentChecks() = delete;

    /// Reports what the level in `scene`, built from `file`, lacks (only level scenes), and courts without room.
    static void CheckScene(engine::Scene scene, const std::string& file);
};
