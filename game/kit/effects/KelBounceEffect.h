#pragma once

#include "engine/reactive/Disposable.h"
#include "engine/scene/Component.h"
#include "engine/tween/Sequence.h"

/// Makes its object hop up and down without end while enabled.
///
/// A hop rises BounceHeight() world units over half of BounceTime() (OutQuad, decelerating) and falls back over
/// the other half (InQuad, accelerating); a new hop starts every BounceTime() seconds of game time, the first one
/// at once. Disabling stops new hops; a hop under way still comes down. Only the world y moves.
///
/// A hop that is still under way when the next one is due (a frame late, or after BounceTime() was shortened) is
/// landed first, so every hop starts from the ground and the object never creeps upwards.
class KelBounceEffect : public engine::Component {
    ENGINE_TYPE(KelBounceEffect, engine::Component)
public:
    /// Made when the component is added; its settings come from the scene file.
    KelBounceEffect() = default;

    /// Seconds of one whole hop, and between the starts of two hops.
    virtual float BounceTime() const { return bounceTime; }
    /// Sets the seconds of one hop (read at the next start and at every hop).
    virtual void SetBounceTime(float value) { bounceTime = value; }
    /// Height of a hop in world units.
    virtual float BounceHeight() const { return bounceHeight; }
    /// Sets the height of a hop.
    virtual void SetBounceHeight(float value) { bounceHeight = value; }

    /// Starts hopping: one hop now, then one every BounceTime() seconds (a running timer is replaced).
    virtual void StartBounce();
    /// Stops starting hops; a hop under way finishes.
    virtual void StopBounce();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnTeardown() override;
    /// Starts one hop from the object's current world y.
    virtual void WhenBounce();

private:
    float bounceTime = 0.5f;
    float bounceHeight = 1.0f;
    engine::Disposable timer;
    engine::Sequence hop;
};
