#pragma once

#include <string>

#include "engine/app/FrameLoop.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Objects.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneRuntime.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"

namespace test {

/// A fresh runtime with one empty active scene for one test; frames advance on a fixed 1/60 s clock.
class SceneContext {
public:
    SceneContext();
    ~SceneContext();
    SceneContext(const SceneContext&) = delete;
    SceneContext& operator=(const SceneContext&) = delete;

    /// Runs `frames` whole frames.
    void Step(int frames = 1, double delta = 1.0 / 60.0) { engine::FrameLoop::RunFrames(frames, delta); }
    /// Makes an active object in the test scene, optionally under `parent`.
    engine::GameObject* Make(const std::string& name, engine::GameObject* parent = nullptr);

    engine::Scene scene;
};

}  // namespace test
