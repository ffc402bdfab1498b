/*
 * Checks how controllers and clips are read from JSON text, files and resource paths, and how a
 * clip is sampled. Faults fall into two kinds: one bad entry is logged with its file and JSON path
 * while the rest loads, whereas an unreadable file gives a null asset. Log checks depend on a
 * LogCapture made before the load it watches. Tests with resource paths go through a shared cache
 * and lookup hook, which ScopedResourceFolder sets up and resets.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimationJsonReader.h"
#include "engine/animation/AnimationResources.h"
#include "engine/assets/AssetReport.h"
#include "engine/core/Log.h"
#include "engine/scene/Objects.h"
#include "tests/animation/AnimationTestSupport.h"

using animation_test::AnimationScene;
using animation_test::MakeController;
using animation_test::ParseJson;
using animation_test::ScopedResourceFolder;
using animation_test::TempFolder;
using engine::AnimationClip;
using engine::Animator;
using engine::AnimatorController;
using engine::LogCapture;
using engine::LogLevel;

TEST(AnimationAssets, ProblemsInAControllerNameTheFileAndJsonPathAndTheRestOfTheFileStillLoads) {
    // Each row breaks one thing and keeps the other pieces valid, so the reported path can only
    // come from that fault. For example, the missing-clip row still has a good transition from A
    // to B.
    struct Case {
        const char* name;
        const char* parameters;  // the "parameters" list
        const char* badState;    // a third state
        const char* transition;  // one transition
        const char* where;       // expected in the report
        const char* what;
    };
    const Case cases[] = {
        {"missing clip", "[]", R"({ "name": "C", "clip": "Animation/Clips/Nowhere" })",
         R"({ "from": "A", "to": "B", "exitTime": 1 })", "layers[0].states[2].clip", "could not be loaded"},
        {"bad key", "[]",
         R"({ "name": "C", "clip": { "tracks": [ { "path": "Arm", "rotation": [ { "time": 0 } ] } ] } })",
         R"({ "from": "A", "to": "B", "exitTime": 1 })", "layers[0].states[2].clip.tracks[0].rotation[0]",
         "exactly one of \"euler\""},
        {"bad mode", R"([ { "name": "Speed", "type": "Float" } ])", "{ \"name\": \"C\" }",
         R"({ "from": "A", "to": "C", "conditions": [ { "parameter": "Speed", "mode": "If" } ] })",
         "layers[0].transitions[0].conditions[0].mode", "expected Greater or Less"},
        {"undeclared parameter", "[]", "{ \"name\": \"C\" }",
         R"({ "from": "A", "to": "C", "conditions": [ { "parameter": "Jump" } ] })",
         "layers[0].transitions[0].conditions[0].parameter", "\"Jump\" is not declared"},
        {"unknown target", "[]", "{ \"name\": \"C\" }", R"({ "from": "A", "to": "D", "exitTime": 1 })",
         "layers[0].transitions[0].to", "no state \"D\""},
        {"bad parameter type", R"([ { "name": "Speed", "type": "Double" } ])", "{ \"name\": \"C\" }",
         R"({ "from": "A", "to": "B", "exitTime": 1 })", "parameters[0].type", "expected \"Float\""},
        {"wrong value type", "[]", R"({ "name": "C", "speed": "fast" })",
         R"({ "from": "A", "to": "B", "exitTime": 1 })", "layers[0].states[2].speed", "expected a number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        // A and B come first in the text, so the row's own state is at index 2, which is why the
        // expected paths say states[2]. The single layer and transition give layers[0] and
        // transitions[0].
        std::string text = std::string(R"({ "parameters": )") + c.parameters + R"(,
          "layers": [ { "states": [ { "name": "A", "clip": { "length": 1 } }, { "name": "B" }, )" +
                           c.badState + R"( ], "transitions": [ )" + c.transition + " ] } ] }";
        auto controller = AnimatorController::LoadFromJson(ParseJson(text), "Animation/Broken.json");
        ASSERT_NE(controller, nullptr);
        EXPECT_TRUE(log.Contains(LogLevel::Error, std::string("Animation/Broken.json at ") + c.where + ": "))
            << (log.Entries().empty() ? "(nothing logged)" : log.Entries().front().message);
        EXPECT_TRUE(log.Contains(LogLevel::Error, c.what));
        ASSERT_EQ(controller->Layers().size(), 1u);
        // At least two, not exactly two: whether the faulty third state is kept is left open, but
        // A and B must survive.
        EXPECT_GE(controller->Layers()[0].states.size(), 2u) << "the good states are kept";
    }
}

TEST(AnimationAssets, AStateWhoseClipIsMissingHoldsThePoseWhileTheAnimatorKeepsWorking) {
    AnimationScene scene;
    // Capturing starts before MakeController runs, because the missing clip is reported while the
    // controller is set up, not when the state plays.
    LogCapture log;
    Animator* animator = scene.MakeAnimated("Body", MakeController(R"({
      "parameters": [ { "name": "Go", "type": "Trigger" } ],
      "layers": [ { "states": [ { "name": "A", "clip": "Animation/Clips/Lost" }, { "name": "B" } ],
        "transitions": [ { "from": "A", "to": "B", "conditions": [ { "parameter": "Go" } ] } ] } ] })"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Animation/Clips/Lost"));
    // Two frames of 0.125 s make 0.25 s, and over the default length of 1 s that is a normalized
    // time of 0.25.
    scene.Advance(2);
    EXPECT_FLOAT_EQ(animator->GetCurrentStateInfo(0).normalizedTime, 0.25f) << "a state without a clip lasts 1 s";
    animator->SetTrigger("Go");
    scene.Advance();
    EXPECT_TRUE(animator->GetCurrentStateInfo(0).IsName("B"));
}

TEST(AnimationAssets, ADamagedOrMissingFileIsReportedWithItsNameAndGivesNoAsset) {
    TempFolder folder;
    struct Case {
        const char* name;
        const char* text;  // null: no file at all
        const char* report;
    };
    // The stray brace in the first text is on its second line, hence the line number in the
    // report. The second text is valid JSON of the wrong shape, so it fails after parsing.
    const Case cases[] = {
        {"malformed", "{\n  \"layers\": [ }\n", "not valid JSON: parse error at line 2"},
        {"not an object", "[1, 2]", ".json: expected an animator controller"},
        {"missing", nullptr, "cannot be opened"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::path file = folder.path / (std::string(c.name) + ".json");
        if (c.text != nullptr)
            folder.Write(file.filename().string(), c.text);
        LogCapture log;
        // The error count is shared between rows, so it is reset here and read before the clip
        // load below can add an error of its own.
        engine::AssetReport::Reset();
        EXPECT_EQ(AnimatorController::FromFile(file), nullptr);
        EXPECT_EQ(engine::AssetReport::ErrorCount(), 1) << "the asset check counts it";
        EXPECT_EQ(AnimationClip::FromFile(file), nullptr);
        EXPECT_TRUE(log.Contains(LogLevel::Error, file.string()));
        EXPECT_TRUE(log.Contains(LogLevel::Error, c.report));
    }
}

TEST(AnimationAssets, ResourcePathsGoThroughTheLookupHookAndEachAssetIsReadOnce) {
    TempFolder folder;
    // Declared after the folder, so it is destroyed first and the lookup hook no longer points
    // into the folder when that is removed.
    ScopedResourceFolder resources(folder.path);
    folder.Write("Resources/Animation/Clips/Wave.json",
                 R"({ "length": 2, "loop": true, "events": [ { "time": 1, "function": "Wave" } ] })");
    folder.Write("Resources/Animation/Waver.json",
                 R"({ "layers": [ { "states": [ { "name": "Wave", "clip": "Animation/Clips/Wave" } ] } ] })");

    auto first = AnimatorController::Load("Animation/Waver");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Name(), "Animation/Waver");
    ASSERT_EQ(first->Clips().size(), 1u);
    // Comparing pointers proves that the controller's clip and a direct load are the same cached
    // object, not two equal copies.
    EXPECT_EQ(first->Clips()[0].clip, AnimationClip::Load("Animation/Clips/Wave"));
    EXPECT_TRUE(first->Layers()[0].states[0].loop) << "the state takes the clip's loop flag";

    // Damaging the file makes a second read visible: it would give null instead of the first
    // controller.
    folder.Write("Resources/Animation/Waver.json", "{ damaged");
    EXPECT_EQ(AnimatorController::Load("Animation/Waver"), first) << "parsed once, then shared";

    engine::AnimationResources::ClearCache();
    LogCapture log;
    // With the cache empty the damaged file is read and fails. The second load is null again but
    // adds no error, so the failure is remembered too.
    EXPECT_EQ(AnimatorController::Load("Animation/Waver"), nullptr);
    EXPECT_EQ(AnimatorController::Load("Animation/Waver"), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error), 1) << "a failed load is reported once";
}

TEST(AnimationAssets, AnAnimatorReadFromAFileFieldLoadsItsControllerAndCopiesShareItButNotTheirParameters) {
    TempFolder folder;
    ScopedResourceFolder resources(folder.path);
    folder.Write("Resources/Animation/Character.json", R"({
      "parameters": [ { "name": "Velocity", "type": "Float" } ],
      "layers": [ { "states": [ { "name": "Idle" } ] } ] })");
    AnimationScene scene;
    auto* animator = scene.Make("Player")->AddComponent<Animator>();
    engine::AnimationJsonReader reader("scenes/Level0.json");
    const engine::FieldInfo* field = Animator::StaticType().FindField("controller");
    ASSERT_NE(field, nullptr);
    ASSERT_TRUE(field->read(static_cast<engine::Object*>(animator), ParseJson("\"Animation/Character\""), reader));
    EXPECT_EQ(animator->Controller(), AnimatorController::Load("Animation/Character"));
    animator->SetFloat("Velocity", 3.0f);

    engine::GameObject* copy = engine::Instantiate(animator->GetGameObject());
    auto* copied = copy->GetComponent<Animator>();
    EXPECT_EQ(copied->Controller(), animator->Controller());
    EXPECT_EQ(copied->GetFloat("Velocity"), 0.0f);
    EXPECT_EQ(animator->GetFloat("Velocity"), 3.0f);

    LogCapture log;
    // A path that cannot be loaded still counts as a read field and is only logged, with the
    // reader's file name; a value of the wrong JSON type, such as 12, is refused with false.
    ASSERT_TRUE(field->read(static_cast<engine::Object*>(animator), ParseJson("\"Animation/None\""), reader));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "scenes/Level0.json: the animator controller"));
    EXPECT_FALSE(field->read(static_cast<engine::Object*>(animator), ParseJson("12"), reader));
}

TEST(AnimationClips, KeysAreHeldOutsideTheirRangeAndInterpolatedBetweenNeighbours) {
    std::vector<AnimationClip::Vector3Key> keys = {{0.5f, {0, 0, 0}}, {1.0f, {2, 0, 0}}, {2.0f, {2, 4, 0}}};
    struct Case {
        float time;
        engine::Vector3 expected;
    };
    // Times 0 and 9 lie outside the keys and take the nearest key's value. At 0.75, halfway from
    // 0.5 to 1.0, x is 1; at 1.25, a quarter of the way from 1.0 to 2.0, y is 1.
    const Case cases[] = {{0.0f, {0, 0, 0}},  {0.5f, {0, 0, 0}}, {0.75f, {1, 0, 0}}, {1.0f, {2, 0, 0}},
                          {1.25f, {2, 1, 0}}, {2.0f, {2, 4, 0}}, {9.0f, {2, 4, 0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.time);
        EXPECT_EQ(AnimationClip::Sample(keys, c.time), c.expected);
    }
}

TEST(AnimationClips, AClipsLengthDefaultsToItsLastKeyOrEventAndUnorderedKeysAreReportedAndSorted) {
    LogCapture log;
    auto clip = AnimationClip::LoadFromJson(ParseJson(R"({
      "tracks": [ { "path": "Arm", "position": [ { "time": 0.8, "value": [1, 0, 0] }, { "time": 0.2, "value": [0, 0, 0] } ] } ],
      "events": [ { "time": 1.25, "function": "End" }, { "time": 0.5, "function": "Mid" } ] })"),
                                            "Clips/Unordered.json");
    ASSERT_NE(clip, nullptr);
    // No length is given, so the latest time wins: the event at 1.25 is later than the key at 0.8.
    EXPECT_FLOAT_EQ(clip->Length(), 1.25f);
    ASSERT_EQ(clip->Events().size(), 2u);
    EXPECT_EQ(clip->Events()[0].function, "Mid");
    EXPECT_EQ(clip->Tracks()[0].position.front().time, 0.2f);
    EXPECT_TRUE(
        log.Contains(LogLevel::Error, "Clips/Unordered.json at tracks[0].position: the keys are not in time order"));
}
