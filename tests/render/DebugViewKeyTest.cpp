/*
 * Plays scripted F1 states through a real window runner, drawing offscreen, and checks the debug
 * view after each stretch of frames.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/app/WindowRunner.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/render/DebugView.h"
#include "tests/render/RenderTestSupport.h"
#include "tests/support/SceneContext.h"

namespace {

// The whole windowed frame (runner and renderer) must see one F1 press as one toggle, however long it is held.
TEST(DebugViewKey, EachPressOfF1TogglesTheDebugViewOnceWhileTheKeyIsHeldOrUp) {
    test::SceneContext ctx;
    ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
    engine::WindowRunner runner;
    std::string error;
    // SDL picks its video driver when video starts, so the variable has to be set before this
    // call.
    ASSERT_TRUE(runner.Open({.offscreen = true, .width = 64, .height = 64}, error)) << error;
    test::KeepGlDriverLoaded();
    engine::ScriptedInputSource keys;
    engine::Input::SetSource(&keys);
    engine::DebugView::SetEnabled(false);

    struct Row {
        bool held;
        int frames;
        bool shown;
    };
    // The rows share one running state. Only a change from up to held flips the view: the third
    // row holds F1 for four more frames without flipping it back.
    const Row rows[] = {{false, 2, false}, {true, 1, true},   {true, 4, true}, {false, 3, true},
                        {true, 5, false},  {false, 1, false}, {true, 1, true}};
    for (const Row& row : rows) {
        keys.SetKey(engine::KeyCode::F1, row.held);
        runner.Run({.frames = row.frames});
        EXPECT_EQ(engine::DebugView::Enabled(), row.shown) << "after " << row.frames << " frames held " << row.held;
    }
    // The static input keeps a pointer to the local `keys`, so it is cleared first.
    engine::Input::SetSource(nullptr);
    engine::DebugView::SetEnabled(false);
}

}  // namespace
