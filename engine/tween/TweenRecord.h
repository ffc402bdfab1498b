#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Easing.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenCallback.h"
#include "engine/tween/TweenDriver.h"

namespace engine {

/// The state of one tween or sequence, kept in a reused slot of the tween pool (internal to the tween layer).
struct TweenRecord {
    /// One placed item of a sequence: a nested tween or a callback.
    struct Item {
        bool isCallback = false;
        std::uint32_t child = 0;
        std::uint32_t childGeneration = 0;
        double start = 0;
        double end = 0;
        TweenCallback callback;
    };

    std::uint32_t generation = 1;
    bool alive = false;
    bool isSequence = false;
    std::int32_t parent = -1;
    std::unique_ptr<TweenDriver> driver;
    ObjectHandle target;
    ObjectHandle link;

    double duration = 0;
    double delay = 0;
    double delayElapsed = 0;
    double position = 0;
    double sequencePosition = 0;
    double lastItemStart = 0;
    int loops = 1;
    LoopType loopType = LoopType::Restart;
    int completedLoops = 0;

    Ease ease = Ease::OutQuad;
    float overshoot = Easing::kDefaultOvershoot;
    float period = 0;
    float timeScale = 1;
    UpdateType updateType = UpdateType::Normal;
    bool independent = false;
    bool autoKill = true;
    bool playing = true;
    bool playPending = true;
    bool delayComplete = true;
    bool started = false;
    bool startFired = false;
    bool complete = false;
    bool atLoopStart = true;
    std::uint32_t gotoSerial = 0;

    std::vector<Item> items;
    TweenCallback onStart;
    TweenCallback onPlay;
    TweenCallback onUpdate;
    TweenCallback onStepComplete;
    TweenCallback onComplete;
    TweenCallback onKill;
};

}  // namespace engine
