#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <utility>

namespace engine {

/// What a routine waits for at a `co_await` (made by the functions below). A routine always suspends at a
/// wait, even one that is already satisfied, and is first checked in the next frame (the fixed-step and
/// end-of-frame waits at their next pass). Where it resumes:
///
/// - next frame, scaled and real seconds, predicates: in the routine phase, after the frame hooks;
/// - fixed update: right after the next physics step;
/// - end of frame: after rendering, in this frame if suspended before that point.
class Wait {
public:
    /// The kinds of wait.
    enum class Kind { NextFrame, Seconds, SecondsRealtime, Until, While, FixedUpdate, EndOfFrame };

    /// A wait of `kind` with its duration or predicate.
    Wait(Kind kind, float seconds = 0, std::function<bool()> predicate = {})
        : kind(kind), seconds(seconds), predicate(std::move(predicate)) {}

    /// Awaiting: a wait always suspends.
    bool await_ready() const { return false; }
    /// Awaiting: hands the wait to the scheduler.
    template <class Promise>
    void await_suspend(std::coroutine_handle<Promise> awaiting) {
        Suspend(awaiting.promise().slot, std::move(*this));
    }
    /// Awaiting: nothing to hand back.
    void await_resume() const {}

    /// What is waited for.
    Kind kind;
    /// The duration of the seconds waits.
    float seconds;
    /// The condition of the predicate waits.
    std::function<bool()> predicate;

private:
    static void Suspend(std::uint32_t slot, Wait&& wait);
};

/// Resumes in the next frame's routine phase.
inline Wait NextFrame() {
    return Wait(Wait::Kind::NextFrame);
}
/// Resumes in the first frame whose scaled time is at least `seconds` after now; never while the time scale is
/// 0 (a wait of 0 or less resumes in the next frame whose time scale is above 0).
inline Wait WaitForSeconds(float seconds) {
    return Wait(Wait::Kind::Seconds, seconds);
}
/// WaitForSeconds() on the host clock, unaffected by the time scale.
inline Wait WaitForSecondsRealtime(float seconds) {
    return Wait(Wait::Kind::SecondsRealtime, seconds);
}
/// Resumes in the first frame's routine phase, from the next one on, in which `predicate` is true (a missing
/// predicate counts as true).
inline Wait WaitUntil(std::function<bool()> predicate) {
    return Wait(Wait::Kind::Until, 0, std::move(predicate));
}
/// Resumes in the first frame, from the next one on, in which `predicate` is false (a missing one counts as
/// false).
inline Wait WaitWhile(std::function<bool()> predicate) {
    return Wait(Wait::Kind::While, 0, std::move(predicate));
}
/// Resumes right after the next physics step (none happen while the time scale is 0).
inline Wait WaitForFixedUpdate() {
    return Wait(Wait::Kind::FixedUpdate);
}
/// Resumes at the end of the frame, after rendering.
inline Wait WaitForEndOfFrame() {
    return Wait(Wait::Kind::EndOfFrame);
}

}  // namespace engine
