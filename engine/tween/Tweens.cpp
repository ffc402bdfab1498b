/*
 * Turns requests such as moving, rotating or punching a transform into tweens: a factory checks
 * its target, wraps the reading and writing of one property in a driver and hands that driver over
 * to the shared pool. A driver takes its starting value in Startup and writes the property for a
 * given elapsed time in Evaluate, so Startup has to come first. Transform drivers and lambdas hold
 * raw pointers, which is why the same transform is also given to the pool as the tween's target.
 * No state is kept here: the kill, count and time scale calls go straight to the pool.
 */
#include "engine/tween/Tweens.h"
#include "engine/tween/TweenCallback.h"

#include <memory>
#include <utility>

#include "engine/core/Log.h"
#include "engine/math/Mathf.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Easing.h"
#include "engine/tween/PunchPath.h"
#include "engine/tween/TweenDriver.h"
#include "engine/tween/TweenPool.h"

namespace engine {
namespace {

// The factor is not clamped, so an ease that overshoots carries past the end: Blend(2, 6, 1.25)
// gives 7. The vector and colour overloads inherit this for each component.
float Blend(float a, float b, float f) {
    return a + (b - a) * f;
}
Vector3 Blend(const Vector3& a, const Vector3& b, float f) {
    return {Blend(a.x, b.x, f), Blend(a.y, b.y, f), Blend(a.z, b.z, f)};
}
Color Blend(const Color& a, const Color& b, float f) {
    return {Blend(a.r, b.r, f), Blend(a.g, b.g, f), Blend(a.b, b.b, f), Blend(a.a, b.a, f)};
}

// Works for a V that has a Blend overload. The overloads must stay declared above this template,
// because argument-dependent lookup finds nothing for a plain float.
template <class V>
class ValueDriver final : public TweenDriver {
public:
    ValueDriver(TweenGetter<V> get, TweenSetter<V> set, V end) : get(std::move(get)), set(std::move(set)), end(end) {}

    void Startup() override { start = get(); }
    void Evaluate(float elapsed, float duration, Ease ease, float overshoot, float period) override {
        // The last write uses the end value itself, so neither rounding nor the shape of the ease
        // can leave the property slightly off. It also catches a zero duration (0 >= 0) before the
        // easing is asked to work with it.
        if (elapsed >= duration) {
            set(end);
            return;
        }
        set(Blend(start, end, Easing::Evaluate(ease, elapsed, duration, overshoot, period)));
    }

private:
    TweenGetter<V> get;
    TweenSetter<V> set;
    V start{};
    V end;
};

class QuaternionDriver final : public TweenDriver {
public:
    QuaternionDriver(Transform* transform, const Quaternion& end) : transform(transform), end(end) {}

    void Startup() override { start = transform->Rotation(); }
    void Evaluate(float elapsed, float duration, Ease ease, float overshoot, float period) override {
        if (elapsed >= duration) {
            transform->SetRotation(end);
            return;
        }
        const float f = Easing::Evaluate(ease, elapsed, duration, overshoot, period);
        // Unclamped, so that a factor below 0 or above 1 from the ease swings past the two
        // rotations instead of stopping at them.
        transform->SetRotation(Quaternion::SlerpUnclamped(start, end, f));
    }

private:
    Transform* transform;
    Quaternion start;
    Quaternion end;
};

// Each Euler angle travels at most half a turn, so a turn from 350° to 10° goes through 0°.
class EulerDriver final : public TweenDriver {
public:
    EulerDriver(Transform* transform, const Vector3& end) : transform(transform), end(end) {}

