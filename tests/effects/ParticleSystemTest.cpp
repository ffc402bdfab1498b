/*
 * Runs particle systems frame by frame and compares exact counts, ages and positions. A test makes
 * a scene, whose warm-up frame is then over, builds a system whose settings are in place before
 * its object is activated, and advances in steps of 1/8 s. A particle has age 0 at the end of the
 * frame that emits it, so one born in the first frame has age (n - 1) / 8 after n frames. Most
 * expected numbers below rest on that rule.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/math/Random.h"
#include "engine/physics/Physics.h"
#include "tests/effects/AllocationCounter.h"
#include "tests/effects/EffectsTestSupport.h"

using effects_test::EffectsScene;
using engine::Color;
using engine::ParticleBurst;
using engine::ParticleRange;
using engine::ParticleSystem;
using engine::ParticleSystemShapeType;
using engine::ParticleSystemSimulationSpace;
using engine::ParticleSystemStopBehavior;
using engine::Vector3;

namespace {

// Bursts only, long-lived still particles at the emitter: counts and positions are exact.
void Bursts(ParticleSystem& ps, std::vector<ParticleBurst> bursts, float lifetime = 10.0f) {
    // The rate has to be zero, or particles emitted over time would mix with the bursts and spoil
    // the exact counts.
    ps.rateOverTime = 0.0f;
    ps.bursts = std::move(bursts);
    ps.startLifetime = ParticleRange::Constant(lifetime);
    ps.startSpeed = ParticleRange::Constant(0.0f);
    ps.shape = ParticleSystemShapeType::Point;
}

}  // namespace

TEST(ParticleEmission, BurstsEmitTheirCountWhenEachCyclePassesTheirTime) {
    EffectsScene scene;
    ParticleSystem* ps = scene.MakeSystem([](ParticleSystem& p) {
        Bursts(p, {{0.0f, 12}, {0.5f, 3}});
        p.duration = 1.0f;
    });
    struct Row {
        int frames;
        int count;
    };
    // Cycle time after each row: 0.125, 0.5, 1.0 (the next cycle's start), 1.5, 2.25.
    const Row rows[] = {{1, 12}, {3, 15}, {4, 27}, {4, 30}, {6, 42}};
    // Reaching a burst's time exactly is enough to fire it: 12 at time 0, 3 more at 0.5, 12 again
    // at 1.0 when the cycle repeats, 3 at 1.5 and 12 at 2.0, which makes 42. The lifetime of 10 s
    // keeps deaths out of the sum.
    for (const Row& row : rows) {
        scene.Advance(row.frames);
        EXPECT_EQ(ps->ParticleCount(), row.count) << "at cycle time " << ps->Time();
    }
}

TEST(ParticleEmission, TheRateEmitsWholeParticlesAsCycleTimeAccumulates) {
    EffectsScene scene;
    ParticleSystem* ps = scene.MakeSystem([](ParticleSystem& p) {
        p.rateOverTime = 12.0f;  // 1.5 per frame
        p.startLifetime = ParticleRange::Constant(10.0f);
    });
    // The fraction left over is carried to the next frame: the running totals 1.5, 3.0, 4.5 and
    // 6.0 give 1, 3, 4 and 6 whole particles.
    const int expected[] = {1, 3, 4, 6};
    for (int count : expected) {
        scene.Advance();
        EXPECT_EQ(ps->ParticleCount(), count);
    }
}

TEST(ParticleLifetime, ParticlesDieAtTheEndOfTheirLifetimeAndAFinishedSystemStops) {
    EffectsScene scene;
    ParticleSystem* ps = scene.MakeSystem([](ParticleSystem& p) {
        Bursts(p, {{0.0f, 5}}, 0.5f);
        p.looping = false;
        p.duration = 1.0f;
    });
    // Four frames bring the burst to age 0.375. The fifth brings it to 0.5, and a particle whose
    // age equals its lifetime is already dead.
    scene.Advance(4);
    EXPECT_EQ(ps->ParticleCount(), 5);
    EXPECT_FLOAT_EQ(ps->ParticleData()[0].age, 0.375f);
    scene.Advance();
    EXPECT_EQ(ps->ParticleCount(), 0);
    EXPECT_TRUE(ps->IsPlaying()) << "still emitting until the cycle ends";
    // Eight frames make 1.0 s, the whole duration. A system that does not loop stops here because
    // its cycle is over and no particle is left.
    scene.Advance(3);
    EXPECT_FALSE(ps->IsPlaying());
    EXPECT_FALSE(ps->IsAlive());
}

TEST(ParticleLifetime, ColourAndSizeFollowTheirOverLifetimeCurves) {
    EffectsScene scene;
    ParticleSystem* ps = scene.MakeSystem([](ParticleSystem& p) {
        // A lifetime of 1 s makes the age equal to the position on the curves.
        Bursts(p, {{0.0f, 1}}, 1.0f);
        p.startColor = Color(1.0f, 0.5f, 1.0f, 1.0f);
        p.startSize = ParticleRange::Constant(2.0f);
        p.colorOverLifetime = {{0.0f, Color::White()}, {0.5f, Color::Red()}, {1.0f, Color(0, 0, 1, 0)}};
        p.sizeOverLifetimeStart = 1.0f;
        p.sizeOverLifetimeEnd = 0.0f;
    });
    struct Row {
        float age;
        Color color;
        float size;
    };
    // The colour is the start colour times the gradient, channel by channel. At 0.25 the gradient
    // is halfway from white to red, (1, 0.5, 0.5, 1), and times (1, 0.5, 1, 1) that gives (1,
    // 0.25, 0.5, 1). The size is 2 times a factor falling from 1 to 0, so 2 * 0.75 = 1.5.
    const Row rows[] = {
        {0.0f, Color(1.0f, 0.5f, 1.0f, 1.0f), 2.0f},
        {0.25f, Color(1.0f, 0.25f, 0.5f, 1.0f), 1.5f},
        {0.5f, Color(1.0f, 0.0f, 0.0f, 1.0f), 1.0f},
        {0.75f, Color(0.5f, 0.0f, 0.5f, 0.5f), 0.5f},
    };
    scene.Advance();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.age);
        ASSERT_EQ(ps->ParticleCount(), 1);
        // The particle is fetched anew for each row, after the frames that changed it.
        const engine::Particle& p = ps->ParticleData()[0];
        ASSERT_FLOAT_EQ(p.age, row.age);
        EXPECT_EQ(p.color, row.color) << p.color;
        EXPECT_FLOAT_EQ(p.size, row.size);
        scene.Advance(2);
    }
}

TEST(ParticleControl, StopLetsParticlesFinishWhileStopAndClearEmptiesAtOnce) {
    for (auto behavior : {ParticleSystemStopBehavior::StopEmitting, ParticleSystemStopBehavior::StopEmittingAndClear}) {
        bool clears = behavior == ParticleSystemStopBehavior::StopEmittingAndClear;
        SCOPED_TRACE(clears ? "stop and clear" : "stop");
        EffectsScene scene;
        ParticleSystem* ps = scene.MakeSystem([](ParticleSystem& p) {
            p.rateOverTime = 16.0f;
            p.startLifetime = ParticleRange::Constant(1.0f);
        });
        // A rate of 16 per second gives 2 particles per frame, so four frames give 8.
        scene.Advance(4);
        ASSERT_EQ(ps->ParticleCount(), 8);
        ps->Stop(true, behavior);
        EXPECT_FALSE(ps->IsEmitting());
        EXPECT_EQ(ps->ParticleCount(), clears ? 0 : 8);
        // After a plain stop the system still counts as playing while its particles live, although
        // it no longer emits.
        EXPECT_EQ(ps->IsPlaying(), !clears);
        EXPECT_EQ(ps->IsAlive(), !clears);

        // At frame 10 the particles of frames 1 and 2 have ages of 1.125 and 1.0 and are gone,
        // while those of frames 3 and 4 remain, 4 in all. Two frames later the last pair reaches
        // 1.0 too.
        scene.Advance(6);
        EXPECT_EQ(ps->ParticleCount(), clears ? 0 : 4) << "no new particles; the oldest have died";
        scene.Advance(2);
        EXPECT_EQ(ps->ParticleCount(), 0);
        EXPECT_FALSE(ps->IsPlaying());
        EXPECT_FALSE(ps->IsAlive());
    }
}

TEST(ParticleControl, APausedSystemFreezesAndPlayResumesIt) {
    EffectsScene scene;
    ParticleSystem* ps = scene.MakeSystem([](ParticleSystem& p) { Bursts(p, {{0.0f, 2}}); });
    scene.Advance(2);
    ps->Pause();
    EXPECT_TRUE(ps->IsPaused());
    EXPECT_TRUE(ps->IsAlive());
    // The age stays at 0.125 through three paused frames, and the first frame after Play continues
    // from there to 0.25.
    scene.Advance(3);
    EXPECT_FLOAT_EQ(ps->ParticleData()[0].age, 0.125f);
    ps->Play();
    scene.Advance();
    EXPECT_FLOAT_EQ(ps->ParticleData()[0].age, 0.25f);
    EXPECT_EQ(ps->ParticleCount(), 2) << "resuming does not restart the cycle";
}

TEST(ParticleControl, EmitOnAStoppedSystemSimulatesTheParticlesAndStopsAgainWhenTheyAreGone) {
    EffectsScene scene;
    ParticleSystem* ps = scene.MakeSystem([](ParticleSystem& p) {
        // With no bursts and no rate, any particle seen here must come from the direct Emit call.
        Bursts(p, {}, 0.25f);
        p.playOnAwake = false;
    });
    EXPECT_TRUE(ps->IsStopped());
    // Emit adds its particles at once, without waiting for a frame and without switching emission
    // on. They reach 0.125 after one frame and die at 0.25 after the second, which returns the
    // system to stopped.
    ps->Emit(3);
    EXPECT_EQ(ps->ParticleCount(), 3);
    EXPECT_FALSE(ps->IsEmitting());
    scene.Advance();
    EXPECT_EQ(ps->ParticleCount(), 3);
    scene.Advance();
    EXPECT_EQ(ps->ParticleCount(), 0);
    EXPECT_TRUE(ps->IsStopped());
}

TEST(ParticleControl, PlayAndStopReachTheSystemsBelowWhenAskedAndIsAliveCoversThem) {
    EffectsScene scene;
    auto quiet = [](ParticleSystem& p) {
        Bursts(p, {{0.0f, 1}});
        p.playOnAwake = false;
    };
    ParticleSystem* parent = scene.MakeSystem(quiet);
    ParticleSystem* child = scene.MakeSystem(quiet, {}, parent->GetGameObject());
    // Passing false limits the call to this system; without the argument, as in the later Play and
    // Clear calls, it also reaches the systems below.
    parent->Play(false);
    EXPECT_TRUE(parent->IsPlaying());
    EXPECT_FALSE(child->IsPlaying());
    // Puts the parent back to stopped, so that the next Play starts both systems from the same
    // state.
    parent->Stop(false, ParticleSystemStopBehavior::StopEmittingAndClear);

    parent->Play();
    EXPECT_TRUE(child->IsPlaying());
    scene.Advance();
    // Only the parent is emptied, so its own answer and the answer that includes the child now
    // differ.
    parent->Stop(false, ParticleSystemStopBehavior::StopEmittingAndClear);
    EXPECT_FALSE(parent->IsAlive(false));
    EXPECT_TRUE(parent->IsAlive(true)) << "the child still has a particle";
    parent->Clear();
    EXPECT_EQ(child->ParticleCount(), 0);
}

TEST(ParticleControl, APlayOnAwakeSystemRestartsEachTimeItComesToLifeAndFreezesWhileInactive) {
    EffectsScene scene;
    ParticleSystem* ps = scene.MakeSystem([](ParticleSystem& p) { Bursts(p, {{0.0f, 4}, {0.5f, 1}}); });
    scene.Advance(4);
    ASSERT_EQ(ps->ParticleCount(), 5);
    ps->GetGameObject()->SetActive(false);
    scene.Advance(3);
    EXPECT_FLOAT_EQ(ps->ParticleData()[0].age, 0.375f);
    // Activation empties the pool immediately, before any frame runs, and starts a new cycle. That
    // is why the next frame yields the 4 particles of the burst at time 0 and not the fifth one
    // from 0.5.
    ps->GetGameObject()->SetActive(true);
    EXPECT_EQ(ps->ParticleCount(), 0);
    scene.Advance();
    EXPECT_EQ(ps->ParticleCount(), 4);
}

TEST(ParticleSpace, WorldParticlesStayWhereTheyWereBornAndLocalOnesMoveWithTheEmitter) {
    for (auto space : {ParticleSystemSimulationSpace::World, ParticleSystemSimulationSpace::Local}) {
        bool world = space == ParticleSystemSimulationSpace::World;
        SCOPED_TRACE(world ? "world" : "local");
        EffectsScene scene;
        ParticleSystem* ps = scene.MakeSystem(
            [space](ParticleSystem& p) {
                Bursts(p, {{0.0f, 1}});
                p.simulationSpace = space;
            },
            Vector3(1, 2, 3));
        EXPECT_EQ(ps->SimulatesInWorldSpace(), world);
        scene.Advance();
        // The emitter moves 5 units along x after the particle is born, which is what separates
        // the two spaces.
        ps->GetTransform()->SetPosition(Vector3(6, 2, 3));
        scene.Advance();
        const engine::Particle& p = ps->ParticleData()[0];
        EXPECT_EQ(ps->ParticleWorldPosition(p), world ? Vector3(1, 2, 3) : Vector3(6, 2, 3));
        // The stored position is in the simulation space: the world particle keeps (1, 2, 3), the
        // local one keeps a zero offset from its emitter.
        EXPECT_EQ(p.position, world ? Vector3(1, 2, 3) : Vector3::Zero());
    }
}

TEST(ParticleSpace, ParticlesFlyAlongTheEmittersAxesAndGravityPullsThemDownInTheWorld) {
    for (auto space : {ParticleSystemSimulationSpace::World, ParticleSystemSimulationSpace::Local}) {
        SCOPED_TRACE(space == ParticleSystemSimulationSpace::World ? "world" : "local");
        EffectsScene scene;
        ParticleSystem* ps = scene.MakeSystem([space](ParticleSystem& p) {
            Bursts(p, {{0.0f, 1}});
            // Replaces the point shape set by the helper. A cone with no radius and no angle sends
            // particles straight along the emitter's +z.
            p.shape = ParticleSystemShapeType::Cone;
            p.radius = 0.0f;
            p.angle = 0.0f;
            p.startSpeed = ParticleRange::Constant(4.0f);
            p.gravityModifier = 0.5f;
            p.simulationSpace = space;
        });
        // The emitter's +z points along the world's +x.
        ps->GetTransform()->SetRotation(engine::Quaternion::Euler(0, 90, 0));
        scene.Advance();
        Vector3 start = ps->ParticleWorldPosition(ps->ParticleData()[0]);
        // Four frames are 0.5 s, so a speed of 4 covers 2 units along the world's x. Speed is
        // updated before position, so the first step already falls; the drop is 4.905 * 10 / 64,
        // about 0.77. Both spaces must give the same path in the world.
        scene.Advance(4);
        Vector3 moved = ps->ParticleWorldPosition(ps->ParticleData()[0]) - start;
        float fall = 0.5f * 9.81f;  // semi-implicit steps of 1/8 s over 0.5 s: 0.5 g (1+2+3+4) / 64
        EXPECT_NEAR(moved.x, 2.0f, 1e-4f);
        EXPECT_NEAR(moved.y, -fall * 10.0f / 64.0f, 1e-4f);
        EXPECT_NEAR(moved.z, 0.0f, 1e-4f);
    }
}

TEST(ParticlePool, ThePoolIsMadeOnceAndEmissionBeyondItIsDroppedWithoutAllocating) {
    EffectsScene scene;
    ParticleSystem* ps = scene.MakeSystem([](ParticleSystem& p) {
        // The burst asks for 50 particles while the pool holds 8, so 42 are dropped in the first
        // frame.
        p.bursts = {{0.0f, 50}};
        p.rateOverTime = 8.0f;
        p.startLifetime = ParticleRange{0.2f, 0.6f};
        p.shape = ParticleSystemShapeType::Sphere;
        p.duration = 0.5f;
        p.SetMaxParticles(8);
    });
    // A fixed seed makes the random lifetimes the same from run to run.
    engine::Random::InitState(7);
    scene.Advance();
    EXPECT_EQ(ps->ParticleCount(), 8);
    // Kept to show at the end that the pool's memory was neither replaced nor moved.
    const engine::Particle* data = ps->ParticleData();

    scene.Advance(8);  // warm every path: deaths, new cycles, refills
    std::size_t before = effects_test::AllocationCount();
    int lowest = 8;
    for (int i = 0; i < 40; ++i) {
        scene.Advance();
        lowest = std::min(lowest, ps->ParticleCount());
        ASSERT_LE(ps->ParticleCount(), 8);
    }
    EXPECT_EQ(effects_test::AllocationCount() - before, 0u);
    EXPECT_EQ(ps->ParticleData(), data);
    EXPECT_LT(lowest, 8) << "particles died and were replaced meanwhile";
}

TEST(ParticleSettings, SettingsAreReadFromFileFieldsAndAWrongValueIsReported) {
    EffectsScene scene;
    effects_test::RecordingReadContext ctx;
    ParticleSystem* ps = scene.MakeSystem([&ctx](ParticleSystem& p) {
        // Finds a reflected field by name and feeds it parsed JSON. It returns false for a
        // rejected value and also for an unknown field name, so a false result alone does not
        // prove that the value was refused.
        auto read = [&](const char* field, const char* json) {
            const engine::FieldInfo* f = ParticleSystem::StaticType().FindField(field);
            return f != nullptr && f->read(static_cast<engine::Object*>(&p), nlohmann::ordered_json::parse(json), ctx);
        };
        EXPECT_TRUE(read("startLifetime", "[1, 2]"));
        EXPECT_TRUE(read("startSpeed", "3"));
        EXPECT_TRUE(read("bursts", R"([ { "time": 0.25, "count": 5 } ])"));
        EXPECT_TRUE(read("shape", "\"Sphere\""));
        EXPECT_TRUE(read("simulationSpace", "\"World\""));
        EXPECT_TRUE(read("colorOverLifetime",
                         R"([ { "time": 0, "color": "#FFFFFF" }, { "time": 1, "color": [0, 0, 0, 0] } ])"));
        EXPECT_TRUE(ctx.errors.empty());
        EXPECT_FALSE(read("startSize", "\"big\""));
    });
    // The single recorded message shows that startSize was found and its value refused, since an
    // unknown field would have recorded nothing.
    ASSERT_EQ(ctx.errors.size(), 1u);
    EXPECT_EQ(ctx.errors[0], "expected a number or a range [min, max]");
    EXPECT_EQ(ps->startLifetime.min, 1.0f);
    EXPECT_EQ(ps->startLifetime.max, 2.0f);
    // A plain number fills both ends of the range.
    EXPECT_EQ(ps->startSpeed.min, 3.0f);
    EXPECT_EQ(ps->startSpeed.max, 3.0f);
    ASSERT_EQ(ps->bursts.size(), 1u);
    EXPECT_EQ(ps->bursts[0].count, 5);
    EXPECT_EQ(ps->shape, ParticleSystemShapeType::Sphere);
    EXPECT_TRUE(ps->SimulatesInWorldSpace());
    ASSERT_EQ(ps->colorOverLifetime.size(), 2u);
    EXPECT_EQ(ps->colorOverLifetime[1].color, Color::Clear());
    EXPECT_EQ(ps->startSize.min, 1.0f) << "a wrong value leaves the setting as it was";
}

TEST(ParticleSettings, OutOfRangeSettingsAreReportedOnceWhenThePoolIsMadeAndReplacedBySafeValues) {
    // The capture has to exist before the system is made, because the errors are logged while its
    // object comes to life.
    engine::LogCapture log;
    EffectsScene scene;
    ParticleSystem* ps = scene.MakeSystem([](ParticleSystem& p) {
        // Four settings are wrong: a zero duration, a negative rate, colour keys in falling time
        // order and a negative pool size. Each accounts for one of the four errors counted below.
        p.duration = 0.0f;
        p.rateOverTime = -3.0f;
        p.colorOverLifetime = {{1.0f, Color::Clear()}, {0.0f, Color::White()}};
        p.SetMaxParticles(-5);
    });
    EXPECT_EQ(ps->MaxParticles(), 0);
    EXPECT_GT(ps->duration, 0.0f);
    EXPECT_EQ(ps->rateOverTime, 0.0f);
    EXPECT_EQ(ps->colorOverLifetime.front().time, 0.0f);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 4);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "ParticleSystem on \"Effect\": maxParticles -5 is outside"));
    // With a pool of 0 nothing can be emitted, and running on must not repeat the reports.
    scene.Advance(3);
    EXPECT_EQ(ps->ParticleCount(), 0);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 4);
}
