/*
 * Counts game time down and sends a ball on its way whenever the time runs out. One running
 * counter, taken modulo the length of each list, picks both ball and target, so the lists may
 * differ in length.
 */
#include "game/match/PracticeBallServe.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"

ENGINE_REGISTER(PracticeBallServe, "game.match") {
    Field("balls", &PracticeBallServe::balls);
    Field("targets", &PracticeBallServe::targets);
    Field("from", &PracticeBallServe::from);
    Field("speed", &PracticeBallServe::speed);
    Field("interval", &PracticeBallServe::interval);
    Field("aim", &PracticeBallServe::aim);
}

void PracticeBallServe::Start() {
    if (interval <= 0.0f) {
        engine::Log::Warning("The ball serve on '" + GetGameObject()->Name() + "' has interval " +
                                 std::to_string(interval) + "; it serves every second instead.",
                             this);
        // With an interval of zero or less the countdown would never rise above zero, and every
        // frame would serve.
        interval = 1.0f;
    }
    untilNext = 0.0f;
}

void PracticeBallServe::Update() {
    untilNext -= engine::Time::DeltaTime();
    if (untilNext > 0.0f)
        return;
    // Adding keeps the overshoot: at -0.1 with an interval of 2.5 the next wait is 2.4, so serves
    // do not drift late.
    untilNext += interval;
    Serve();
}

void PracticeBallServe::Serve() {
    if (balls.empty() || targets.empty())
        return;
    engine::Rigidbody* ball = balls[static_cast<std::size_t>(served) % balls.size()].Get();
    const engine::Vector3 target = targets[static_cast<std::size_t>(served) % targets.size()];
    ++served;
    // The counter has already moved on, so this is the following target. It is set before the null
    // check, so a missing ball does not hold the aim back.
    if (engine::Transform* next = aim.Get())
        next->SetPosition(targets[static_cast<std::size_t>(served) % targets.size()]);
    if (ball == nullptr)
        return;
    ball->SetPosition(from);
    // Clears the spin left from the ball's previous flight.
    ball->SetAngularVelocity(engine::Vector3::Zero());
    ball->SetVelocity((target - from).Normalized() * speed);
    ball->WakeUp();
}