    void Startup() override {
        start = transform->EulerAngles();
        // The signed shortest difference per axis: from 350 to 10 it is +20, not -340, so halfway
        // the angle is 360, which is the same as 0.
        change = {Mathf::DeltaAngle(start.x, end.x), Mathf::DeltaAngle(start.y, end.y),
                  Mathf::DeltaAngle(start.z, end.z)};
    }
    void Evaluate(float elapsed, float duration, Ease ease, float overshoot, float period) override {
        if (elapsed >= duration) {
            // Written from the requested angles rather than start + change, which may name the
            // same turn differently (370 for 10) and carries rounding.
            transform->SetRotation(Quaternion::Euler(end));
            return;
        }
        const float f = Easing::Evaluate(ease, elapsed, duration, overshoot, period);
        transform->SetRotation(Quaternion::Euler(start + change * f));
    }

private:
    Transform* transform;
    Vector3 start;
    Vector3 change;
    Vector3 end;
};

// Swings the local scale around the value found at Startup and finishes by writing that value
// back. The path gets no duration when evaluated, so it must have been built for the same duration
// the tween runs with.
class PunchDriver final : public TweenDriver {
public:
    PunchDriver(Transform* transform, PunchPath path) : transform(transform), path(std::move(path)) {}

    void Startup() override { base = transform->LocalScale(); }
    void Evaluate(float elapsed, float duration, Ease ease, float overshoot, float period) override {
        if (elapsed >= duration) {
            transform->SetLocalScale(base);
            return;
        }
        transform->SetLocalScale(path.Evaluate(base, elapsed, ease, overshoot, period));
    }

private:
    Transform* transform;
    PunchPath path;
    Vector3 base;
};

// A punch is the largest driver; it must still come from the driver free list.
static_assert(sizeof(PunchDriver) <= TweenDriver::kBlockSize);

// Resolves the reference once for the factories. `what` is the verb placed in the warning, as in
// "cannot move a missing transform"; on null the caller returns an empty handle.
Transform* Require(const Ref<Transform>& transform, const char* what) {
    Transform* t = transform.Get();
    if (t == nullptr)
        Log::Warning(std::string("cannot ") + what + " a missing transform; no tween was made");
    return t;
}

template <class V>
Tween MakeValueTween(TweenGetter<V> getter, TweenSetter<V> setter, const V& end, float duration,
                     const Ref<Object>& target) {
    // Checked up front because the driver calls both functions later without testing them.
    if (!getter || !setter) {
        Log::Warning("a tween needs both a getter and a setter; no tween was made");
        return Tween();
    }
    // Slot 0 means that no target was given, which is allowed and leaves the tween tied to no
    // object. A nonzero slot that no longer resolves is a destroyed object and is refused.
    if (target.Handle().slot != 0 && !target) {
        Log::Warning("cannot tween a destroyed object; no tween was made");
        return Tween();
    }
    return TweenPool::Get().Create(std::make_unique<ValueDriver<V>>(std::move(getter), std::move(setter), end),
                                   duration, target);
}

}  // namespace

Tween Tweens::To(TweenGetter<float> getter, TweenSetter<float> setter, float end, float duration,
                 const Ref<Object>& target) {
    return MakeValueTween<float>(std::move(getter), std::move(setter), end, duration, target);
}

Tween Tweens::To(TweenGetter<Vector3> getter, TweenSetter<Vector3> setter, const Vector3& end, float duration,
                 const Ref<Object>& target) {
    return MakeValueTween<Vector3>(std::move(getter), std::move(setter), end, duration, target);
}

Tween Tweens::To(TweenGetter<Color> getter, TweenSetter<Color> setter, const Color& end, float duration,
                 const Ref<Object>& target) {
    return MakeValueTween<Color>(std::move(getter), std::move(setter), end, duration, target);
}

Tween Tweens::Move(const Ref<Transform>& transform, const Vector3& end, float duration) {
    Transform* t = Require(transform, "move");
    if (t == nullptr)
        return Tween();
    // The lambdas capture a bare pointer, so the trailing `t` matters: as the target, it lets the
    // pool end the tween when the transform is destroyed.
    return To([t] { return t->Position(); }, [t](Vector3 v) { t->SetPosition(v); }, end, duration, t);
}

Tween Tweens::MoveX(const Ref<Transform>& transform, float end, float duration) {
    Transform* t = Require(transform, "move");
    if (t == nullptr)
        return Tween();
    return To([t] { return t->Position().x; },
              [t](float v) {
                  // The position is read again at each write and only x is replaced, so y and z
                  // keep whatever other code or a MoveY running alongside has set.
                  Vector3 p = t->Position();
                  p.x = v;
                  t->SetPosition(p);
              },
              end, duration, t);
}

Tween Tweens::MoveY(const Ref<Transform>& transform, float end, float duration) {
    Transform* t = Require(transform, "move");
    if (t == nullptr)
        return Tween();
    return To([t] { return t->Position().y; },
              [t](float v) {
                  Vector3 p = t->Position();
                  p.y = v;
                  t->SetPosition(p);
              },
              end, duration, t);
}

Tween Tweens::MoveZ(const Ref<Transform>& transform, float end, float duration) {
    Transform* t = Require(transform, "move");
    if (t == nullptr)
        return Tween();
    return To([t] { return t->Position().z; },
              [t](float v) {
                  Vector3 p = t->Position();
                  p.z = v;
                  t->SetPosition(p);
              },
              end, duration, t);
}

Tween Tweens::LocalMove(const Ref<Transform>& transform, const Vector3& end, float duration) {
    Transform* t = Require(transform, "move");
    if (t == nullptr)
        return Tween();
    return To([t] { return t->LocalPosition(); }, [t](Vector3 v) { t->SetLocalPosition(v); }, end, duration, t);
}

Tween Tweens::Rotate(const Ref<Transform>& transform, const Vector3& end, float duration) {
    Transform* t = Require(transform, "rotate");
    if (t == nullptr)
        return Tween();
    // Goes to the pool directly because angles need their own driver rather than a plain blend;
    // Require has already done the target check.
    return TweenPool::Get().Create(std::make_unique<EulerDriver>(t, end), duration, t);
}

Tween Tweens::Rotate(const Ref<Transform>& transform, const Quaternion& end, float duration) {
    Transform* t = Require(transform, "rotate");
    if (t == nullptr)
        return Tween();
    return TweenPool::Get().Create(std::make_unique<QuaternionDriver>(t, end), duration, t);
}

Tween Tweens::Scale(const Ref<Transform>& transform, const Vector3& end, float duration) {
    Transform* t = Require(transform, "scale");
    if (t == nullptr)
        return Tween();
    return To([t] { return t->LocalScale(); }, [t](Vector3 v) { t->SetLocalScale(v); }, end, duration, t);
}

Tween Tweens::PunchScale(const Ref<Transform>& transform, const Vector3& punch, float duration, int vibrato,
                         float elasticity) {
    Transform* t = Require(transform, "punch");
    if (t == nullptr)
        return Tween();
    // Negative and NaN durations both fail the comparison and become 0. The path and the tween
    // must share this value; at 0 the first evaluation simply writes the base scale.
    const float d = duration > 0 ? duration : 0;
    return TweenPool::Get().Create(std::make_unique<PunchDriver>(t, PunchPath::Build(punch, d, vibrato, elasticity)), d,
                                   t);
}

Sequence Tweens::CreateSequence() {
    return Sequence(TweenPool::Get().CreateSequence());
}

// Built as a sequence that holds nothing but an interval, with the callback run when that step
// completes. No target is set, so destroying an object the callback uses does not cancel the call.
Tween Tweens::DelayedCall(float delay, TweenCallback callback, bool independent) {
    Sequence call = CreateSequence();
    call.AppendInterval(delay > 0 ? delay : 0);
    call.OnStepComplete(std::move(callback));
    call.SetUpdate(independent);
    return call;
}

int Tweens::Kill(const Ref<Object>& target, bool complete) {
    return TweenPool::Get().KillTarget(target.Handle(), complete);
}

int Tweens::KillAll(bool complete) {
    return TweenPool::Get().KillAll(complete);
}

bool Tweens::IsTweening(const Ref<Object>& target) {
    // Relies on the pool's count of top-level tweens, so one nested in a sequence does not count
    // by itself.
    return TweenPool::Get().CountTarget(target.Handle()) > 0;
}

int Tweens::ActiveCount() {
    return TweenPool::Get().ActiveCount();
}

void Tweens::SetTimeScale(float scale) {
    // Negative and NaN scales are stored as 0, so this setter cannot make tweens run backwards: -2
    // becomes 0, while 0.5 stays and halves the speed.
    TweenPool::Get().timeScale = scale > 0 ? scale : 0;
}

float Tweens::TimeScale() {
    return TweenPool::Get().timeScale;
}

}  // namespace engine
