/*
 * Reads and adjusts the runtime's one clock, whose times are kept as doubles and narrowed to float
 * on return. Inside a fixed step the scaled delta and scaled times switch to their fixed-step
 * counterparts, while unscaled and realtime values keep their source. Setters write to the same
 * clock.
 */
#include "engine/scene/Time.h"

#include "engine/core/LogHistory.h"
#include "engine/scene/SceneRuntime.h"

namespace engine {
namespace {
SceneRuntime::Clock& C() {
    return SceneRuntime::Get().clock;
}

// Warnings and errors carry the time and frame they were written in.
void StampLogRecord(float& outTime, int& outFrame) {
    outTime = static_cast<float>(C().realtime);
    outFrame = C().frameCount;
}
// The comma expression installs the log stamp during static initialisation; the bool exists only
// to trigger that call.
[[maybe_unused]] const bool kLogClockInstalled = (LogHistory::SetClock(&StampLogRecord), true);
}  // namespace

int Time::FrameCount() {
    return C().frameCount;
}
float Time::DeltaTime() {
    return static_cast<float>(C().inFixedStep ? C().fixedDelta : C().scaledDelta);
}
float Time::UnscaledDeltaTime() {
    return static_cast<float>(C().unscaledDelta);
}
float Time::ScaledTime() {
    return static_cast<float>(C().inFixedStep ? C().fixedTime : C().time);
}
float Time::UnscaledTime() {
    return static_cast<float>(C().unscaledTime);
}
float Time::RealtimeSinceStartup() {
    return static_cast<float>(C().realtime);
}
float Time::TimeSinceLevelLoad() {
    // With levelLoadTime 10, time 12.5 and fixedTime 12.48, this gives 2.48 inside a fixed step
    // and 2.5 outside.
    return static_cast<float>((C().inFixedStep ? C().fixedTime : C().time) - C().levelLoadTime);
}
float Time::FixedDeltaTime() {
    return static_cast<float>(C().fixedDelta);
}
void Time::SetFixedDeltaTime(float seconds) {
    // Zero, negative and NaN values leave the previous step in place.
    if (seconds > 0)
        C().fixedDelta = seconds;
}
float Time::FixedTime() {
    return static_cast<float>(C().fixedTime);
}
float Time::TimeScale() {
    return static_cast<float>(C().timeScale);
}
void Time::SetTimeScale(float scale) {
    // Negative scales become 0, so scaled time can pause but not be set to run backwards.
    C().timeScale = scale < 0 ? 0 : scale;
}
float Time::MaximumDeltaTime() {
    return static_cast<float>(C().maximumDelta);
}
void Time::SetMaximumDeltaTime(float seconds) {
    if (seconds > 0)
        C().maximumDelta = seconds;
}
bool Time::InFixedStep() {
    return C().inFixedStep;
}

}  // namespace engine
