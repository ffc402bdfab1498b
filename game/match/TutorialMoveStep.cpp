/*
 * Compares the player's position with the one noted when the step began.
 */
#include "game/match/TutorialMoveStep.h"

#include "engine/scene/Transform.h"
#include "game/match/Player.h"

ENGINE_REGISTER(TutorialMoveStep, "game.match") {
    Field("distance", &TutorialMoveStep::distance);
}

void TutorialMoveStep::Begin() {
    if (Player* p = GetPlayer())
        start = p->GetTransform()->Position();
}

bool TutorialMoveStep::IsDone() {
    Player* p = GetPlayer();
    if (p == nullptr)
        return false;
    engine::Vector3 moved = p->GetTransform()->Position() - start;
    // Height is dropped, so only ground travel counts, measured straight from the start: running
    // out and back brings it down again.
    moved.y = 0.0f;
    return moved.Magnitude() >= distance;
}
