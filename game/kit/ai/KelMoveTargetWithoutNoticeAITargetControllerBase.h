#pragma once

#include <array>

#include "engine/routine/Routine.h"
#include "engine/routine/RoutineHandle.h"
#include "game/kit/ai/KelAITargetControllerBase.h"

/// Heads for a target that a subclass names (GetCurrentTarget(), the collectable item the agent is after, say),
/// but now and then veers off so that the agent does not make a beeline: 2 seconds of game time towards the
/// target, 2 seconds towards a point 5 to 10 units off on each horizontal axis from where the agent stands (moved
/// onto the navigation mesh when there is one), back to the target, and so on, until the agent's code is told it
/// has arrived (IsReachedToTargetPosition, which measures to the real target, never to a deflection point).
///
/// GoToNext() returns null at once: its routine waits, a frame at a time, until GetCurrentTarget() names a target,
/// and only then sets Target() and TargetPosition(). A controller runs one routine at a time: a GoToNext() before
/// arrival ends the previous one. The routine stops with the controller's object (deactivation or destroy) and
/// ends when the real target has disappeared at a turn back.
class KelMoveTargetWithoutNoticeAITargetControllerBase : public KelAITargetControllerBase {
    ENGINE_TYPE(KelMoveTargetWithoutNoticeAITargetControllerBase, KelAITargetControllerBase)
public:
    /// Seconds spent heading for a deflection point.
    static constexpr float deflectionDuration = 2.0f;
    /// Seconds spent heading for the real target between deflections.
    static constexpr float goingCollectableItemDuration = 2.0f;
    /// How far off a deflection point lies on each horizontal axis: never nearer than 5, never farther than 10.
    const std::array<int, 12> randomMinMaxList{-10, -9, -8, -7, -6, -5, 5, 6, 7, 8, 9, 10};

    /// Heads for the current target where it is now; returns it, or null.
    engine::Transform* GoToLast() override;
    /// Starts the routine that finds the next target and deflects on the way; returns null at once.
    engine::Transform* GoToNext() override;
    /// Whether the owner is horizontally closer than `stoppingDistance` to the real target (false, and the last
    /// answer kept, without a target).
    bool IsReachedToTargetPosition(float stoppingDistance) override;

    /// True while the go-to-next routine runs.
    bool IsRoutineRunning() const { return routine.IsRunning(); }

protected:
    KelMoveTargetWithoutNoticeAITargetControllerBase() = default;

    /// The real target the agent is after, or null while there is none.
    virtual engine::Transform* GetCurrentTarget() = 0;

private:
    engine::Routine GoToNextRoutine();
    engine::Vector3 DeflectionPoint() const;

    bool isReachedToTargetPosition = false;
    engine::RoutineHandle routine;
};
