#include "game/kit/effects/KelBounceEffect.h"

#include "engine/core/Ref.h"
#include "engine/reactive/Observables.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"

ENGINE_REGISTER(KelBounceEffect, "game.kit") {
    Field("bounceTime", &KelBounceEffect::bounceTime);
    Field("bounceHeight", &KelBounceEffect::bounceHeight);
}

void KelBounceEffect::OnEnable() {
    StartBounce();
}

void KelBounceEffect::OnDisable() {
    StopBounce();
}

void KelBounceEffect::OnTeardown() {
    StopBounce();
}

void KelBounceEffect::StartBounce() {
    StopBounce();
    WhenBounce();
    timer = engine::Observables::Interval(BounceTime()).Subscribe([this](std::int64_t) { WhenBounce(); });
}

void KelBounceEffect::StopBounce() {
    timer.Dispose();
    timer = engine::Disposable();
}

void KelBounceEffect::WhenBounce() {
    // Landing a late hop first keeps every hop's ground where the first one started.
    hop.Complete();
    engine::Ref<engine::Transform> transform(GetTransform());
    const float y = transform->Position().y;
    const float half = BounceTime() * 0.5f;
    const float top = y + BounceHeight();
    hop = engine::Tweens::CreateSequence();
    hop.Append(engine::Tweens::MoveY(transform, top, half).SetEase(engine::Ease::OutQuad));
    hop.Append(engine::Tweens::MoveY(transform, top - BounceHeight(), half).SetEase(engine::Ease::InQuad));
    // Linked to the effect so that a hop ends quietly with it (a scene unload) instead of outliving it.
    hop.SetTarget(engine::Ref<engine::Object>(transform.Get())).SetLink(engine::Ref<engine::Object>(this));
}
