// The desktop's offscreen render of the probe scene: probe_screenshot FILE.png writes frame 10 at 720x1280,
// the picture scripts/bench-web compares with the page's.
#include <cstdio>
#include <string>

#include "engine/app/WindowRunner.h"
#include "engine/input/Input.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SceneRuntime.h"
#include "web/probe/ProbeScene.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: probe_screenshot FILE.png\n");
        return 2;
    }
    engine::SceneRuntime::Reset();
    engine::Input::Install();
    engine::WindowRunner runner;
    std::string error;
    if (!runner.Open(engine::WindowRunner::Settings{true, 720, 1280}, error)) {
        std::fprintf(stderr, "probe_screenshot: %s\n", error.c_str());
        return 2;
    }
    probe::BuildProbeScene();
    bool written = false;
    if (!engine::Renderer::RequestScreenshot(argv[1], 10, [&](bool ok, const std::string&) { written = ok; }))
        return 2;
    runner.Run(engine::WindowRunner::Limits{12, 0});
    return written ? 0 : 1;
}
