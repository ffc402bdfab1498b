#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenCallback.h"
#include "engine/tween/TweenRecord.h"

namespace engine {

/// The tween layer's storage and update (internal; game code uses Tween, Sequence and Tweens). Records live
/// in reused slots and handles carry a generation, so the per-frame update allocates nothing. A killed
/// tween's slot is recycled only at the start of the next update pass, when none of its callbacks can still
/// be running.
class TweenPool {
public:
    /// The process-wide pool.
    static TweenPool& Get();

    /// Makes a playing tween that `driver` writes, over `duration` seconds, animating `target` (may be none).
    Tween Create(std::unique_ptr<TweenDriver> driver, float duration, const Ref<Object>& target);
    /// Makes an empty playing sequence.
    Tween CreateSequence();
    /// The live record behind `tween`, or null.
    TweenRecord* Resolve(const Tween& tween);

    void Play(const Tween& tween);
    void Pause(const Tween& tween);
    void Restart(const Tween& tween, bool includeDelay);
    void Complete(const Tween& tween);
    void Kill(const Tween& tween, bool complete);

    /// The record in slot `index`, live or not (sequences walk their nesting with it).
    TweenRecord& Slot(std::uint32_t index) { return slots[index]; }
    /// The slot of the tween behind `tween`.
    static std::uint32_t IndexOf(const Tween& tween) { return tween.index; }
    /// The generation `tween` expects.
    static std::uint32_t GenerationOf(const Tween& tween) { return tween.generation; }

    /// Kills the top-level tweens whose target is `target`; returns how many.
    int KillTarget(ObjectHandle target, bool complete);
    /// Kills every top-level tween; returns how many.
    int KillAll(bool complete);
    /// Number of live top-level tweens animating `target`.
    int CountTarget(ObjectHandle target) const;
    /// Number of live top-level tweens.
    int ActiveCount() const;

    /// Advances the tweens of one update phase by this frame's deltas.
    void Update(UpdateType type);
    /// Drops every tween without callbacks (runtime reset).
    void Reset();

    /// The layer's time scale, multiplying every tween.
    float timeScale = 1;

private:
    enum class Mode { Update, Complete, Silent };
    struct Stamp {
        std::uint32_t generation;
        std::uint32_t serial;
    };

    std::uint32_t Allocate();
    TweenRecord* ResolveTopLevel(const Tween& tween, const char* operation);
    void UpdateOne(std::uint32_t index, double scaledDelta, double unscaledDelta);
    bool Startup(std::uint32_t index, Mode mode);
    void Goto(std::uint32_t index, double to, Mode mode);
    void ApplySequence(std::uint32_t index, int fromLoop, int toLoop, double to, Mode mode, Stamp stamp);
    void Move(std::uint32_t index, double from, double to, Mode mode, Stamp stamp);
    void CompleteNow(std::uint32_t index);
    void RestartNow(std::uint32_t index, bool includeDelay);
    void KillNow(std::uint32_t index, bool complete);
    void KillForDeadTarget(std::uint32_t index);
    void Fire(std::uint32_t index, TweenCallback TweenRecord::*callback);
    void FireItem(std::uint32_t index, std::size_t item);
    bool Same(std::uint32_t index, Stamp stamp) const;
    bool TargetDead(const TweenRecord& r) const;
    bool LinkDead(const TweenRecord& r) const;
    void FlushReleases();
    template <class F>
    void Guarded(std::uint32_t index, F&& action);
    void KillAfterFailure(std::uint32_t index, std::uint32_t generation, const char* failure);

    std::deque<TweenRecord> slots;  // stable addresses: callbacks may create tweens while a record is in use
    std::vector<std::uint32_t> freeSlots;
    std::vector<std::uint32_t> pendingRelease;
    std::vector<std::uint32_t> active;  // top-level tweens in creation order
};

}  // namespace engine
