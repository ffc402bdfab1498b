#include <gtest/gtest.h>

#include <algorithm>

#include "engine/input/Input.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "game/kit/effects/KelContinuousCanvasGroupFadeInOutEffect.h"
#include "tests/content/ContentTestSupport.h"

namespace {

// Feeds the game a finger, as the phone would.
struct Finger {
    Finger() { engine::Input::SetSource(&script); }
    ~Finger() { engine::Input::SetSource(nullptr); }
    engine::ScriptedInputSource script;
};

}  // namespace

TEST(StartPrompt, TapToStartPulsesWhileTheStartScreenShowsAndRestsAtFullAlphaOnceItHides) {
    test::SceneContext ctx;
    content_test::GameAssets assets;
    Finger finger;
    engine::Scene scene = content_test::LoadScene(ctx, "Level0");
    engine::GameObject* canvas = content_test::Root(scene, "LevelCanvas");
    ASSERT_NE(canvas, nullptr);
    engine::Transform* text = canvas->GetTransform()->Find("StartScreen/Prompt/Text");
    ASSERT_NE(text, nullptr);
    auto* group = text->GetGameObject()->GetComponent<engine::CanvasGroup>();
    ASSERT_NE(group, nullptr);
    ASSERT_NE(text->GetGameObject()->GetComponent<KelContinuousCanvasGroupFadeInOutEffect>(), nullptr);

    float lowest = 1.0f;
    float highest = 0.0f;
    for (int frame = 0; frame < 150; ++frame) {
        ctx.Step(1);
        lowest = std::min(lowest, group->Alpha());
        highest = std::max(highest, group->Alpha());
    }
    EXPECT_LT(lowest, 0.05f);
    EXPECT_GT(highest, 0.95f);

    finger.script.Press(engine::Vector2(360, 640));
    ctx.Step(2);
    finger.script.Release();
    ctx.Step(30);
    EXPECT_FALSE(text->GetGameObject()->ActiveInHierarchy()) << "the start screen is hidden";
    EXPECT_FLOAT_EQ(group->Alpha(), 1.0f);
    EXPECT_FALSE(engine::Tweens::IsTweening(engine::Ref<engine::Object>(group)));
}
