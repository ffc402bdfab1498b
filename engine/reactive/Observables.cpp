/*
 * Describes timers without starting them: a TimerSource only stores the settings, and each
 * Subscribe() arms a separate timer in FrameTimers. A period of -1 selects a one-shot timer.
 */
#include "engine/reactive/Observables.h"

#include <memory>

#include "engine/reactive/FrameTimers.h"

namespace engine {
namespace {

class TimerSource final : public Observable<std::int64_t>::Source {
public:
    TimerSource(bool unscaled, double due, double period) : unscaled(unscaled), due(due), period(period) {}
    Disposable Subscribe(Observer<std::int64_t> observer) override {
        return FrameTimers::Get().Add(unscaled, due, period, std::move(observer));
    }

private:
    bool unscaled;
    double due;
    double period;
};

Observable<std::int64_t> Make(bool unscaled, float due, float period) {
    return Observable<std::int64_t>(std::make_shared<TimerSource>(unscaled, due, period));
}

}  // namespace

Observable<std::int64_t> Observables::Timer(float seconds) {
    return Make(false, seconds, -1);
}

Observable<std::int64_t> Observables::TimerIgnoringTimeScale(float seconds) {
    return Make(true, seconds, -1);
}

Observable<std::int64_t> Observables::Interval(float period) {
    // FrameTimers reads a negative period as one-shot, so it is clamped here: Interval(-2) becomes
    // due 0 and period 0, which fires every frame.
    float p = period > 0 ? period : 0;
    return Make(false, p, p);
}

Observable<std::int64_t> Observables::IntervalIgnoringTimeScale(float period) {
    float p = period > 0 ? period : 0;
    return Make(true, p, p);
}

}  // namespace engine
