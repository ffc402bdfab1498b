#pragma once

#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenCallback.h"

namespace engine {

class Transform;

/// Makes tweens. Every tween starts playing at once, eased OutQuad, on scaled time in the normal update; its
/// start value is read at its first update (after any delay), not here. A tween on a missing target is not
/// made: the call logs a warning and returns a dead handle.
///
/// Tweens of a component's value are two lines over To(): a getter, a setter and the component as target, so
/// that the tween dies with it instead of writing to a destroyed object.
class Tweens {
public:
    /// Tweens a float from `getter()` to `end` through `setter`; `target` (optional) ties it to an object.
    static Tween To(TweenGetter<float> getter, TweenSetter<float> setter, float end, float duration,
                    const Ref<Object>& target = {});
    /// Tweens a vector component-wise.
    static Tween To(TweenGetter<Vector3> getter, TweenSetter<Vector3> setter, const Vector3& end, float duration,
                    const Ref<Object>& target = {});
    /// Tweens a colour component-wise in RGBA (no colour-space conversion).
    static Tween To(TweenGetter<Color> getter, TweenSetter<Color> setter, const Color& end, float duration,
                    const Ref<Object>& target = {});

    /// Moves the world position to `end`.
    static Tween Move(const Ref<Transform>& transform, const Vector3& end, float duration);
    /// Moves the world position's x only.
    static Tween MoveX(const Ref<Transform>& transform, float end, float duration);
    /// Moves the world position's y only.
    static Tween MoveY(const Ref<Transform>& transform, float end, float duration);
    /// Moves the world position's z only.
    static Tween MoveZ(const Ref<Transform>& transform, float end, float duration);
    /// Moves the local position to `end`.
    static Tween LocalMove(const Ref<Transform>& transform, const Vector3& end, float duration);
    /// Turns the world rotation to the Euler angles `end`, each axis the short way round.
    static Tween Rotate(const Ref<Transform>& transform, const Vector3& end, float duration);
    /// Turns the world rotation to `end` along the arc between the two rotations.
    static Tween Rotate(const Ref<Transform>& transform, const Quaternion& end, float duration);
    /// Scales the local scale to `end`.
    static Tween Scale(const Ref<Transform>& transform, const Vector3& end, float duration);
    /// Swings the local scale around its value by `punch` and back to exactly that value (see PunchPath).
    /// An ease set on the punch applies to every swing.
    static Tween PunchScale(const Ref<Transform>& transform, const Vector3& punch, float duration, int vibrato = 10,
                            float elasticity = 1.0f);

    /// An empty sequence to fill before its first update.
    static Sequence CreateSequence();
    /// Calls `callback` after `delay` seconds (0 for a negative delay) of the host clock, unaffected by the time
    /// scale unless `independent` is false. Killing it cancels the call; completing it makes the call at once.
    static Tween DelayedCall(float delay, TweenCallback callback, bool independent = true);

    /// Kills every top-level tween whose target is `target` (completing them first when `complete`).
    static int Kill(const Ref<Object>& target, bool complete = false);
    /// Kills every top-level tween.
    static int KillAll(bool complete = false);
    /// True when some live tween has `target` as its target.
    static bool IsTweening(const Ref<Object>& target);
    /// Number of live top-level tweens.
    static int ActiveCount();
    /// Multiplies the speed of every tween (1 by default; back to 1 at a runtime reset).
    static void SetTimeScale(float scale);
    /// The layer's time scale.
    static float TimeScale();
};

}  // namespace engine
