/*
 * Checks when animation events fire and what their receivers get, by stepping an Animator in
 * frames of 1/8 s and looking at what a MessageRecorder collected. Each test writes its clip
 * inside the controller JSON and adds the recorder before the first Advance, so no event is
 * missed. The last two tests hook onMessage to change the scene or the Animator while it is still
 * evaluating, which is where the order of steps inside a frame matters.
 */
#include <gtest/gtest.h>

#include <string>
#include <variant>

#include "engine/core/Log.h"
#include "engine/scene/Objects.h"
#include "tests/animation/AnimationTestSupport.h"

using animation_test::AnimationScene;
using animation_test::MakeController;
using animation_test::MessageRecorder;
using engine::Animator;
using engine::LogCapture;
using engine::LogLevel;

TEST(AnimationEvents, AnEventFiresOnceWhenPlaybackPassesItsTimeAndAgainOnEveryLoop) {
    AnimationScene scene;
    Animator* animator = scene.MakeAnimated("Runner", MakeController(R"({
      "layers": [ { "states": [ { "name": "Run", "clip": { "length": 1, "loop": true, "events": [
        { "time": 0, "function": "LoopStart" }, { "time": 0.25, "function": "Step", "float": 1.5 } ] } } ] } ] })"));
    auto* recorder = animator->GetGameObject()->AddComponent<MessageRecorder>();
    // The counts are running totals. An event due exactly at the frame's end fires in that frame:
    // Step is 1 at 0.25, and LoopStart is 2 as soon as time reaches 1.0. The last row covers 2 s,
    // passing 2.0, 2.25, 3.0 and 3.25, which adds two of each.
    struct Expectation {
        int frames;  // 1/8 s each
        int loopStarts;
        int steps;
    };
    // Playback time after each row: 0.125, 0.25, 0.875, 1.0, 1.25, 3.25.
    const Expectation rows[] = {{1, 1, 0}, {1, 1, 1}, {5, 1, 1}, {1, 2, 1}, {2, 2, 2}, {16, 4, 4}};
    for (const Expectation& row : rows) {
        scene.Advance(row.frames);
        SCOPED_TRACE("at " + std::to_string(animator->GetCurrentStateInfo(0).normalizedTime));
        EXPECT_EQ(recorder->Count("LoopStart"), row.loopStarts);
        EXPECT_EQ(recorder->Count("Step"), row.steps);
    }
    ASSERT_FALSE(recorder->received.empty());
    for (const auto& m : recorder->received) {
        // An event written without an argument arrives as monostate, not as a zero or an empty
        // text.
        if (m.method == "Step")
            EXPECT_EQ(std::get<float>(m.arg), 1.5f);
        else
            EXPECT_TRUE(std::holds_alternative<std::monostate>(m.arg));
    }
}

TEST(AnimationEvents, AnEventOfAClipThatDoesNotLoopFiresOnceThoughTheStateHoldsPastItsEnd) {
    AnimationScene scene;
    Animator* animator = scene.MakeAnimated("Thrower", MakeController(R"({
      "layers": [ { "states": [ { "name": "Throw", "clip": { "length": 0.5, "events": [
        { "time": 0.25, "function": "Released" }, { "time": 0.5, "function": "Finished" } ] } } ] } ] })"));
    auto* recorder = animator->GetGameObject()->AddComponent<MessageRecorder>();
    scene.Advance(1);
    EXPECT_EQ(recorder->Count("Released"), 0);
    scene.Advance(1);
    EXPECT_EQ(recorder->Count("Released"), 1);
    // Twenty frames run 2.5 s on, far past the 0.5 s clip. Finished sits exactly on the clip's
    // end, so it must fire when the end is reached and not again while the state holds.
    scene.Advance(20);
    EXPECT_EQ(recorder->Count("Released"), 1);
    EXPECT_EQ(recorder->Count("Finished"), 1);
}

