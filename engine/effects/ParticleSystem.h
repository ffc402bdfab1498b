#pragma once

#include <vector>

#include "engine/effects/Particle.h"
#include "engine/effects/ParticleBurst.h"
#include "engine/effects/ParticleColorKey.h"
#include "engine/effects/ParticleRange.h"
#include "engine/effects/ParticleSystemShapeType.h"
#include "engine/effects/ParticleSystemSimulationSpace.h"
#include "engine/effects/ParticleSystemStopBehavior.h"
#include "engine/math/Color.h"
#include "engine/scene/Component.h"

namespace engine {

/// Emits and simulates particles: data only, drawn by the renderer from ParticleData().
///
/// Particles live in a pool of MaxParticles() slots made when the system first comes to life (or first plays),
/// so playing never allocates; emission beyond the pool is dropped. Live systems simulate once per frame in the
/// animation phase, after the animators, so that effects on animated bones follow this frame's pose; a system
/// that is not live (disabled, or its object inactive) keeps its particles frozen.
///
/// One cycle lasts `duration` seconds: particles are emitted at `rateOverTime` per second plus the `bursts`,
/// and a looping system starts the next cycle at once. Stop() ends emission while the particles in flight
/// finish; the system counts as playing until the last one dies. New particles draw their start values from
/// the shared random generator (constant ranges draw nothing).
///
/// After every simulation step each particle's colour is its start colour times the colour over lifetime, and
/// its size its start size times the size over lifetime, both at age / lifetime.
class ParticleSystem final : public Component {
    ENGINE_TYPE(ParticleSystem, Component)
public:
    /// A system with the default settings.
    ParticleSystem() = default;
    /// Leaves the simulation list.
    ~ParticleSystem() override;

    /// Starts emitting from the beginning of a cycle (particles in flight stay); resumes a paused system; does
    /// nothing to a system that is emitting. With `withChildren`, the particle systems below do the same.
    void Play(bool withChildren = true);
    /// Ends emission; with StopEmittingAndClear the particles vanish too.
    void Stop(bool withChildren = true, ParticleSystemStopBehavior behavior = ParticleSystemStopBehavior::StopEmitting);
    /// Freezes the system (no emission, no movement) until Play().
    void Pause(bool withChildren = true);
    /// Removes every particle.
    void Clear(bool withChildren = true);
    /// Emits `count` particles now (a stopped system simulates them and stops again when they are gone).
    void Emit(int count);
    /// Advances by `deltaTime` seconds (before the simulation speed) now; the frame loop calls this for every
    /// live system.
    void Simulate(float deltaTime);

    /// Between Play() and the death of the last particle after emission ended (not while paused).
    bool IsPlaying() const { return state == State::Playing; }
    /// Playing and still emitting.
    bool IsEmitting() const { return state == State::Playing && emitting; }
    /// Paused by Pause().
    bool IsPaused() const { return state == State::Paused; }
    /// Neither playing nor paused.
    bool IsStopped() const { return state == State::Stopped; }
    /// True while this system (or, with `withChildren`, one below it) has particles or will emit more.
    bool IsAlive(bool withChildren = true) const;
    /// Seconds into the current cycle.
    float Time() const { return static_cast<float>(cycleTime); }

    /// The live particles, ParticleCount() of them in a row; valid until the next simulation, emission or
    /// clear, and the pointer stays the same while the pool is not rebuilt.
    const Particle* ParticleData() const { return particles.data(); }
    /// Number of live particles.
    int ParticleCount() const { return count; }
    /// True when particle positions are world positions; false when they are in the emitter's local space.
    bool SimulatesInWorldSpace() const { return simulationSpace == ParticleSystemSimulationSpace::World; }
    /// A particle's position in the world, whatever the simulation space.
    Vector3 ParticleWorldPosition(const Particle& particle) const;

    /// Size of the particle pool.
    int MaxParticles() const { return maxParticles; }
    /// Resizes the pool (this allocates: not for use while playing), keeping as many particles as fit.
    void SetMaxParticles(int value);

    // Settings read from scene and prefab files; changes take effect at the next emission or step.
    /// Seconds of one emission cycle.
    float duration = 5.0f;
    /// Whether a cycle follows the last one without end.
    bool looping = true;
    /// Whether the system plays, from a fresh start, each time it comes to life.
    bool playOnAwake = true;
    /// Seconds a new particle lives.
    ParticleRange startLifetime = ParticleRange::Constant(5.0f);
    /// Units per second a new particle flies away from its start point.
    ParticleRange startSpeed = ParticleRange::Constant(5.0f);
    /// Diameter of a new particle.
    ParticleRange startSize = ParticleRange::Constant(1.0f);
    /// Tint of a new particle.
    Color startColor = Color::White();
    /// Multiplies the physics gravity that pulls every particle.
    float gravityModifier = 0.0f;
    /// Whether particles move with the emitter or stay in the world.
    ParticleSystemSimulationSpace simulationSpace = ParticleSystemSimulationSpace::Local;
    /// Multiplies the time step.
    float simulationSpeed = 1.0f;
    /// Follow unscaled time (keeps running while the game is paused).
    bool useUnscaledTime = false;
    /// Particles per second of cycle time.
    float rateOverTime = 10.0f;
    /// Particles emitted at once at times of each cycle.
    std::vector<ParticleBurst> bursts;
    /// Where particles start and which way they fly.
    ParticleSystemShapeType shape = ParticleSystemShapeType::Cone;
    /// Radius of the sphere or of the cone's base.
    float radius = 1.0f;
    /// Spread of the cone at its rim, degrees.
    float angle = 25.0f;
    /// Tint over a particle's life; none keeps the start colour, one key tints it evenly, more blend between
    /// neighbours. Keys are in time order.
    std::vector<ParticleColorKey> colorOverLifetime;
    /// Size factor at birth, blended linearly to the one at death.
    float sizeOverLifetimeStart = 1.0f;
    /// Size factor at death.
    float sizeOverLifetimeEnd = 1.0f;

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend struct ParticleSystemRunner;
    enum class State { Stopped, Playing, Paused };
    struct Birth {
        Color color;
        float size = 0.0f;
    };

    void PlayOne();
    void StopOne(ParticleSystemStopBehavior behavior);
    void PauseOne();
    void ClearOne();
    bool AliveOne() const;
    void EnsurePool();
    void CheckSettings();
    void Age(float dt);
    void RunEmission(float dt);
    void Spawn(int n);
    void ApplyOverLifetime();
    Color ColorAt(float lifeFraction) const;

    int maxParticles = 1000;
    State state = State::Stopped;
    bool emitting = false;
    bool freshCycle = true;  // a burst at the very start of a cycle still counts
    bool settingsChecked = false;
    double cycleTime = 0.0;
    float emitAccumulator = 0.0f;
    int count = 0;
    std::vector<Particle> particles;
    std::vector<Birth> births;
    int liveIndex = -1;
};

}  // namespace engine
