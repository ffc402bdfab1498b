/*
 * Takes one snapshot, at Start, of where the tagged characters and the balls stand, and hands
 * those points to the line drawer on the same object.
 */
#include "game/match/SpawnPointMarkers.h"

#include <vector>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Objects.h"
#include "engine/scene/Transform.h"
#include "game/kit/debug/KelLineDrawerOnPositionsGizmos.h"
#include "game/match/BallController.h"

ENGINE_REGISTER(SpawnPointMarkers, "game.match") {}

void SpawnPointMarkers::Start() {
    // Without a drawer there is nobody to receive the points, so the scene is not searched at all.
    auto* drawer = GetGameObject()->GetComponent<KelLineDrawerOnPositionsGizmos>();
    if (drawer == nullptr) {
        engine::Log::Warning("The spawn point markers on '" + GetGameObject()->Name() + "' have no position drawer.",
                             this);
        return;
    }
    std::vector<engine::Vector3> spawns;
    std::vector<engine::GameObject*> characters;
    engine::GameObject::FindGameObjectsWithTag("Character", characters);
    for (engine::GameObject* character : characters)
        spawns.push_back(character->GetTransform()->Position());
    for (BallController* ball : engine::FindObjectsOfType<BallController>())
        spawns.push_back(ball->GetTransform()->Position());
    // The list holds copied positions, characters before balls, so the markers stay put when the
    // objects move away.
    drawer->SetPositions(std::move(spawns));
}
