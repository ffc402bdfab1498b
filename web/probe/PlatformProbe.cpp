// The platform probe page: the browser back ends (window, WebGL 2 device, touch and keys, stored
// preferences, the frame callback) under the real engine loop, without the game on top. The browser tests
// drive it; each touch change is printed as one JSON line, and the page can read the clock and the frame.
#include <cstdio>
#include <string>
#include <vector>

#include <emscripten/emscripten.h>

#include "engine/app/WindowRunner.h"
#include "engine/input/DeviceInputSource.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/platform/http/HttpRequest.h"
#include "engine/render/Draw2D.h"
#include "engine/scene/SceneRuntime.h"
#include "engine/scene/Systems.h"
#include "engine/scene/Time.h"
#include "web/probe/ProbeScene.h"

namespace {

constexpr const char* kLaunchesKey = "ProbeLaunches";

const char* PhaseName(engine::TouchPhase phase) {
    switch (phase) {
        case engine::TouchPhase::Began:
            return "Began";
        case engine::TouchPhase::Moved:
            return "Moved";
        case engine::TouchPhase::Stationary:
            return "Stationary";
        case engine::TouchPhase::Ended:
            return "Ended";
        case engine::TouchPhase::Canceled:
            return "Canceled";
    }
    return "?";
}

void ReportTouches() {
    const int frame = engine::Time::FrameCount();
    for (int i = 0; i < engine::Input::TouchCount(); ++i) {
        const engine::Touch t = engine::Input::GetTouch(i);
        if (t.phase == engine::TouchPhase::Stationary)
            continue;
        std::printf("probe {\"frame\":%d,\"touch\":%d,\"phase\":\"%s\",\"x\":%.1f,\"y\":%.1f}\n", frame, t.fingerId,
                    PhaseName(t.phase), t.position.x, t.position.y);
    }
    for (engine::KeyCode key : {engine::KeyCode::Space, engine::KeyCode::Return, engine::KeyCode::F1}) {
        if (engine::Input::GetKeyDown(key))
            std::printf("probe {\"frame\":%d,\"key\":%d}\n", frame, static_cast<int>(key));
    }
    // The page reads the clock and the screen from here (macro arguments: no commas inside the script).
    EM_ASM(
        {
            window.probeFrame = $0;
            window.probeTime = $1;
            window.probeWidth = $2;
            window.probeHeight = $3;
        },
        frame, engine::Time::UnscaledTime(), engine::Screen::Width(), engine::Screen::Height());
}

// Requests of the page's own server through the browser's fetch: a file, a missing file, a body over its cap,
// and an address the rules refuse (plain http off loopback); each result is printed once it is in.
struct ProbeRequest {
    const char* name;
    engine::HttpRequest request;
    bool reported = false;
};

std::vector<ProbeRequest>& Requests() {
    static std::vector<ProbeRequest> requests;
    return requests;
}

void StartRequests() {
    const std::string origin = emscripten_run_script_string("location.origin");
    engine::HttpOptions tiny = engine::HttpOptions::Text();
    tiny.maxBodyBytes = 16;
    Requests().push_back({"file", engine::HttpRequest::Get(origin + "/manifest.webmanifest")});
    Requests().push_back({"missing", engine::HttpRequest::Get(origin + "/no-such-file")});
    Requests().push_back({"capped", engine::HttpRequest::Get(origin + "/manifest.webmanifest", tiny)});
    Requests().push_back({"refused", engine::HttpRequest::Get("http://example.invalid/")});
}

void ReportRequests() {
    for (ProbeRequest& r : Requests()) {
        if (r.reported || !r.request.IsDone())
            continue;
        r.reported = true;
        std::string error = r.request.Error();
        for (char& c : error) {
            if (c == '"' || c == '\\')
                c = '\'';
        }
        std::printf("probe {\"http\":\"%s\",\"ok\":%s,\"status\":%ld,\"bytes\":%zu,\"error\":\"%s\"}\n", r.name,
                    r.request.Succeeded() ? "true" : "false", r.request.ResponseCode(), r.request.Body().size(),
                    error.c_str());
    }
}

// probe.html?scene draws the probe scene (for the render comparison) instead of the plain background.
bool SceneMode() {
    static const bool scene =
        emscripten_run_script_int("new URLSearchParams(location.search).has('scene') ? 1 : 0") != 0;
    return scene;
}

void DrawTouches() {
    if (SceneMode()) {
        for (int i = 0; i < engine::Input::TouchCount(); ++i)
            engine::Draw2D::Circle(engine::Input::GetTouch(i).position, 40.0f, engine::Color(1.0f, 0.8f, 0.2f, 1.0f));
        return;
    }
    engine::Draw2D::Rect(engine::ScreenRect{0, 0, static_cast<float>(engine::Screen::Width()),
                                            static_cast<float>(engine::Screen::Height())},
                         engine::Color(0.16f, 0.3f, 0.45f, 1.0f));
    for (int i = 0; i < engine::Input::TouchCount(); ++i) {
        const engine::Touch t = engine::Input::GetTouch(i);
        engine::Draw2D::Circle(t.position, 40.0f, engine::Color(1.0f, 0.8f, 0.2f, 1.0f));
    }
    engine::Draw2D::Text(engine::Vector2(20, static_cast<float>(engine::Screen::Height()) - 20), "Platform probe",
                         32.0f, engine::FontStyle::Bold, engine::Color(1, 1, 1, 1));
}

}  // namespace

int main() {
    engine::SceneRuntime::Reset();
    engine::PreferenceStore& prefs = engine::PreferenceStore::Open("/data");
    const int launches = prefs.GetInt(kLaunchesKey, 0) + 1;
    prefs.SetInt(kLaunchesKey, launches);
    std::printf("probe {\"launches\":%d}\n", launches);
    engine::Systems::Register(engine::SystemPhase::EndOfFrame, 1000,
                              [] { engine::PreferenceStore::Shared().EndOfFrame(); });
    engine::Systems::Register(engine::SystemPhase::Render, 0, [] {
        ReportRequests();
        ReportTouches();
        DrawTouches();
    });
    engine::Input::Install();

    static engine::WindowRunner runner;
    std::string error;
    if (!runner.Open(engine::WindowRunner::Settings{}, error)) {
        std::fprintf(stderr, "probe: %s\n", error.c_str());
        return 2;
    }
    runner.SetFocusLost([] {
        engine::PreferenceStore::Shared().Save();
        std::printf("probe {\"focus\":\"lost\"}\n");
    });
    engine::Input::SetSource(runner.Device());
    if (SceneMode())
        probe::BuildProbeScene();
    StartRequests();
    runner.Run(engine::WindowRunner::Limits{});
    return 0;
}
