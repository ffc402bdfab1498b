#pragma once

#include "engine/core/InlineFunction.h"

namespace engine {

/// A tween or sequence callback. Callbacks are set whenever a tween starts during play (a delayed call after a
/// throw, a completion handler); a lambda capturing a few handles is kept without a heap allocation.
using TweenCallback = InlineFunction<void()>;

/// The getter and setter of a generic value tween, kept the same way.
template <class V>
using TweenGetter = InlineFunction<V()>;
template <class V>
using TweenSetter = InlineFunction<void(V)>;

}  // namespace engine
