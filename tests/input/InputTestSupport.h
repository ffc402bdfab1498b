#pragma once

#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/input/ScriptedInputSource.h"
#include "tests/support/SceneContext.h"

namespace test {

/// A scene whose input comes from a script. The first frame of a run lasts one fixed step (0.02 s); the
/// fixture spends it with nothing pressed so that every test's own frames last exactly 1/60 s.
class ScriptedInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Screen::Reset();
        engine::Input::Reset();
        engine::Input::SetSource(&script);
        ctx.Step();
    }
    void TearDown() override { engine::Input::SetSource(nullptr); }

    static constexpr float kFrame = 1.0f / 60.0f;

    SceneContext ctx;
    engine::ScriptedInputSource script;
};

}  // namespace test