TEST(AnimationEvents, AnEventPassesItsIntOrStringArgument) {
    AnimationScene scene;
    Animator* animator = scene.MakeAnimated("Dancer", MakeController(R"({
      "layers": [ { "states": [ { "name": "Dance", "clip": { "length": 1, "events": [
        { "time": 0.1, "function": "Count", "int": 3 }, { "time": 0.2, "function": "Foot", "string": "left" } ] } } ] } ] })"));
    auto* recorder = animator->GetGameObject()->AddComponent<MessageRecorder>();
    // Two frames reach 0.25 s. The events at 0.1 and 0.2 fall between frame times, one in each
    // frame, so they arrive in time order.
    scene.Advance(2);
    ASSERT_EQ(recorder->received.size(), 2u);
    EXPECT_EQ(recorder->received[0].method, "Count");
    EXPECT_EQ(std::get<int>(recorder->received[0].arg), 3);
    EXPECT_EQ(recorder->received[1].method, "Foot");
    EXPECT_EQ(recorder->received[1].text, "left");
}

TEST(AnimationEvents, AnEventWithoutAReceiverIsReportedOnceNamingTheMethod) {
    AnimationScene scene;
    Animator* animator = scene.MakeAnimated("Mute", MakeController(R"({
      "layers": [ { "states": [ { "name": "Loop", "clip": { "length": 0.25, "loop": true, "events": [
        { "time": 0.1, "function": "Ignored" } ] } } ] } ] })"));
    auto* recorder = animator->GetGameObject()->AddComponent<MessageRecorder>();
    LogCapture log;
    // Eight frames play the 0.25 s loop four times, so the event goes unanswered four times but is
    // logged once.
    scene.Advance(8);
    EXPECT_TRUE(recorder->received.empty());
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "animation event \"Ignored\" has no receiver on \"Mute\""));
}

TEST(AnimationEvents, AReceiverThatDestroysTheAnimatedObjectEndsTheEvaluationSafely) {
    AnimationScene scene;
    Animator* animator = scene.MakeAnimated("Doomed", MakeController(R"({
      "layers": [ { "states": [ { "name": "Last", "clip": { "length": 1, "events": [
        { "time": 0.1, "function": "DestroySelf" }, { "time": 0.1, "function": "AfterDeath" } ],
        "tracks": [ { "path": "", "position": [ { "time": 0, "value": [0, 1, 0] } ] } ] } } ] } ] })"));
    animator->GetGameObject()->AddComponent<MessageRecorder>()->onMessage = [](MessageRecorder& r,
                                                                               std::string_view method) {
        if (method == "DestroySelf")
            engine::DestroyImmediate(r.GetGameObject());
    };
    // The handle is taken while the object lives, as the raw pointer cannot be used once the
    // callback has destroyed it. Both events and the pose fall due in the first frame, so the
    // destruction comes in mid-evaluation.
    engine::ObjectHandle handle = animator->Handle();
    scene.Advance(3);
    EXPECT_EQ(engine::Object::Resolve(handle), nullptr);
    EXPECT_EQ(engine::GameObject::Find("Doomed"), nullptr);
}

TEST(AnimationEvents, ATriggerSetByAnEventAfterATransitionUsedItInTheSameEvaluationStaysSet) {
    AnimationScene scene;
    Animator* animator = scene.MakeAnimated("Body", MakeController(R"({
      "parameters": [ { "name": "Go", "type": "Trigger" } ],
      "layers": [
        { "name": "Legs", "states": [ { "name": "A" }, { "name": "B" } ],
          "transitions": [ { "from": "A", "to": "B", "conditions": [ { "parameter": "Go" } ] } ] },
        { "name": "Arms", "states": [ { "name": "Wave", "clip": { "length": 1, "events": [
          { "time": 0, "function": "Rearm" } ] } } ] } ] })"));
    animator->GetGameObject()->AddComponent<MessageRecorder>()->onMessage = [](MessageRecorder& r,
                                                                               std::string_view method) {
        if (method == "Rearm")
            r.GetComponent<Animator>()->SetTrigger("Go");
    };
    // Legs uses up this trigger by moving from A to B, then Arms fires its event at time 0 and
    // sets it again. Clearing used triggers only after the events would lose the second request.
    animator->SetTrigger("Go");
    scene.Advance();
    EXPECT_TRUE(animator->GetCurrentStateInfo(0).IsName("B"));
    EXPECT_TRUE(animator->GetBool("Go")) << "the second request is not lost with the first";
}
