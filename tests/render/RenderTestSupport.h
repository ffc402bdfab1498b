#pragma once

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <link.h>
#include <unistd.h>

#include "engine/assets/Texture.h"
#include "engine/platform/Window.h"
#include "engine/render/Renderer.h"
#include "tests/support/SceneContext.h"

namespace test {

/// A temporary folder for one test program's files.
inline std::filesystem::path RenderTempDir() {
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("dodgeball-render-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    return dir;
}

/// Pins the loaded Mesa driver in memory so that it is not unloaded at exit (see tests/support/LeakSuppressions.cpp).
inline void KeepGlDriverLoaded() {
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void*) {
            const std::string name = info->dlpi_name != nullptr ? info->dlpi_name : "";
            const bool mesa =
                name.find("_dri.so") != std::string::npos || name.find("libgallium") != std::string::npos ||
                name.find("libEGL_mesa") != std::string::npos || name.find("libglapi") != std::string::npos;
            if (mesa)
                dlopen(name.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            return 0;
        },
        nullptr);
}

/// An offscreen window with the renderer running on it, for tests that look at pixels. CI has no display,
/// so the window always uses SDL's offscreen driver with Mesa; if even that cannot make a GL context the
/// test fails and says why instead of passing quietly.
class OffscreenRenderTest : public ::testing::Test {
protected:
    void OpenWindow(int width, int height) {
        ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
        engine::Window::Settings settings;
        settings.offscreen = true;
        settings.width = width;
        settings.height = height;
        std::string error;
        window = engine::Window::Create(settings, error);
        ASSERT_NE(window, nullptr) << "no offscreen OpenGL context on this machine: " << error;
        KeepGlDriverLoaded();
        ASSERT_TRUE(engine::Renderer::Initialise(*window, error)) << error;
    }

    void TearDown() override {
        engine::Renderer::Shutdown();
        window.reset();
    }

    /// Renders until frame `frame` and returns its screenshot, decoded.
    std::unique_ptr<engine::Texture> Capture(int frame, const std::string& name) {
        const std::string path = (RenderTempDir() / name).string();
        bool ok = false;
        std::string error;
        EXPECT_TRUE(engine::Renderer::RequestScreenshot(path, frame, [&](bool written, const std::string& why) {
            ok = written;
            error = why;
        }));
        while (engine::Renderer::PendingScreenshots() > 0)
            ctx.Step();
        EXPECT_TRUE(ok) << error;
        auto image = std::make_unique<engine::Texture>();
        std::FILE* f = std::fopen(path.c_str(), "rb");
        if (f == nullptr)
            return image;
        std::vector<std::uint8_t> bytes;
        std::uint8_t buffer[4096];
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;)
            bytes.insert(bytes.end(), buffer, buffer + n);
        std::fclose(f);
        EXPECT_TRUE(image->LoadImage(bytes)) << path;
        return image;
    }

    SceneContext ctx;
    std::unique_ptr<engine::Window> window;
};

}  // namespace test
