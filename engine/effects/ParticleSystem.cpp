/*
 * Simulates particle systems on the CPU. Enabled systems sit in the list of ParticleSystemRunner,
 * which the animation phase walks once per run, calling Simulate on each. A step ages and moves
 * the existing particles, emits new ones, and then derives colour and size from each particle's
 * age. Live particles fill the first `count` entries of a preallocated pool, with `births` holding
 * the start colour and size at the same index. The public controls change one system through the
 * *One methods and, on request, those on the objects below it.
 */
#include "engine/effects/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/math/Random.h"
#include "engine/physics/Physics.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Systems.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"

namespace engine {

ENGINE_REGISTER(ParticleSystem, "engine.effects") {
    Field("duration", &ParticleSystem::duration);
    Field("looping", &ParticleSystem::looping);
    Field("playOnAwake", &ParticleSystem::playOnAwake);
    Field("startLifetime", &ParticleSystem::startLifetime);
    Field("startSpeed", &ParticleSystem::startSpeed);
    Field("startSize", &ParticleSystem::startSize);
    Field("startColor", &ParticleSystem::startColor);
    Field("gravityModifier", &ParticleSystem::gravityModifier);
    Field("simulationSpace", &ParticleSystem::simulationSpace);
    Field("simulationSpeed", &ParticleSystem::simulationSpeed);
    Field("useUnscaledTime", &ParticleSystem::useUnscaledTime);
    Field("rateOverTime", &ParticleSystem::rateOverTime);
    Field("bursts", &ParticleSystem::bursts);
    Field("shape", &ParticleSystem::shape);
    Field("radius", &ParticleSystem::radius);
    Field("angle", &ParticleSystem::angle);
    Field("colorOverLifetime", &ParticleSystem::colorOverLifetime);
    Field("sizeOverLifetimeStart", &ParticleSystem::sizeOverLifetimeStart);
    Field("sizeOverLifetimeEnd", &ParticleSystem::sizeOverLifetimeEnd);
    Field("maxParticles", &ParticleSystem::maxParticles);
}

/// The live particle systems that the animation phase simulates, in the order they became live.
struct ParticleSystemRunner {
    // Slots can be null while SimulateAll is walking; liveIndex in each system is its position
    // here, or -1 when it is not listed.
    static std::vector<ParticleSystem*>& Live() {
        static std::vector<ParticleSystem*> live;
        return live;
    }
    // True while SimulateAll runs, which tells Remove to leave the list's layout alone.
    static bool& Walking() {
        static bool walking = false;
        return walking;
    }

    static void Add(ParticleSystem* ps) {
        if (ps->liveIndex >= 0)
            return;
        ps->liveIndex = static_cast<int>(Live().size());
        Live().push_back(ps);
    }

    // May be called repeatedly, as OnDisable and the destructor both do: the second call finds
    // index -1 and returns. The slot is only nulled during a walk, because closing the gap would
    // shift later systems and make the loop skip one.
    static void Remove(ParticleSystem* ps) {
        std::vector<ParticleSystem*>& live = Live();
        int index = ps->liveIndex;
        ps->liveIndex = -1;
        if (index < 0 || index >= static_cast<int>(live.size()) || live[index] != ps)
            return;
        live[index] = nullptr;
        if (!Walking())
            Compact();
    }

    // Keeps the order of the remaining systems and renumbers them, since every system behind a gap
    // has moved down.
    static void Compact() {
        std::vector<ParticleSystem*>& live = Live();
        std::erase(live, nullptr);
        for (std::size_t i = 0; i < live.size(); ++i)
            live[i]->liveIndex = static_cast<int>(i);
    }

    static void SimulateAll() {
        std::vector<ParticleSystem*>& live = Live();
        Walking() = true;
        // The size is taken once, so a system added during the walk is first simulated in the next
        // one. With 5 systems, one added now lands at index 5 and the loop ends at 4.
        const std::size_t n = live.size();
        for (std::size_t i = 0; i < n; ++i) {
            // Read again on each pass, as an earlier system's step may have led to this slot being
            // nulled.
            if (ParticleSystem* ps = live[i])
                ps->Simulate(ps->useUnscaledTime ? Time::UnscaledDeltaTime() : Time::DeltaTime());
        }
        Walking() = false;
        Compact();
    }

