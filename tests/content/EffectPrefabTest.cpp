/*
 * Plays the particle prefabs frame by frame and checks when they emit, where the particles are and
 * when they are gone. The stun stars and the heart break wait for Play(), while the confetti
 * starts by being activated. Particles are counted over the whole hierarchy where an effect is
 * made of several systems.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <tuple>
#include <vector>

#include "engine/assets/AssetReport.h"
#include "engine/assets/Resources.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/scene/Objects.h"
#include "engine/scene/Transform.h"
#include "tests/content/ContentTestSupport.h"

using engine::GameObject;
using engine::ParticleSystem;
using engine::Vector3;

namespace {

// Uses EXPECT because gtest's ASSERT macros return without a value and so can't be used in a
// function that returns one.
GameObject* Template(const char* path) {
    GameObject* templ = engine::Resources::Load<GameObject>(path);
    EXPECT_NE(templ, nullptr) << path;
    return templ;
}

int LiveParticles(GameObject* effect) {
    std::vector<ParticleSystem*> systems;
    effect->GetComponentsInChildren(systems);
    int n = 0;
    for (ParticleSystem* ps : systems)
        n += ps->ParticleCount();
    return n;
}

}  // namespace

TEST(EffectPrefabs, StunStarsWaitUnderTheCharacterThenCircleAboveItsHeadUntilStoppedAndCleared) {
    test::SceneContext ctx;
    content_test::GameAssets assets;
    GameObject* character = ctx.Make("Opponent");
    // Away from the origin, so the position checks below show that the effect follows its parent.
    character->GetTransform()->SetPosition(Vector3(4, 0, 2));
    GameObject* stars = engine::Instantiate(Template("Prefabs/Particles/StunStars"), character->GetTransform());
    ASSERT_NE(stars, nullptr);
    auto* root = stars->GetComponent<ParticleSystem>();
    ASSERT_NE(root, nullptr);
    const Vector3 above = stars->GetTransform()->Position();
    EXPECT_NEAR(above.x, 4.0f, 1e-4f);
    EXPECT_NEAR(above.z, 2.0f, 1e-4f);
    EXPECT_GT(above.y, 1.8f);  // over the head
    EXPECT_LT(above.y, 2.6f);  // below the heart row

    // Half a second without Play(): the effect must not start by itself when it is instantiated.
    ctx.Step(30);
    EXPECT_TRUE(root->IsStopped());
    EXPECT_EQ(LiveParticles(stars), 0);

    root->Play();
    engine::Transform* star = stars->GetTransform()->Find("Orbit/Star1");
    ASSERT_NE(star, nullptr);
    // Offsets from the effect's centre. The same length with a different direction after 20 frames
    // means that the star has moved along a circle.
    const Vector3 start = star->Position() - above;
    ctx.Step(20);
    const Vector3 later = star->Position() - above;
    EXPECT_TRUE(root->IsPlaying());
    EXPECT_GT(LiveParticles(stars), 5);
    EXPECT_NEAR(start.Magnitude(), later.Magnitude(), 1e-3f);  // same circle...
    EXPECT_GT(Vector3::Distance(start, later), 0.2f);          // ...another point on it
    std::vector<ParticleSystem*> systems;
    stars->GetComponentsInChildren(systems);
    // Every live particle must stay within 0.7 of the centre, or the stars would trail away from
    // the head.
    for (ParticleSystem* ps : systems) {
        for (int i = 0; i < ps->ParticleCount(); ++i)
            EXPECT_LT(Vector3::Distance(ps->ParticleWorldPosition(ps->ParticleData()[i]), above), 0.7f);
    }

    ctx.Step(120);
    EXPECT_TRUE(root->IsPlaying());  // loops for as long as the stun lasts
    // The first argument takes the child systems along, and clearing removes particles already in
    // the air. That is why the count is zero at once, with no frame in between.
    root->Stop(true, engine::ParticleSystemStopBehavior::StopEmittingAndClear);
    EXPECT_EQ(LiveParticles(stars), 0);
    ctx.Step(10);
    EXPECT_EQ(LiveParticles(stars), 0);
    EXPECT_EQ(engine::AssetReport::ErrorCount(), 0);
}

TEST(EffectPrefabs, AHeartBreakIsOneShortBurstThatIsGoneWithinASecond) {
    test::SceneContext ctx;
    content_test::GameAssets assets;
    GameObject* effect = engine::Instantiate(Template("Prefabs/Particles/HeartBreak2"));
    ASSERT_NE(effect, nullptr);
    auto* ps = effect->GetComponent<ParticleSystem>();
    ASSERT_NE(ps, nullptr);
    ctx.Step(5);
    EXPECT_EQ(ps->ParticleCount(), 0);  // waits for a hit

    effect->GetTransform()->SetPosition(Vector3(1, 4, 1));
    ps->Play();
    ctx.Step(1);
    // Counted one frame after Play() and used as the reference twice: ten frames later the number
    // is unchanged, and a replay gives the same number again.
    const int burst = ps->ParticleCount();
    EXPECT_GE(burst, 10);
    ctx.Step(10);
    EXPECT_EQ(ps->ParticleCount(), burst);  // nothing more is emitted after the burst
    // 1 + 10 + 50 frames since Play(), just over a second.
    ctx.Step(50);
    EXPECT_FALSE(ps->IsAlive());
    // Played again for the next hit, it bursts again.
    ps->Play();
    ctx.Step(1);
    EXPECT_EQ(ps->ParticleCount(), burst);
}

TEST(EffectPrefabs, ConfettiBurstsUpwardsInSeveralColoursWhenActivatedAndThenIsGone) {
    test::SceneContext ctx;
    content_test::GameAssets assets;
    GameObject* confetti = engine::Instantiate(Template("Prefabs/Particles/Confetti"));
    ASSERT_NE(confetti, nullptr);
    // Deactivated before any frame has run, so nothing can be emitted first.
    confetti->SetActive(false);  // the effects player keeps it inactive until the level is won
    ctx.Step(5);
    EXPECT_EQ(LiveParticles(confetti), 0);

    // No Play() follows: activation alone has to start every system.
    confetti->SetActive(true);
    ctx.Step(30);
    std::vector<ParticleSystem*> systems;
    confetti->GetComponentsInChildren(systems);
    std::set<std::tuple<int, int, int>> colours;
    float lowest = 100.0f;
    for (ParticleSystem* ps : systems) {
        // Stops on a system that emitted nothing, whose colour would otherwise count although no
        // piece of it is to be seen.
        ASSERT_GT(ps->ParticleCount(), 0);
        // Rounded to whole steps of 255, so that tiny float differences don't count as separate
        // colours; 0.5 becomes 128. The set then drops repeats.
        colours.insert({static_cast<int>(std::lround(ps->startColor.r * 255)),
                        static_cast<int>(std::lround(ps->startColor.g * 255)),
                        static_cast<int>(std::lround(ps->startColor.b * 255))});
        for (int i = 0; i < ps->ParticleCount(); ++i)
            lowest = std::min(lowest, ps->ParticleWorldPosition(ps->ParticleData()[i]).y);
    }
    EXPECT_GE(colours.size(), 5u);
    EXPECT_GT(lowest, 1.0f);  // half a second in, every piece is well above the floor
    EXPECT_GT(LiveParticles(confetti), 100);

    // 270 frames after activation, four and a half seconds, the last piece must have gone.
    ctx.Step(240);
    EXPECT_EQ(LiveParticles(confetti), 0);
}
