#pragma once

#include <cstdint>

#include "engine/core/Ref.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenCallback.h"

namespace engine {

/// How a looping tween starts its next loop: from the start again, or backwards from where it ended.
enum class LoopType { Restart, Yoyo };

/// Where in the frame a tween advances: with the tween update after the frame hooks, or after the late hooks.
enum class UpdateType { Normal, Late };

/// A handle to a running tween (or sequence). It is a small value that may be kept after the tween died:
/// every operation on a dead tween does nothing and every query answers as for a dead tween.
///
/// Life of a tween: it is made playing; at its first update after creation and after its delay it captures
/// its start values, fires OnStart and OnPlay, then advances every frame by the scaled frame delta (the host
/// clock's delta when independent) times the layer's and its own time scale. After its last loop it fires
/// OnStepComplete and OnComplete, and is then killed (auto-kill) unless a completion callback restarted it.
/// Killing fires OnKill. A tween inside a sequence belongs to the sequence and cannot be played, paused,
/// restarted, completed or killed on its own.
///
/// Safe mode: a tween whose callback or setter throws is logged and killed; a tween whose target or linked
/// object is destroyed is killed before it writes again (a dead target is logged, a dead link is not).
class Tween {
public:
    /// A handle to no tween.
    Tween() = default;

    /// True while the tween exists (not yet killed).
    bool IsActive() const;
    /// True while it exists, plays and has not completed.
    bool IsPlaying() const;
    /// True once its last loop ended (until it is restarted or killed).
    bool IsComplete() const;
    /// Seconds of one loop (0 for a dead tween).
    float Duration() const;
    /// Seconds played so far over all loops, without the delay.
    float Elapsed() const;
    /// Number of loops finished.
    int CompletedLoops() const;
    /// True while the tween exists.
    explicit operator bool() const { return IsActive(); }

    /// Sets the curve (OutQuad by default, Linear for sequences).
    Tween& SetEase(Ease ease);
    /// Sets the curve with the overshoot of the back eases (1.70158 by default).
    Tween& SetEase(Ease ease, float overshoot);
    /// Sets the curve with the amplitude and period of the elastic eases (period 0 picks one from the duration).
    Tween& SetEase(Ease ease, float amplitude, float period);
    /// Waits `seconds` (0 for a negative value) before starting; set it before the tween starts or is nested.
    Tween& SetDelay(float seconds);
    /// Plays `loops` times (−1 forever, 0 counts as 1); set it before the tween starts or is nested.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    /// Whether the tween is killed once it completes (on by default).
    Tween& SetAutoKill(bool autoKill);
    /// Independent tweens advance on the host clock, unaffected by the time scale.
    Tween& SetUpdate(bool independent);
    /// Chooses the update phase and the clock.
    Tween& SetUpdate(UpdateType type, bool independent = false);
    /// Multiplies this tween's speed (1 by default; negative counts as 0).
    Tween& SetTimeScale(float scale);
    /// Kills the tween, without completing it, when `owner` is destroyed.
    Tween& SetLink(const Ref<Object>& owner);
    /// Records the object the tween animates (for Tweens::Kill(target)); it is killed if the target dies.
    Tween& SetTarget(const Ref<Object>& target);

    /// Called the first time the tween plays, after its delay.
    Tween& OnStart(TweenCallback callback);
    /// Called each time the tween starts playing (after its delay, after Play, after Restart).
    Tween& OnPlay(TweenCallback callback);
    /// Called after every update while it plays.
    Tween& OnUpdate(TweenCallback callback);
    /// Called at the end of every loop.
    Tween& OnStepComplete(TweenCallback callback);
    /// Called at the end of the last loop (never for endless loops), also on Complete().
    Tween& OnComplete(TweenCallback callback);
    /// Called when the tween is killed, for whatever reason (auto-kill included).
    Tween& OnKill(TweenCallback callback);

    /// Resumes a paused tween (no effect once complete).
    void Play();
    /// Freezes the tween where it is.
    void Pause();
    /// Rewinds to the start values (and the delay when `includeDelay`) and plays again; ignored once killed.
    void Restart(bool includeDelay = true);
    /// Jumps to the end and fires the completion callbacks (a sequence skips its internal callbacks); then
    /// auto-kill applies. Ignored for endless loops, once complete, and once killed.
    void Complete();
    /// Kills the tween now (completing it first when `complete`); fires OnKill. Ignored once killed.
    void Kill(bool complete = false);

    /// Two handles are equal when they name the same tween.
    friend bool operator==(const Tween& a, const Tween& b) = default;

protected:
    friend class TweenPool;
    Tween(std::uint32_t index, std::uint32_t generation) : index(index), generation(generation) {}

    std::uint32_t index = 0;
    std::uint32_t generation = 0;
};

}  // namespace engine
