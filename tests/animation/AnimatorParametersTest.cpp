/*
 * Reads and writes animator parameters by name and by hashed id, and captures the log to see what
 * wrong use reports. The tests share one controller text, which MakeController turns into a
 * controller for an animator in a fresh AnimationScene. Values are checked straight after a write,
 * without a frame in between, except where the animator has no controller. Calls that name a
 * missing parameter or the wrong kind must leave the stored values as they were.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/Log.h"
#include "tests/animation/AnimationTestSupport.h"

using animation_test::AnimationScene;
using animation_test::MakeController;
using engine::Animator;
using engine::LogCapture;
using engine::LogLevel;

namespace {

// The three defaults differ from 0 and false, so a default that was not loaded would show. Throw
// has none and must read as false.
const char* const kParameters = R"({
  "parameters": [ { "name": "Velocity", "type": "Float", "default": 1.5 },
                  { "name": "Lives", "type": "Int", "default": 3 },
                  { "name": "HaveBall", "type": "Bool", "default": true },
                  { "name": "Throw", "type": "Trigger" } ],
  "layers": [ { "states": [ { "name": "Idle" } ] } ] })";

}  // namespace

TEST(AnimatorParameters, ParametersStartAtTheirDefaultsAndNamesAndIdsAddressTheSameValue) {
    AnimationScene scene;
    Animator* animator = scene.MakeAnimated("Player", MakeController(kParameters));
    EXPECT_EQ(animator->GetFloat("Velocity"), 1.5f);
    EXPECT_EQ(animator->GetInteger("Lives"), 3);
    EXPECT_TRUE(animator->GetBool("HaveBall"));
    EXPECT_FALSE(animator->GetBool("Throw"));

    // Writing by id and reading by name, then the other way round for Lives, shows that both reach
    // one stored value.
    animator->SetFloat(Animator::StringToHash("Velocity"), 4.0f);
    animator->SetInteger("Lives", 1);
    animator->SetBool(Animator::StringToHash("HaveBall"), false);
    EXPECT_EQ(animator->GetFloat("Velocity"), 4.0f);
    EXPECT_EQ(animator->GetInteger(Animator::StringToHash("Lives")), 1);
    EXPECT_FALSE(animator->GetBool("HaveBall"));
    EXPECT_EQ(Animator::StringToHash("Throw"), engine::NameHash("Throw"));
}

TEST(AnimatorParameters, AnUnknownParameterIsReportedOnceNamingTheObjectAndHasNoEffect) {
    struct Case {
        const char* name;
        std::function<void(Animator&)> call;
        const char* label;
    };
    // A call by id has no name to quote, so its warning gives the number instead.
    const Case cases[] = {
        {"set float", [](Animator& a) { a.SetFloat("Speed", 2.0f); }, "parameter \"Speed\" does not exist"},
        {"get bool", [](Animator& a) { (void)a.GetBool("Holding"); }, "parameter \"Holding\" does not exist"},
        {"trigger by id", [](Animator& a) { a.SetTrigger(12345); }, "parameter with id 12345 does not exist"},
        {"int by name", [](Animator& a) { a.SetInteger("Score", 2); }, "parameter \"Score\" does not exist"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AnimationScene scene;
        Animator* animator = scene.MakeAnimated("Opponent (2)", MakeController(kParameters));
        // Created after the animator is set up, so that the count below concerns the three
        // repeated calls.
        LogCapture log;
        for (int i = 0; i < 3; ++i)
            c.call(*animator);
        // One warning in total is allowed, so a warning per call or an extra one of other wording
        // fails here.
        ASSERT_EQ(log.Count(LogLevel::Warning), 1);
        EXPECT_TRUE(log.Contains(LogLevel::Warning, "\"Opponent (2)\""));
        EXPECT_TRUE(log.Contains(LogLevel::Warning, c.label));
        EXPECT_EQ(animator->GetFloat("Velocity"), 1.5f);
        EXPECT_EQ(animator->GetInteger("Lives"), 3);
        EXPECT_FALSE(animator->GetBool("Throw"));
    }
}

TEST(AnimatorParameters, AParameterUsedAsAnotherKindIsReportedAndKeepsItsValue) {
    AnimationScene scene;
    Animator* animator = scene.MakeAnimated("Player", MakeController(kParameters));
    LogCapture log;
    // Converted to a bool, 0.0 would make HaveBall false, so true afterwards shows that the write
    // was dropped.
    animator->SetFloat("HaveBall", 0.0f);
    animator->SetTrigger("Velocity");
    EXPECT_TRUE(animator->GetBool("HaveBall"));
    EXPECT_EQ(animator->GetFloat("Velocity"), 1.5f);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "parameter \"HaveBall\" is a Bool, not a Float"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "parameter \"Velocity\" is a Float, not a Trigger"));
}

TEST(AnimatorParameters, AnAnimatorWithoutAControllerReportsItsParametersAsMissing) {
    AnimationScene scene;
    auto* animator = scene.Make("Statue")->AddComponent<Animator>();
    LogCapture log;
    animator->SetFloat("Velocity", 1.0f);
    // A frame has to pass without a controller too; the 1.0 written before it is not kept and the
    // read gives 0.
    scene.Advance();
    EXPECT_EQ(animator->GetFloat("Velocity"), 0.0f);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "(the animator has no controller)"));
    EXPECT_EQ(animator->GetCurrentStateInfo(0).fullPathHash, 0);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "layer index 0 is out of range"));
}
