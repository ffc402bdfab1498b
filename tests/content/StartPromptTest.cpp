/*
 * Loads the Level0 scene and checks the two texts of its start screen by what the components
 * report, without rendering a picture. The first test samples the prompt's group alpha frame by
 * frame, then taps through a scripted finger and looks at what the pulse leaves behind. The second
 * blends the hint's colours over two surfaces of the court by hand and measures the contrast.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/input/Input.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Palette.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/kit/effects/KelContinuousCanvasGroupFadeInOutEffect.h"
#include "tests/content/ContentTestSupport.h"

namespace {

// Feeds the game a finger, as the phone would.
struct Finger {
    // Input is given a pointer to the script inside this object, so the destructor detaches it
    // before that member goes away.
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

    // Each extreme starts at the opposite end, so the first sampled alpha replaces both and the
    // range comes from the samples alone.
    float lowest = 1.0f;
    float highest = 0.0f;
    for (int frame = 0; frame < 150; ++frame) {
        ctx.Step(1);
        lowest = std::min(lowest, group->Alpha());
        highest = std::max(highest, group->Alpha());
    }
    EXPECT_LT(lowest, 0.05f);
    EXPECT_GT(highest, 0.95f);

    // The press is held for two stepped frames before the release, and the 30 frames after it give
    // the screen time to hide.
    finger.script.Press(engine::Vector2(360, 640));
    ctx.Step(2);
    finger.script.Release();
    ctx.Step(30);
    EXPECT_FALSE(text->GetGameObject()->ActiveInHierarchy()) << "the start screen is hidden";
    // A pulse cut off partway would leave the group at a chance alpha, and the prompt would come
    // back faded; a tween still running would go on changing it.
    EXPECT_FLOAT_EQ(group->Alpha(), 1.0f);
    EXPECT_FALSE(engine::Tweens::IsTweening(engine::Ref<engine::Object>(group)));
}

namespace {

// `top` laid over `under` by its alpha (as the UI pass blends).
engine::Color Over(const engine::Color& top, const engine::Color& under) {
    // White at alpha 0.25 over black gives 0.25 in each channel. The result is opaque, so it can
    // serve as `under` for the next layer.
    return engine::Color(top.r * top.a + under.r * (1 - top.a), top.g * top.a + under.g * (1 - top.a),
                         top.b * top.a + under.b * (1 - top.a), 1.0f);
}

}  // namespace

// The hint under "Tap to start" lies on the court's floor in portrait and on its near wall in a landscape window:
// it brings its own backdrop, so its white words stand out from either.
TEST(StartPrompt, TheHintReadsOnTheFloorAndOnTheWallBehindIt) {
    test::SceneContext ctx;
    content_test::GameAssets assets;
    engine::Scene scene = content_test::LoadScene(ctx, "Level0");
    engine::GameObject* canvas = content_test::Root(scene, "LevelCanvas");
    engine::GameObject* court = content_test::Root(scene, "Court");
    ASSERT_NE(canvas, nullptr);
    ASSERT_NE(court, nullptr);
    engine::Transform* hint = canvas->GetTransform()->Find("StartScreen/Hint");
    ASSERT_NE(hint, nullptr);
    const auto* text = hint->GetGameObject()->GetComponentInChildren<engine::Text>();
    ASSERT_NE(text, nullptr);
    const auto* backdrop = hint->GetGameObject()->GetComponent<engine::Image>();
    // Without an Image the backdrop counts as fully transparent, so the words are then measured
    // against the bare surface.
    const engine::Color backdropColour = backdrop != nullptr ? backdrop->GetColor() : engine::Color(0, 0, 0, 0);
    for (const char* behind : {"Floor", "WallSouth"}) {
        engine::Transform* t = court->GetTransform()->Find(behind);
        ASSERT_NE(t, nullptr) << behind;
        auto* renderer = t->GetGameObject()->GetComponentInChildren<engine::MeshRenderer>();
        ASSERT_NE(renderer, nullptr) << behind;
        // The layers are blended from the back: backdrop on surface, then text on that. The text's
        // own alpha thus lowers the contrast too.
        const engine::Color ground = Over(backdropColour, renderer->GetMaterial().color);
        EXPECT_GE(engine::Palette::ContrastRatio(Over(text->GetColor(), ground), ground), 3.0f) << behind;
    }
}
