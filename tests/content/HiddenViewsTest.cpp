/*
 * Loads a level scene and drives its two end screens through show, hide and show again, checking
 * that each object is switched off while hidden, not merely transparent.
 */
#include <gtest/gtest.h>

#include "engine/ui/CanvasGroup.h"
#include "game/level/VexFailLevelView.h"
#include "game/level/VexSuccessLevelView.h"
#include "tests/content/ContentTestSupport.h"

TEST(HiddenViews, TheEndScreensAreOffWhileTheirAlphaIsZeroAndComeBackWhenTheyShow) {
    test::SceneContext ctx;
    content_test::GameAssets assets;
    engine::Scene scene = content_test::LoadScene(ctx, "Level0");
    engine::Transform* canvas = content_test::Root(scene, "LevelCanvas")->GetTransform();
    for (const char* name : {"SuccessScreen", "FailScreen"}) {
        SCOPED_TRACE(name);
        engine::GameObject* screen = canvas->Find(name)->GetGameObject();
        ctx.Step(1);
        EXPECT_FALSE(screen->ActiveSelf()) << "off from the first frame, not only after the hide fade";

        // The component is fetched while its object is still inactive, so showing must switch the
        // object on itself.
        auto* view = screen->GetComponent<VexBaseView>();
        ASSERT_NE(view, nullptr);
        view->Show();
        ctx.Step(20);
        EXPECT_TRUE(screen->ActiveSelf());
        EXPECT_FLOAT_EQ(view->CanvasGroup()->Alpha(), 1.0f);
        view->Hide();
        ctx.Step(20);
        EXPECT_FALSE(screen->ActiveSelf());
        view->Show();
        // Two frames are enough here because only the active flag is checked, not the finished
        // fade.
        ctx.Step(2);
        EXPECT_TRUE(screen->ActiveSelf()) << "shown again";
    }
}
