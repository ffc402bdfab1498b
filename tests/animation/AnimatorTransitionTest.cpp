/*
 * Drives animators through their state graph in steps of 1/8 s and checks which state plays, how
 * far it has played and whether a trigger is still pending. Parameters are written first and take
 * effect when the next Advance evaluates the transitions, whereas Play and CrossFade act at once.
 * The step that takes a transition leaves the new state at time 0, so its own time counts from the
 * step after. Eighths are exact in binary, so times land precisely on limits such as 0.5.
 * StateName turns the current state into text for the checks.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"
#include "tests/animation/AnimationTestSupport.h"

using animation_test::AnimationScene;
using animation_test::MakeController;
using animation_test::MessageRecorder;
using animation_test::TriggerInUpdate;
using engine::Animator;
using engine::LogCapture;
using engine::LogLevel;

namespace {

// A thrower's cycle: holding a ball (bool) allows the throw (trigger), which returns to idle at its end.
const char* const kThrowerController = R"({
  "parameters": [ { "name": "Throw", "type": "Trigger" }, { "name": "HaveBall", "type": "Bool" } ],
  "layers": [ { "name": "Base Layer", "defaultState": "Idle",
    "states": [ { "name": "Idle", "clip": { "length": 1, "loop": true } },
                { "name": "Hold", "clip": { "length": 1, "loop": true } },
                { "name": "Throw", "clip": { "length": 1, "events": [ { "time": 0, "function": "ThrowStarted" } ] } } ],
    "transitions": [ { "from": "Idle", "to": "Hold", "conditions": [ { "parameter": "HaveBall" } ] },
                     { "from": "Hold", "to": "Throw", "conditions": [ { "parameter": "Throw" } ] },
                     { "from": "Throw", "to": "Idle", "exitTime": 1 } ] } ] })";

// Asks for the listed names one by one, since the state info is compared with a name here and not
// read as one. A state missing from the list comes out as "(none)", so a controller with a new
// state name needs it added.
std::string StateName(const Animator& animator, int layer = 0) {
    for (const char* name : {"Idle", "Hold", "Throw", "A", "B", "Run", "Hit"}) {
        if (animator.GetCurrentStateInfo(layer).IsName(name))
            return name;
    }
    return "(none)";
}

}  // namespace

TEST(AnimatorTriggers, ATriggerSetTwiceBeforeEvaluationStartsExactlyOneTransitionAndIsThenClear) {
    AnimationScene scene;
    Animator* animator = scene.MakeAnimated("Thrower", MakeController(kThrowerController));
    auto* recorder = animator->GetGameObject()->AddComponent<MessageRecorder>();
    animator->SetBool("HaveBall", true);
    // Throw can be reached from Hold alone, so the ball has to be taken up in a step of its own
    // first.
    scene.Advance();
    ASSERT_EQ(StateName(*animator), "Hold");

    // Set once by name and once by id: both mark the same trigger, and marking it again adds no
    // second throw.
    animator->SetTrigger("Throw");
    animator->SetTrigger(Animator::StringToHash("Throw"));
    scene.Advance();
    EXPECT_EQ(StateName(*animator), "Throw");
    EXPECT_FALSE(animator->GetBool("Throw"));

    // Throw was entered at 0, so three steps give 3/8 = 0.375. A second start would have put the
    // time back and sent ThrowStarted, which lies at time 0, again.
    scene.Advance(3);
    EXPECT_EQ(StateName(*animator), "Throw");
    EXPECT_FLOAT_EQ(animator->GetCurrentStateInfo(0).normalizedTime, 0.375f);
    EXPECT_EQ(recorder->Count("ThrowStarted"), 1);
}

TEST(AnimatorTriggers, ATriggerStaysSetAcrossFramesUntilATransitionUsesIt) {
    AnimationScene scene;
    Animator* animator = scene.MakeAnimated("Thrower", MakeController(kThrowerController));
    animator->GetGameObject()->AddComponent<MessageRecorder>();
    animator->SetTrigger("Throw");
    // Idle has no transition that uses Throw, so five evaluations pass without clearing it.
    scene.Advance(5);
    EXPECT_EQ(StateName(*animator), "Idle");
    EXPECT_TRUE(animator->GetBool("Throw"));

    animator->SetBool("HaveBall", true);
    // Both conditions now hold, yet one step takes one transition: Idle to Hold here, and Hold to
    // Throw in the next step.
    scene.Advance();
    EXPECT_EQ(StateName(*animator), "Hold");
    EXPECT_TRUE(animator->GetBool("Throw")) << "the transition into Hold does not use the trigger";
    scene.Advance();
    EXPECT_EQ(StateName(*animator), "Throw");
    EXPECT_FALSE(animator->GetBool("Throw"));
}

TEST(AnimatorTriggers, ResetTriggerClearsAPendingTrigger) {
    AnimationScene scene;
    Animator* animator = scene.MakeAnimated("Thrower", MakeController(kThrowerController));
    animator->SetBool("HaveBall", true);
    scene.Advance();
    animator->SetTrigger("Throw");
    animator->ResetTrigger("Throw");
    // Two steps, so that a reset which merely delayed the trigger would show as well.
    scene.Advance(2);
    EXPECT_EQ(StateName(*animator), "Hold");
    EXPECT_FALSE(animator->GetBool("Throw"));
}

TEST(AnimatorTriggers, EveryLayerCanUseTheSameTriggerInOneEvaluation) {
    AnimationScene scene;
    Animator* animator = scene.MakeAnimated("Body", MakeController(R"({
      "parameters": [ { "name": "Go", "type": "Trigger" } ],
      "layers": [
        { "name": "Legs", "states": [ { "name": "A" }, { "name": "B" } ],
          "transitions": [ { "from": "A", "to": "B", "conditions": [ { "parameter": "Go" } ] } ] },
        { "name": "Arms", "states": [ { "name": "A" }, { "name": "B" } ],
          "transitions": [ { "from": "A", "to": "B", "conditions": [ { "parameter": "Go" } ] } ] } ] })"));
    animator->SetTrigger("Go");
    // Both layers wait for the same trigger. If the first one to use it cleared it at once, the
    // second would stay in A, so it may be cleared only after both have been evaluated.
    scene.Advance();
    EXPECT_EQ(StateName(*animator, 0), "B");
    EXPECT_EQ(StateName(*animator, 1), "B");
    EXPECT_FALSE(animator->GetBool("Go"));
}

TEST(AnimatorTriggers, AWriteFromAFrameHookIsSeenInTheSameFrame) {
    AnimationScene scene;
    Animator* animator = scene.MakeAnimated("Thrower", MakeController(kThrowerController));
    animator->SetBool("HaveBall", true);
    scene.Advance();
    // Added after Hold is reached. To arrive in Throw within one step, the animator has to
    // evaluate its transitions after the hook has written the trigger.
    auto* hook = animator->GetGameObject()->AddComponent<TriggerInUpdate>();
    hook->trigger = "Throw";
    hook->armed = true;
    scene.Advance();
    EXPECT_EQ(StateName(*animator), "Throw");
}

TEST(AnimatorConditions, EachComparisonModeDecidesWhetherTheTransitionIsTaken) {
    struct Case {
        const char* type;
        const char* mode;
        float threshold;
        float value;
        bool taken;
    };
    // The rows with value equal to threshold fix the limits: Greater and Less are both strict, so
    // 0.5 against 0.5 takes neither. The Bool rows look at the value alone, and their threshold is
    // not used.
    const Case cases[] = {
        {"Float", "Greater", 0.5f, 0.6f, true},
        {"Float", "Greater", 0.5f, 0.5f, false},
        {"Float", "Less", 0.5f, 0.4f, true},
        {"Float", "Less", 0.5f, 0.5f, false},
        {"Int", "Greater", 2, 3, true},
        {"Int", "Less", 2, 2, false},
        {"Int", "Equals", 2, 2, true},
        {"Int", "Equals", 2, 3, false},
        {"Int", "NotEqual", 2, 3, true},
        {"Int", "NotEqual", 2, 2, false},
        {"Bool", "If", 0, 1, true},
        {"Bool", "If", 0, 0, false},
        {"Bool", "IfNot", 0, 0, true},
        {"Bool", "IfNot", 0, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + c.mode + " " + std::to_string(c.threshold) + " with " +
                     std::to_string(c.value));
        // Decides whether the condition gets a "threshold" entry; for a Bool it is left out of the
        // text.
        const bool isBool = std::string(c.type) == "Bool";
        AnimationScene scene;
        Animator* animator = scene.MakeAnimated(
            "Body", MakeController(std::string(R"({
          "parameters": [ { "name": "P", "type": ")") +
                                   c.type + R"(" } ],
          "layers": [ { "states": [ { "name": "A" }, { "name": "B" } ],
            "transitions": [ { "from": "A", "to": "B", "conditions": [
              { "parameter": "P", "mode": ")" +
                                   c.mode + "\"" + (isBool ? "" : ", \"threshold\": " + std::to_string(c.threshold)) +
                                   " } ] } ] } ] }"));
        // The value is kept as a float in the table, so it is converted to the parameter's own
        // kind here; a setter of another kind would be refused and leave the value as it was.
        if (std::string(c.type) == "Float") {
            animator->SetFloat("P", c.value);
        } else if (std::string(c.type) == "Int") {
            animator->SetInteger("P", static_cast<int>(c.value));
        } else {
            animator->SetBool("P", c.value != 0.0f);
        }
        // One step settles it: the transition has neither exit time nor duration, so the animator
        // is in B afterwards or has stayed in A.
        scene.Advance();
        EXPECT_EQ(StateName(*animator), c.taken ? "B" : "A");
    }
}

TEST(AnimatorConditions, AnyStateTransitionsLeaveWhicheverStatePlaysAndMayBeBarredFromReenteringTheirTarget) {
    for (bool toSelf : {true, false}) {
        SCOPED_TRACE(toSelf ? "may re-enter" : "may not re-enter");
        AnimationScene scene;
        Animator* animator = scene.MakeAnimated("Body", MakeController(std::string(R"({
          "parameters": [ { "name": "Velocity", "type": "Float" }, { "name": "Hit", "type": "Trigger" } ],
          "layers": [ { "states": [ { "name": "Idle" }, { "name": "Run" }, { "name": "Hit" } ],
            "transitions": [
              { "from": "Idle", "to": "Run",
                "conditions": [ { "parameter": "Velocity", "mode": "Greater", "threshold": 0.1 } ] },
              { "from": "Any State", "to": "Hit", "conditions": [ { "parameter": "Hit" } ],
                "canTransitionToSelf": )") + (toSelf ? "true" : "false") +
                                                                       " } ] } ] }"));
        // Run has no transition of its own, so the later move to Hit can come only from the Any
        // State entry, and from a state that is not the first one.
        animator->SetFloat("Velocity", 2.0f);
        scene.Advance();
        ASSERT_EQ(StateName(*animator), "Run");
        animator->SetTrigger("Hit");
        // The first step enters Hit at 0 and the second brings it to 0.125. Hit has no clip, and
        // its time still runs as if it were 1 s long.
        scene.Advance(2);
        ASSERT_EQ(StateName(*animator), "Hit");
        ASSERT_FLOAT_EQ(animator->GetCurrentStateInfo(0).normalizedTime, 0.125f);

        // Hit is already playing. If it may be re-entered, the trigger is used and the time
        // returns to 0; if not, the trigger stays set and the time runs on from 0.125 to 0.25.
        animator->SetTrigger("Hit");
        scene.Advance();
        EXPECT_EQ(animator->GetBool("Hit"), !toSelf) << "a trigger no transition can use stays set";
        EXPECT_FLOAT_EQ(animator->GetCurrentStateInfo(0).normalizedTime, toSelf ? 0.0f : 0.25f);
    }
}

TEST(AnimatorExitTime, ATransitionWithAnExitTimeIsTakenInTheStepThatReachesIt) {
    AnimationScene scene;
    Animator* animator = scene.MakeAnimated("Body", MakeController(R"({
      "layers": [ { "states": [ { "name": "A", "clip": { "length": 1 } }, { "name": "B" } ],
        "transitions": [ { "from": "A", "to": "B", "exitTime": 0.5 } ] } ] })"));
    // Three steps reach 0.375, the last point before the exit time.
    scene.Advance(3);
    EXPECT_EQ(StateName(*animator), "A");
    EXPECT_FLOAT_EQ(animator->GetCurrentStateInfo(0).normalizedTime, 0.375f);
    // This step arrives at exactly 0.5, and reaching the exit time counts as passing it; the
    // change is not put off to the step after.
    scene.Advance();
    EXPECT_EQ(StateName(*animator), "B");
}

TEST(AnimatorExitTime, ALoopingStateWhoseConditionComesTrueLateLeavesAtTheExitTimeOfTheNextLoop) {
    AnimationScene scene;
    Animator* animator = scene.MakeAnimated("Body", MakeController(R"({
      "parameters": [ { "name": "Go", "type": "Bool" } ],
      "layers": [ { "states": [ { "name": "A", "clip": { "length": 1, "loop": true } }, { "name": "B" } ],
        "transitions": [ { "from": "A", "to": "B", "exitTime": 0.5, "conditions": [ { "parameter": "Go" } ] } ] } ] })"));
    // Six steps reach 0.75, so the exit point of the first loop has gone by before the condition
    // comes true.
    scene.Advance(6);
    animator->SetBool("Go", true);
    scene.Advance(5);
    EXPECT_EQ(StateName(*animator), "A") << "0.75 to 1.375 passes no exit point";
    // From 1.375 to 1.5, which is 0.5 into the second loop. The exit time counts within each loop,
    // so being past it earlier is not enough to leave.
    scene.Advance();
    EXPECT_EQ(StateName(*animator), "B");
}

TEST(AnimatorPlay, PlayAndCrossFadeJumpOrBlendToANamedStateAndAnUnknownStateIsReported) {
    AnimationScene scene;
    Animator* animator = scene.MakeAnimated("Jumper", MakeController(R"({
      "layers": [ { "states": [ { "name": "A", "clip": { "length": 1, "loop": true } },
                                { "name": "B", "clip": { "length": 2 } } ] } ] })"));
    // Works without any step, on an animator that has not advanced yet. The last argument is
    // normalised: 0.25 of the 2 s clip is 0.5 s into it.
    animator->Play("B", -1, 0.25f);
    EXPECT_EQ(StateName(*animator), "B");
    EXPECT_FLOAT_EQ(animator->GetCurrentStateInfo(0).normalizedTime, 0.25f);

    // The blend is under way as soon as the call returns, with A as the next state.
    animator->CrossFade("A", 0.5f);
    EXPECT_TRUE(animator->IsInTransition(0));
    EXPECT_TRUE(animator->GetNextStateInfo(0).IsName("A"));
    // Four steps are 0.5 s and complete the fade, so its duration is in seconds; as a share of B's
    // 2 s clip, 0.5 would have taken eight steps.
    scene.Advance(4);
    EXPECT_FALSE(animator->IsInTransition(0));
    EXPECT_EQ(StateName(*animator), "A");

    LogCapture log;
    // An unknown name must not disturb playback: A goes on as the current state and a warning
    // names the missing one.
    animator->Play("Missing");
    EXPECT_EQ(StateName(*animator), "A");
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "state \"Missing\" could not be found"));
}
