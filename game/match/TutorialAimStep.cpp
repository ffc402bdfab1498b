/*
 * Sums frame times while a ball is held and the pull is long enough; easing off pauses the sum
 * without clearing it.
 */
#include "game/match/TutorialAimStep.h"

#include "engine/scene/Time.h"
#include "game/match/BallThrower.h"
#include "game/match/PlayerInput.h"

ENGINE_REGISTER(TutorialAimStep, "game.match") {
    Field("seconds", &TutorialAimStep::seconds);
    Field("minPull", &TutorialAimStep::minPull);
}

void TutorialAimStep::Begin() {
    aimed = 0.0f;
    lastFrame = -1;
}

bool TutorialAimStep::IsDone() {
    BallThrower* thrower = Thrower();
    if (thrower == nullptr)
        return false;
    // With empty hands, a ball still known to the thrower is one already thrown, so the step ends
    // whatever time was summed.
    if (!thrower->HaveBall())
        return thrower->Ball() != nullptr;
    // Counted once per frame, however often the step is asked.
    const int frame = engine::Time::FrameCount();
    if (frame != lastFrame && PlayerInput::Direction().Magnitude() >= minPull) {
        lastFrame = frame;
        aimed += engine::Time::DeltaTime();
    }
    return aimed >= seconds;
}