    // Sets each index back to -1 so that a system that still exists can be added again; otherwise
    // Add would take it for listed.
    static void Reset() {
        for (ParticleSystem* ps : Live()) {
            if (ps != nullptr)
                ps->liveIndex = -1;
        }
        Live().clear();
        Walking() = false;
    }
};

namespace {

// After the animators (order 0), so that effects on bones start from this frame's pose.
constexpr int kSimulationOrder = 100;
// A pool beyond this is a typo in a file, not an effect.
constexpr int kLargestPool = 100000;
// A looping cycle shorter than a frame would otherwise wrap without end within one step.
constexpr int kMaxCyclesPerStep = 16;
constexpr float kShortestCycle = 0.001f;

// Initialising this constant is what registers the simulation and its reset; nothing has to call
// it.
[[maybe_unused]] const bool kSimulationRegistered = [] {
    Systems::Register(SystemPhase::Animation, kSimulationOrder, &ParticleSystemRunner::SimulateAll);
    Systems::RegisterReset(&ParticleSystemRunner::Reset);
    return true;
}();

// Calls `visit` for every particle system on the objects below `root` (not on `root` itself).
template <class F>
void VisitBelow(const Transform& root, F&& visit) {
    // Visits an object's systems before those of its children, to any depth. Systems already being
    // destroyed are passed over.
    for (int i = 0; i < root.ChildCount(); ++i) {
        const Transform* child = root.GetChild(i);
        for (Component* c : child->GetGameObject()->Components()) {
            if (auto* ps = dynamic_cast<ParticleSystem*>(c); ps != nullptr && !ps->IsDestroying())
                visit(*ps);
        }
        VisitBelow(*child, visit);
    }
}

// A start point and unit direction in the emitter's own axes.
void SampleShape(ParticleSystemShapeType shape, float radius, float angle, Vector3& outPosition,
                 Vector3& outDirection) {
    switch (shape) {
        case ParticleSystemShapeType::Sphere: {
            Vector3 u = Random::InsideUnitSphere();
            outPosition = u * radius;
            outDirection = u.Normalized();
            // A sample at the very centre has no direction of its own, so a random one is drawn.
            if (outDirection == Vector3::Zero())
                outDirection = Random::OnUnitSphere();
            return;
        }
        case ParticleSystemShapeType::Cone: {
            Vector2 c = Random::InsideUnitCircle();
            outPosition = Vector3(c.x * radius, c.y * radius, 0.0f);
            // Particles from the rim lean out by the full angle, those from the centre fly straight.
            float tilt = Mathf::Clamp(angle, 0.0f, 90.0f) * Mathf::Deg2Rad * c.Magnitude();
            // The tilt grows with the distance from the axis: with an angle of 30, a sample at
            // half the radius leans out by 15 degrees. At the centre the tilt is 0, so the
            // direction is straight along z.
            Vector2 out = c.Normalized();
            outDirection = Vector3(out.x * std::sin(tilt), out.y * std::sin(tilt), std::cos(tilt));
            return;
        }
        case ParticleSystemShapeType::Point:
            break;
    }
    outPosition = Vector3::Zero();
    outDirection = Random::OnUnitSphere();
}

}  // namespace

ParticleSystem::~ParticleSystem() {
    ParticleSystemRunner::Remove(this);
}

void ParticleSystem::OnCreate() {
    EnsurePool();
}

void ParticleSystem::OnEnable() {
    ParticleSystemRunner::Add(this);
    if (playOnAwake) {
        // Needed because PlayOne does nothing on a system that is already emitting and only
        // resumes a paused one. Clearing first makes each enable start a new cycle with no
        // particles.
        StopOne(ParticleSystemStopBehavior::StopEmittingAndClear);
        PlayOne();
    }
}

// Only takes the system off the list. Its particles and play state stay as they are, and continue
// on the next enable unless playOnAwake restarts them.
void ParticleSystem::OnDisable() {
    ParticleSystemRunner::Remove(this);
}

// ---- control ------------------------------------------------------------------------------------------------

void ParticleSystem::Play(bool withChildren) {
    PlayOne();
    if (withChildren && GetTransform() != nullptr)
        VisitBelow(*GetTransform(), [](ParticleSystem& ps) { ps.PlayOne(); });
}

void ParticleSystem::Stop(bool withChildren, ParticleSystemStopBehavior behavior) {
    StopOne(behavior);
    if (withChildren && GetTransform() != nullptr)
        VisitBelow(*GetTransform(), [behavior](ParticleSystem& ps) { ps.StopOne(behavior); });
}

void ParticleSystem::Pause(bool withChildren) {
    PauseOne();
    if (withChildren && GetTransform() != nullptr)
        VisitBelow(*GetTransform(), [](ParticleSystem& ps) { ps.PauseOne(); });
}

void ParticleSystem::Clear(bool withChildren) {
    ClearOne();
    if (withChildren && GetTransform() != nullptr)
        VisitBelow(*GetTransform(), [](ParticleSystem& ps) { ps.ClearOne(); });
}

bool ParticleSystem::IsAlive(bool withChildren) const {
    if (AliveOne())
        return true;
    bool alive = false;
    if (withChildren && GetTransform() != nullptr)
        VisitBelow(*GetTransform(), [&alive](ParticleSystem& ps) { alive = alive || ps.AliveOne(); });
    return alive;
}

// A paused system resumes where it was, and one that is emitting is left alone. In the other cases
// a new cycle starts at time 0, and particles left from an earlier cycle live on beside the new
// ones.
void ParticleSystem::PlayOne() {
    if (state == State::Paused) {
        state = State::Playing;
        return;
    }
    if (state == State::Playing && emitting)
        return;
    EnsurePool();
    state = State::Playing;
    emitting = true;
    // Lets bursts at time 0 fire in the first step.
    freshCycle = true;
    cycleTime = 0.0;
    emitAccumulator = 0.0f;
}

// Without clearing, the system stays in its state while particles remain, so they keep ageing;
// Simulate moves it to Stopped once the last one is gone.
void ParticleSystem::StopOne(ParticleSystemStopBehavior behavior) {
    emitting = false;
    if (behavior == ParticleSystemStopBehavior::StopEmittingAndClear)
        count = 0;
    if (count == 0)
        state = State::Stopped;
}

void ParticleSystem::PauseOne() {
    if (state == State::Playing)
        state = State::Paused;
}

void ParticleSystem::ClearOne() {
    count = 0;
    // An emitting system goes on playing after a clear and fills up again.
    if (state == State::Playing && !emitting)
        state = State::Stopped;
}

bool ParticleSystem::AliveOne() const {
    return state != State::Stopped && (emitting || count > 0);
}

// Works on a stopped system too: it is set playing with emission off, so that Simulate ages these
// particles and stops it when they have died. On a paused system they appear but do not move until
// it resumes.
void ParticleSystem::Emit(int n) {
    if (n <= 0)
        return;
    EnsurePool();
    if (state == State::Stopped) {
        state = State::Playing;
        emitting = false;
    }
    Spawn(n);
    // Spawn sets neither colour nor size, so they are filled in here rather than at the next step.
    ApplyOverLifetime();
}

// ---- pool and settings --------------------------------------------------------------------------------------

void ParticleSystem::SetMaxParticles(int value) {
    maxParticles = value;
    settingsChecked = false;
    EnsurePool();
}

// Settings come first because the check may correct maxParticles, which sizes both arrays.
// Shrinking the pool drops the particles past the new end; when the size already matches, nothing
// is touched.
void ParticleSystem::EnsurePool() {
    if (!settingsChecked)
        CheckSettings();
    if (static_cast<int>(particles.size()) == maxParticles)
        return;
    particles.resize(maxParticles);
    births.resize(maxParticles);
    count = std::min(count, maxParticles);
}

void ParticleSystem::CheckSettings() {
    settingsChecked = true;
    auto report = [this](const std::string& what) {
        Log::Error("ParticleSystem on \"" + Name() + "\": " + what, this);
    };
    if (maxParticles < 0 || maxParticles > kLargestPool) {
        int used = maxParticles < 0 ? 0 : kLargestPool;
        report("maxParticles " + std::to_string(maxParticles) + " is outside 0.." + std::to_string(kLargestPool) +
               "; " + std::to_string(used) + " is used");
        maxParticles = used;
    }
    // Written as a negated comparison so that NaN, which fails every comparison, is replaced too.
    // The rate and speed tests below do the same.
    if (!(duration >= kShortestCycle)) {
        report("duration must be above 0 seconds; " + std::to_string(kShortestCycle) + " is used");
        duration = kShortestCycle;
    }
    if (!(rateOverTime >= 0.0f)) {
        report("rateOverTime must be 0 or more; 0 is used");
        rateOverTime = 0.0f;
    }
    if (!(simulationSpeed >= 0.0f)) {
        report("simulationSpeed must be 0 or more; 1 is used");
        simulationSpeed = 1.0f;
    }
    auto earlier = [](const ParticleColorKey& a, const ParticleColorKey& b) { return a.time < b.time; };
    if (!std::is_sorted(colorOverLifetime.begin(), colorOverLifetime.end(), earlier)) {
        report("the colorOverLifetime keys are not in time order; they are used sorted");
        // ColorAt searches the keys in time order. A stable sort keeps keys with equal times in
        // their given order, which decides the colour on each side of a sharp change.
        std::stable_sort(colorOverLifetime.begin(), colorOverLifetime.end(), earlier);
    }
}

// ---- simulation ---------------------------------------------------------------------------------------------

void ParticleSystem::Simulate(float deltaTime) {
    if (state != State::Playing)
        return;
    EnsurePool();
    float dt = deltaTime * simulationSpeed;
    // Also ends the step when time stands still, leaving particles and state untouched.
    if (!(dt > 0.0f))
        return;
    // Ageing comes before emission, so particles born in this step start at age 0 and first move
    // in the next one.
    Age(dt);
    if (emitting)
        RunEmission(dt);
    ApplyOverLifetime();
    if (!emitting && count == 0)
        state = State::Stopped;
}

void ParticleSystem::Age(float dt) {
    Vector3 pull = Physics::Gravity() * (gravityModifier * dt);
    // Velocities are kept in the emitter's axes here, so world gravity has to be turned into those
    // axes before it is added.
    if (simulationSpace == ParticleSystemSimulationSpace::Local && gravityModifier != 0.0f)
        pull = GetTransform()->InverseTransformDirection(pull);
    for (int i = 0; i < count;) {
        Particle& p = particles[i];
        p.age += dt;
        if (p.age >= p.lifetime) {
            // The pool stays dense: the last particle takes the dead one's slot.
            --count;
            // The index is not advanced afterwards, so the particle moved in gets its own ageing
            // in this pass. Its birth entry must move along, or it would take on the dead
            // particle's colour and size.
            particles[i] = particles[count];
            births[i] = births[count];
            continue;
        }
        // Velocity is updated before position, so the step already moves with the new speed.
        p.velocity += pull;
        p.position += p.velocity * dt;
        ++i;
    }
}

// Splits the step at cycle ends. With a duration of 1, a cycle time of 0.75 and a step of 0.5, the
// first pass covers 0.75 to 1 and the second covers 0 to 0.25 of the next cycle. If the pass limit
// is reached, the time left over is dropped.
void ParticleSystem::RunEmission(float dt) {
    double remaining = dt;
    for (int cycle = 0; cycle < kMaxCyclesPerStep && emitting; ++cycle) {
        const double cycleEnd = std::max(duration, kShortestCycle);
        const double from = cycleTime;
        const double to = from + remaining;
        const bool wraps = to >= cycleEnd;
        const double end = wraps ? cycleEnd : to;
        for (const ParticleBurst& burst : bursts) {
            // Each stretch excludes its start and includes its end, so a burst at 0.5 fires in the
            // step that ends at 0.5 and not again in the one starting there. A fresh cycle
            // includes its start, or bursts at 0 would never fire.
            bool after = freshCycle ? burst.time >= from : burst.time > from;
            if (after && burst.time <= end)
                Spawn(burst.count);
        }
        // Carries fractions over between steps: at a rate of 10, a step of 0.25 seconds adds 2.5,
        // so 2 particles are spawned and 0.5 remains for the next step. Without it, low rates at
        // short steps would emit nothing.
        emitAccumulator += rateOverTime * static_cast<float>(end - from);
        int due = static_cast<int>(emitAccumulator);
        emitAccumulator -= static_cast<float>(due);
        Spawn(due);
        freshCycle = false;
        if (!wraps) {
            cycleTime = to;
            return;
        }
        remaining = to - cycleEnd;
        if (!looping) {
            cycleTime = cycleEnd;
            // Ends emission only; the particles still alive play out before Simulate stops the
            // system.
            emitting = false;
            return;
        }
        // The next cycle begins within this step: its bursts at time 0 belong to this step too.
        cycleTime = 0.0;
        freshCycle = true;
    }
}

// Particles beyond the free room are dropped, not postponed: with a maximum of 100 and 95 alive, a
// request for 10 adds 5.
void ParticleSystem::Spawn(int n) {
    n = std::min(n, maxParticles - count);
    if (n <= 0)
        return;
    const Transform* t = GetTransform();
    const bool world = simulationSpace == ParticleSystemSimulationSpace::World;
    for (int k = 0; k < n; ++k) {
        Vector3 position;
        Vector3 direction;
        SampleShape(shape, radius, angle, position, direction);
        float speed = startSpeed.Pick();
        float lifetime = startLifetime.Pick();
        float size = startSize.Pick();
        // Keeps a zero lifetime out of the pool, where ApplyOverLifetime divides by it. The random
        // values have been drawn by then, so a skipped particle still advances the shared
        // sequence.
        if (!(lifetime > 0.0f))
            continue;
        Particle& p = particles[count];
        // World particles are placed once at birth and do not follow the emitter afterwards; local
        // ones stay in its axes and are converted when read.
        p.position = world ? t->TransformPoint(position) : position;
        p.velocity = (world ? t->TransformDirection(direction) : direction) * speed;
        p.age = 0.0f;
        p.lifetime = lifetime;
        births[count] = Birth{startColor, size};
        ++count;
    }
}

// Clamps to the first and last keys and blends between neighbours: with keys at 0.25 and 0.75, f =
// 0.5 gives an even mix. Two keys at the same time make a hard change, the earlier colour holding
// up to and including that time. Without keys the tint is white, which leaves the start colour to
// itself.
Color ParticleSystem::ColorAt(float f) const {
    const std::vector<ParticleColorKey>& keys = colorOverLifetime;
    if (keys.empty())
        return Color::White();
    if (f <= keys.front().time)
        return keys.front().color;
    for (std::size_t i = 1; i < keys.size(); ++i) {
        if (f <= keys[i].time) {
            const ParticleColorKey& a = keys[i - 1];
            const ParticleColorKey& b = keys[i];
            float span = b.time - a.time;
            return Color::LerpUnclamped(a.color, b.color, span > 0.0f ? (f - a.time) / span : 1.0f);
        }
    }
    return keys.back().color;
}

// Works from the birth values each time, so the factors do not build up from step to step. A
// particle born at size 2 whose factor runs from 1 to 0 has size 1.5 after a quarter of its life.
void ParticleSystem::ApplyOverLifetime() {
    for (int i = 0; i < count; ++i) {
        Particle& p = particles[i];
        float f = Mathf::Clamp01(p.age / p.lifetime);
        p.color = births[i].color * ColorAt(f);
        p.size = births[i].size * Mathf::LerpUnclamped(sizeOverLifetimeStart, sizeOverLifetimeEnd, f);
    }
}

Vector3 ParticleSystem::ParticleWorldPosition(const Particle& particle) const {
    if (SimulatesInWorldSpace() || GetTransform() == nullptr)
        return particle.position;
    return GetTransform()->TransformPoint(particle.position);
}

}  // namespace engine
