#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/Screen.h"
#include "engine/render/Draw2D.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Objects.h"
#include "engine/scene/Transform.h"
#include "engine/ui/RectTransform.h"
#include "game/foundation/KelMessageBus.h"
#include "game/foundation/VexLevelEvents.h"
#include "game/level/PauseMenu.h"
#include "game/match/OverheadDisplays.h"
#include "tests/content/ContentTestSupport.h"

namespace {

struct Box {
    std::string name;
    engine::ScreenRect rect;
};

bool Overlap(const engine::ScreenRect& a, const engine::ScreenRect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// Screen rectangles of the named elements under `root`, each one found and laid out.
std::vector<Box> Boxes(engine::Transform* root, std::initializer_list<const char*> paths) {
    std::vector<Box> boxes;
    for (const char* path : paths) {
        engine::Transform* t = root->Find(path);
        EXPECT_NE(t, nullptr) << path;
        if (t == nullptr)
            continue;
        auto* rect = t->GetGameObject()->GetComponent<engine::RectTransform>();
        EXPECT_NE(rect, nullptr) << path;
        if (rect != nullptr)
            boxes.push_back({path, rect->ScreenRectangle()});
    }
    return boxes;
}

void ExpectApart(const std::vector<Box>& boxes) {
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        for (std::size_t j = i + 1; j < boxes.size(); ++j) {
            EXPECT_FALSE(Overlap(boxes[i].rect, boxes[j].rect)) << boxes[i].name << " covers " << boxes[j].name;
        }
    }
}

}  // namespace

// The level label stays readable over both end screens and beside the HUD row, in portrait and landscape.
TEST(LevelCanvasLayout, TheLevelLabelTheHudRowAndEveryEndScreenElementKeepClearOfEachOtherInEitherOrientation) {
    struct Size {
        int width, height;
    };
    const Size sizes[] = {{720, 1280}, {1280, 720}, {1600, 720}};
    for (const Size& size : sizes) {
        SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
        test::SceneContext ctx;
        content_test::GameAssets assets;
        engine::Screen::SetSize(size.width, size.height);
        content_test::LoadScene(ctx, "Level0");
        auto* menu = engine::FindObjectOfType<PauseMenu>();
        ASSERT_NE(menu, nullptr);
        engine::Transform* canvas = menu->GetTransform()->Parent();
        for (const char* screen : {"SuccessScreen", "FailScreen"})
            canvas->Find(screen)->GetGameObject()->SetActive(true);
        canvas->Find("PauseMenu/PauseButton")->GetGameObject()->SetActive(true);
        ctx.Step(1);

        ExpectApart(Boxes(canvas, {"LevelLabel", "Hud/Hearts", "Hud/Score", "PauseMenu/PauseButton"}));
        for (const char* screen : {"SuccessScreen", "FailScreen"}) {
            SCOPED_TRACE(screen);
            std::vector<Box> boxes = Boxes(canvas, {"LevelLabel"});
            for (const Box& b :
                 Boxes(canvas->Find(screen), {"Title", "Subtitle", "NextButton", "RestartButton", "CreditsButton"}))
                boxes.push_back(b);
            ExpectApart(boxes);
            for (const Box& b : boxes) {
                EXPECT_GE(b.rect.y, 0.0f) << b.name << " stays on screen";
                EXPECT_LE(b.rect.y + b.rect.height, static_cast<float>(size.height)) << b.name;
            }
        }
    }
    engine::Screen::Reset();
}

// In a landscape window the top of the court runs under the level label and the HUD row: the heart rows and
// score labels of characters up there move below them instead of hiding under them.
TEST(LevelCanvasLayout, InALandscapeWindowNoOverheadDisplaySitsUnderTheLevelLabelOrTheHudRow) {
    for (const bool spread : {false, true}) {
        SCOPED_TRACE(spread ? "spread apart" : "where the managers put them");
        test::SceneContext ctx;
        content_test::GameAssets assets;
        engine::Screen::SetSize(1280, 720);
        engine::Scene scene = content_test::LoadScene(ctx, "Level5");
        auto* displays = engine::FindObjectOfType<OverheadDisplays>();
        engine::GameObject* player = content_test::Root(scene, "Player");
        ASSERT_NE(displays, nullptr);
        ASSERT_NE(player, nullptr);
        displays->SetSpreadApart(spread);
        KelMessageBus::Publish(VexLevelEvents::OnStart());
        int covering = 0;
        for (int frame = 0; frame < 90; ++frame) {
            player->GetTransform()->SetPosition({1, 0, 8});  // by the north wall, the camera at its limit
            ctx.Step(1);
            if (frame >= 60)
                covering += displays->CountCoveringTheHud();
        }
        if (spread)
            EXPECT_EQ(covering, 0);
        else
            EXPECT_GT(covering, 0) << "the case must put a display under the label to begin with";
    }
    engine::Screen::Reset();
}
