#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/RandomGenerator.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

/// The one process-wide random sequence the game draws from, so that a run is reproduced by its seed. It starts
/// from seed 0 until InitState() is called (the app seeds it at start-up). Main thread only.
class Random {
public:
    /// Holds only static members.
    Random() = delete;

    /// Restarts the shared sequence from `seed`.
    static void InitState(int seed) { Shared().InitState(seed); }
    /// The shared sequence's state, to resume it later with SetState().
    static RandomGenerator::State GetState() { return Shared().GetState(); }
    /// Resumes the shared sequence from a saved state.
    static void SetState(const RandomGenerator::State& state) { Shared().SetState(state); }

    /// A float in [0, 1], both ends included.
    static float Value() { return Shared().Value(); }
    /// An int in [min, max): max is never returned; min == max gives min, and min > max draws from [max, min).
    static int Range(int min, int max) { return Shared().Range(min, max); }
    /// A float in [min, max], both ends included; the bounds are swapped when min > max.
    static float Range(float min, float max) { return Shared().Range(min, max); }
    /// A point uniformly distributed in the ball of radius 1, its surface included.
    static Vector3 InsideUnitSphere() { return Shared().InsideUnitSphere(); }
    /// A point uniformly distributed on the sphere of radius 1.
    static Vector3 OnUnitSphere() { return Shared().OnUnitSphere(); }
    /// A point uniformly distributed in the disc of radius 1, its edge included.
    static Vector2 InsideUnitCircle() { return Shared().InsideUnitCircle(); }
    /// A rotation uniformly distributed over all rotations.
    static Quaternion RotationUniform() { return Shared().RotationUniform(); }

    /// The shared generator itself.
    static RandomGenerator& Shared();
};

}  // namespace engine
