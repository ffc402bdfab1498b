#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/effects/ParticleSystem.h"
#include "engine/reflect/ReadContext.h"
#include "tests/support/SceneContext.h"

namespace effects_test {

/// Frames in these tests are 1/8 s long, so that ages and cycle times land exactly on frames.
inline constexpr double kStep = 0.125;

/// A scene with its warm-up frame done (the first frame of a run has its own fixed length), stepping 1/8 s.
class EffectsScene {
public:
    EffectsScene() { ctx.Step(1); }
    void Advance(int frames = 1) { ctx.Step(frames, kStep); }

    /// A particle system configured by `setup` before its object comes to life (so the pool and play-on-awake
    /// see the settings), at `position`.
    engine::ParticleSystem* MakeSystem(const std::function<void(engine::ParticleSystem&)>& setup,
                                       engine::Vector3 position = {}, engine::GameObject* parent = nullptr) {
        engine::GameObject* go = ctx.Make("Effect", parent);
        go->GetTransform()->SetPosition(position);
        go->SetActive(false);
        auto* ps = go->AddComponent<engine::ParticleSystem>();
        setup(*ps);
        go->SetActive(true);
        return ps;
    }

    test::SceneContext ctx;
};

/// A ReadContext for reading reflected fields in tests: collects the reported problems.
class RecordingReadContext final : public engine::ReadContext {
public:
    std::vector<std::string> errors;
    void Error(std::string_view message) override { errors.emplace_back(message); }
    void Warning(std::string_view message) override { errors.emplace_back(message); }
    engine::Object* ResolveReference(const nlohmann::ordered_json&, const engine::TypeInfo&) override {
        return nullptr;
    }
    int LayerFromName(std::string_view) override { return -1; }
    void PushPath(std::string_view) override {}
    void PopPath() override {}
};

}  // namespace effects_test
