#pragma once

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/ui/RectTransform.h"
#include "game/kit/tutorial/KelTutorialItemHandlerBase.h"
#include "game/match/TutorialPointTarget.h"

class BallThrower;
class KelBounceEffect;
class Player;

/// Base of the match's tutorial steps: each one is completed by what the player does in the match, never by a tap
/// on the tutorial itself.
///
/// When its step starts it puts the step's indicator anchor over what the step is about (projected once, from a
/// little above it, onto the screen) and restarts the indicator's hop from the anchor, then checks every frame
/// while its item runs whether the player has done it. A step already done when it starts (a player quicker
/// than the text) completes at once.
class TutorialStepHandler : public KelTutorialItemHandlerBase {
    ENGINE_TYPE(TutorialStepHandler, KelTutorialItemHandlerBase)
public:
    /// The player of the level, or null.
    Player* GetPlayer();
    /// The player's thrower, or null.
    BallThrower* Thrower();

protected:
    /// Places the pointer, then starts watching the player.
    void WhenStarted() override;
    /// Completes the item once the player has done what the step asks.
    void Update() override;
    /// Called when the step starts, before the first check.
    virtual void Begin() {}
    /// True once the player has done what the step asks.
    virtual bool IsDone() = 0;

private:
    bool PointOf(engine::Vector3& outWorld);
    void PlacePointer();
    void RestartHop();

    engine::Ref<engine::RectTransform> anchor;
    TutorialPointTarget pointAt = TutorialPointTarget::None;
    float heightAbove = 1.2f;
    engine::Ref<KelBounceEffect> hop;
    engine::Ref<Player> player;
};
