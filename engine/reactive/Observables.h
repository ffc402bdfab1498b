#pragma once

#include <cstdint>

#include "engine/reactive/Observable.h"

namespace engine {

/// Streams made from the frame clock. Each subscription arms its own timer; disposing the subscription
/// before the timer fires cancels it. Values are 0, 1, 2, ...; handlers run in the routine phase of the frame.
class Observables {
public:
    /// One value (0) `seconds` of scaled game time after subscribing, then completion. A due time of 0 or less
    /// fires on the next frame, never inside Subscribe. Time scale 0 holds it; scene loads do not end it.
    static Observable<std::int64_t> Timer(float seconds);
    /// Timer() on the host clock, unaffected by the time scale.
    static Observable<std::int64_t> TimerIgnoringTimeScale(float seconds);
    /// A value every `period` seconds of scaled game time (every frame for 0 or less), first after one period.
    static Observable<std::int64_t> Interval(float period);
    /// Interval() on the host clock, unaffected by the time scale.
    static Observable<std::int64_t> IntervalIgnoringTimeScale(float period);
};

}  // namespace engine
