/*
 * Turns calls on a small handle into reads and writes of the pooled record it names. Each query
 * and setter looks the record up afresh through Resolve, which yields null for a killed or stale
 * handle, so queries then answer false or 0 and setters change nothing. Setters return the handle
 * itself so that calls can be chained. Play, Pause, Restart, Complete and Kill go through
 * TweenPool instead, which turns nested tweens away and guards the callbacks that completing or
 * killing may run.
 */
#include "engine/tween/Tween.h"
#include "engine/tween/TweenCallback.h"

#include "engine/tween/TweenPool.h"

namespace engine {
namespace {

TweenPool& Pool() {
    return TweenPool::Get();
}

}  // namespace

bool Tween::IsActive() const {
    return Pool().Resolve(*this) != nullptr;
}

bool Tween::IsPlaying() const {
    const TweenRecord* r = Pool().Resolve(*this);
    return r != nullptr && r->playing && !r->complete;
}

// The flag is set before the completion callbacks run, so with auto-kill on this reads true inside
// them and false once the kill has followed.
bool Tween::IsComplete() const {
    const TweenRecord* r = Pool().Resolve(*this);
    return r != nullptr && r->complete;
}

float Tween::Duration() const {
    const TweenRecord* r = Pool().Resolve(*this);
    return r != nullptr ? static_cast<float>(r->duration) : 0.0f;
}

// The position runs over all loops: halfway through the third loop of a 2 s tween this gives 5,
// while Duration gives 2.
float Tween::Elapsed() const {
    const TweenRecord* r = Pool().Resolve(*this);
    return r != nullptr ? static_cast<float>(r->position) : 0.0f;
}

int Tween::CompletedLoops() const {
    const TweenRecord* r = Pool().Resolve(*this);
    return r != nullptr ? r->completedLoops : 0;
}

Tween& Tween::SetEase(Ease ease) {
    if (TweenRecord* r = Pool().Resolve(*this))
        r->ease = ease;
    return *this;
}

Tween& Tween::SetEase(Ease ease, float overshoot) {
    if (TweenRecord* r = Pool().Resolve(*this)) {
        r->ease = ease;
        r->overshoot = overshoot;
    }
    return *this;
}

Tween& Tween::SetEase(Ease ease, float amplitude, float period) {
    if (TweenRecord* r = Pool().Resolve(*this)) {
        r->ease = ease;
        // The amplitude shares the overshoot field with the back eases, so the overload called
        // last decides its value.
        r->overshoot = amplitude;
        r->period = period;
    }
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    TweenRecord* r = Pool().Resolve(*this);
    if (r != nullptr && !r->started && r->parent < 0) {
        r->delay = seconds > 0 ? seconds : 0;
        r->delayElapsed = 0;
        // A zero delay counts as served at once. A positive one is counted from zero, even if part
        // of an earlier delay had already passed.
        r->delayComplete = r->delay <= 0;
    }
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
    TweenRecord* r = Pool().Resolve(*this);
    if (r != nullptr && !r->started && r->parent < 0) {
        // So -5 becomes -1, 0 becomes 1 and 3 stays 3. The pool takes a negative count as endless
        // and multiplies the others by the duration.
        r->loops = loops < 0 ? -1 : (loops == 0 ? 1 : loops);
        r->loopType = type;
    }
    return *this;
}

Tween& Tween::SetAutoKill(bool autoKill) {
    if (TweenRecord* r = Pool().Resolve(*this))
        r->autoKill = autoKill;
    return *this;
}

Tween& Tween::SetUpdate(bool independent) {
    if (TweenRecord* r = Pool().Resolve(*this))
        r->independent = independent;
    return *this;
}

Tween& Tween::SetUpdate(UpdateType type, bool independent) {
    if (TweenRecord* r = Pool().Resolve(*this)) {
        r->updateType = type;
        r->independent = independent;
    }
    return *this;
}

Tween& Tween::SetTimeScale(float scale) {
    // Zero holds the tween still without pausing it, because the pool multiplies each delta, the
    // delay's included, by this scale.
    if (TweenRecord* r = Pool().Resolve(*this))
        r->timeScale = scale > 0 ? scale : 0;
    return *this;
}

Tween& Tween::SetLink(const Ref<Object>& owner) {
    if (TweenRecord* r = Pool().Resolve(*this))
        r->link = owner.Handle();
    return *this;
}

Tween& Tween::SetTarget(const Ref<Object>& target) {
    if (TweenRecord* r = Pool().Resolve(*this))
        r->target = target.Handle();
    return *this;
}

Tween& Tween::OnStart(TweenCallback callback) {
    if (TweenRecord* r = Pool().Resolve(*this))
        r->onStart = std::move(callback);
    return *this;
}

Tween& Tween::OnPlay(TweenCallback callback) {
    if (TweenRecord* r = Pool().Resolve(*this))
        r->onPlay = std::move(callback);
    return *this;
}

Tween& Tween::OnUpdate(TweenCallback callback) {
    if (TweenRecord* r = Pool().Resolve(*this))
        r->onUpdate = std::move(callback);
    return *this;
}

Tween& Tween::OnStepComplete(TweenCallback callback) {
    if (TweenRecord* r = Pool().Resolve(*this))
        r->onStepComplete = std::move(callback);
    return *this;
}

Tween& Tween::OnComplete(TweenCallback callback) {
    if (TweenRecord* r = Pool().Resolve(*this))
        r->onComplete = std::move(callback);
    return *this;
}

Tween& Tween::OnKill(TweenCallback callback) {
    if (TweenRecord* r = Pool().Resolve(*this))
        r->onKill = std::move(callback);
    return *this;
}

void Tween::Play() {
    Pool().Play(*this);
}

void Tween::Pause() {
    Pool().Pause(*this);
}

void Tween::Restart(bool includeDelay) {
    Pool().Restart(*this, includeDelay);
}

void Tween::Complete() {
    Pool().Complete(*this);
}

void Tween::Kill(bool complete) {
    Pool().Kill(*this, complete);
}

}  // namespace engine
