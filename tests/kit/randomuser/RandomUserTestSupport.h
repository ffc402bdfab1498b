#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/http/CurlHttpBackend.h"
#include "engine/platform/http/Http.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Time.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/SceneContext.h"

namespace randomuser_test {

/// Runs the streams of a test.
class StreamHost : public engine::Component {
    ENGINE_TYPE(StreamHost, engine::Component)
};

/// What a stream handed out, by frame.
struct Journal {
    std::vector<int> getFrames;
    std::vector<int> errorFrames;
    std::vector<std::string> errors;
    int lastWidth = 0;
    int lastHeight = 0;
};

/// A fresh scene, a loopback server and an HTTP back end whose name lookups stay on this machine. Frames are
/// stepped so that every transfer started in a frame has ended by the next one (the fixture waits for the
/// server between frames), which makes frame counts exact.
class StreamFixture {
public:
    StreamFixture() {
        engine::CurlHttpBackend::Settings settings;
        settings.dnsOverHttpsUrl = "https://127.0.0.1:" + std::to_string(closed.Port()) + "/dns-query";
        engine::Http::SetBackend(std::make_unique<engine::CurlHttpBackend>(settings));
        host = context.Make("Host")->AddComponent<StreamHost>();
    }
    ~StreamFixture() { engine::Http::SetBackend(nullptr); }

    /// Steps `frames` frames, letting the server answer in between.
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            if (engine::Http::Backend().ActiveCount() > 0)
                engine::Http::Backend().Drain(5.0);
            context.Step(1);
        }
    }
    /// Steps until `done` holds or `maxFrames` passed.
    template <class Predicate>
    void StepUntil(Predicate done, int maxFrames) {
        for (int i = 0; i < maxFrames && !done(); ++i)
            Step(1);
    }

    test::SceneContext context;
    test::RefusingPort closed;
    test::LoopbackHttpServer server;
    StreamHost* host = nullptr;
};

}  // namespace randomuser_test
