#pragma once

#include "engine/tween/Tween.h"
#include "engine/tween/TweenCallback.h"

namespace engine {

/// A tween made of other tweens placed on one timeline. Tweens put into it belong to it from then on; their
/// own delays become part of their place. The timeline's curve is Linear unless set; nested tweens keep theirs.
///
/// Items can only be added before the sequence's first update. Callbacks placed on the timeline fire when
/// playback passes them, not on Complete().
class Sequence : public Tween {
public:
    /// A handle to no sequence.
    Sequence() = default;

    /// Places `tween` at the current end.
    Sequence& Append(Tween tween);
    /// Places `tween` at the start of the item added last.
    Sequence& Join(Tween tween);
    /// Places `tween` at `seconds` from the start.
    Sequence& Insert(float seconds, Tween tween);
    /// Adds `seconds` of nothing at the end.
    Sequence& AppendInterval(float seconds);
    /// Places a callback at the current end.
    Sequence& AppendCallback(TweenCallback callback);
    /// Places a callback at `seconds` from the start.
    Sequence& InsertCallback(float seconds, TweenCallback callback);

private:
    friend class Tweens;
    explicit Sequence(const Tween& tween) : Tween(tween) {}
};

}  // namespace engine
