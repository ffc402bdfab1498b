/*
 * Writes small prefab files into a temporary assets folder, loads them through the normal resource
 * lookup and checks the components that come out. One prefab is a particle burst placed under a
 * character, the other a line. The folder object redirects the global asset root for the length of
 * a test and puts it back afterwards, so it has to exist before anything is loaded.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/assets/AssetPaths.h"
#include "engine/assets/AssetReport.h"
#include "engine/assets/ObjectFile.h"
#include "engine/assets/Resources.h"
#include "engine/effects/LineRenderer.h"
#include "engine/scene/Objects.h"
#include "tests/effects/EffectsTestSupport.h"

using effects_test::EffectsScene;
using engine::GameObject;
using engine::ParticleSystem;
using engine::Vector3;

namespace {

// A temporary assets folder that every resource lookup uses for one test.
class AssetFolder {
public:
    // The process id keeps test programs running side by side out of each other's folder. The old
    // root is saved before SetRoot replaces it. Files cached from that root are dropped, and the
    // report is reset so that later error counts belong to this test alone.
    AssetFolder()
        : root(std::filesystem::temp_directory_path() / ("dodgeball-effects-" + std::to_string(::getpid()))),
          previous(engine::AssetPaths::Root()) {
        std::filesystem::remove_all(root);
        engine::AssetPaths::SetRoot(root);
        engine::ObjectFile::ClearCache();
        engine::AssetReport::Reset();
    }
    // Loaded assets and cached files go first, while the temporary root is still set, so nothing
    // read from it can turn up in a later test.
    ~AssetFolder() {
        engine::Resources::UnloadAll();
        engine::ObjectFile::ClearCache();
        engine::AssetPaths::SetRoot(previous);
        std::filesystem::remove_all(root);
    }
    // A copy would restore the root and delete the folder a second time, perhaps while the
    // original is still in use.
    AssetFolder(const AssetFolder&) = delete;
    AssetFolder& operator=(const AssetFolder&) = delete;

    // Creates missing parent folders first, as opening a stream does not. The temporary stream
    // closes at the end of its statement, so the file is complete when this returns.
    void Write(const std::string& relative, const std::string& text) const {
        std::filesystem::create_directories((root / relative).parent_path());
        std::ofstream(root / relative) << text;
    }

private:
    std::filesystem::path root;
    std::filesystem::path previous;
};

}  // namespace

TEST(EffectsPrefabs, AStunEffectPrefabInstantiatedUnderACharacterWaitsToBePlayedAndThenBursts) {
    // Declared before the scene and so destroyed after it: the instances are gone by the time
    // their prefabs are unloaded.
    AssetFolder folder;
    EffectsScene scene;
    folder.Write("Resources/Prefabs/Particles/StunStars.json", R"({ "objects": [ { "name": "StunStars",
      "position": [0, 2, 0],
      "components": [ { "type": "ParticleSystem", "playOnAwake": false, "duration": 1.2, "rateOverTime": 0,
        "bursts": [ { "time": 0, "count": 6 } ], "startLifetime": [0.5, 1.0], "startSpeed": 1, "shape": "Sphere",
        "radius": 0.3, "simulationSpace": "World", "maxParticles": 6,
        "colorOverLifetime": [ { "time": 0, "color": "#FFFF00" }, { "time": 1, "color": [1, 1, 0, 0] } ] } ] } ] })");
    GameObject* character = scene.ctx.Make("Opponent");
    character->GetTransform()->SetPosition(Vector3(4, 0, 0));
    GameObject* stars = engine::Instantiate(engine::Resources::Load<GameObject>("Prefabs/Particles/StunStars"),
                                            character->GetTransform());
    ASSERT_NE(stars, nullptr);
    EXPECT_EQ(engine::AssetReport::ErrorCount(), 0);
    auto* ps = stars->GetComponent<ParticleSystem>();
    ASSERT_NE(ps, nullptr);
    // The file's position is local to the parent: (4, 0, 0) plus (0, 2, 0).
    EXPECT_EQ(stars->GetTransform()->Position(), Vector3(4, 2, 0));

    scene.Advance(2);
    EXPECT_TRUE(ps->IsStopped());
    EXPECT_EQ(ps->ParticleCount(), 0);
    // With a rate of 0 the burst at time 0 is the only source, so exactly 6 particles appear,
    // which also fills the maximum.
    ps->Play();
    scene.Advance();
    EXPECT_EQ(ps->ParticleCount(), 6);
    EXPECT_EQ(ps->MaxParticles(), 6);
    // Particles are born within 0.3 of the centre; the extra 0.125 allows for their flight at
    // speed 1 since then.
    for (int i = 0; i < ps->ParticleCount(); ++i)
        EXPECT_LE(Vector3::Distance(ps->ParticleWorldPosition(ps->ParticleData()[i]), Vector3(4, 2, 0)), 0.3f + 0.125f);
    // Clearing matters here: stopping emission alone would leave the particles in flight, and the
    // system alive, until they expire.
    ps->Stop(true, engine::ParticleSystemStopBehavior::StopEmittingAndClear);
    EXPECT_FALSE(ps->IsAlive());
}

TEST(EffectsPrefabs, ALineRendererTakesItsLookAndPointsFromTheFile) {
    AssetFolder folder;
    EffectsScene scene;
    folder.Write("Resources/Prefabs/Path.json", R"({ "objects": [ { "name": "Path",
      "components": [ { "type": "LineRenderer", "positions": [ [0, 1, 0], [0, 1, 25] ], "startWidth": 0.2,
        "endWidth": 0.05, "startColor": [1, 1, 1, 1], "endColor": [1, 1, 1, 0], "useWorldSpace": true } ] } ] })");
    GameObject* path = engine::Instantiate(engine::Resources::Load<GameObject>("Prefabs/Path"));
    ASSERT_NE(path, nullptr);
    EXPECT_EQ(engine::AssetReport::ErrorCount(), 0);
    auto* line = path->GetComponent<engine::LineRenderer>();
    // Stops the test unless both points arrived, since the next check reads index 1.
    ASSERT_EQ(line->PositionCount(), 2);
    EXPECT_EQ(line->GetPosition(1), Vector3(0, 1, 25));
    EXPECT_FLOAT_EQ(line->StartWidth(), 0.2f);
    EXPECT_EQ(line->EndColor().a, 0.0f);
}
