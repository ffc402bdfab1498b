#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/input/Screen.h"
#include "engine/render/Draw2D.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Objects.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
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

// The phone screens looked at: 16:9 and 20:9, in portrait and landscape, and a wide desktop window.
struct Size {
    int width, height;
};
const Size kSizes[] = {{720, 1280}, {1280, 720}, {1600, 720}, {1080, 2400}, {2400, 1080}};

// Every element's box on the screen.
void ExpectOnScreen(const std::vector<Box>& boxes, const Size& size) {
    for (const Box& b : boxes) {
        EXPECT_GE(b.rect.x, 0.0f) << b.name << " stays on screen";
        EXPECT_GE(b.rect.y, 0.0f) << b.name << " stays on screen";
        EXPECT_LE(b.rect.x + b.rect.width, static_cast<float>(size.width)) << b.name << " stays on screen";
        EXPECT_LE(b.rect.y + b.rect.height, static_cast<float>(size.height)) << b.name << " stays on screen";
    }
}

// The level label stays readable over both end screens and beside the HUD row, in portrait and landscape, on
// a 16:9 and a 20:9 phone.
TEST(LevelCanvasLayout, TheLevelLabelTheHudRowAndEveryEndScreenElementKeepClearOfEachOtherInEitherOrientation) {
    for (const Size& size : kSizes) {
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
        // The hearts themselves, not only their row, stay beside the label and on the screen.
        engine::Transform* row = canvas->Find("Hud/Hearts");
        ASSERT_GT(row->ChildCount(), 0);
        const engine::ScreenRect labelRect = Boxes(canvas, {"LevelLabel"}).front().rect;
        for (int i = 0; i < row->ChildCount(); ++i) {
            const engine::ScreenRect heart =
                row->GetChild(i)->GetGameObject()->GetComponent<engine::RectTransform>()->ScreenRectangle();
            EXPECT_FALSE(Overlap(heart, labelRect)) << "heart " << i;
            EXPECT_GE(heart.x, 0.0f) << "heart " << i;
            EXPECT_GT(heart.width, 30.0f) << "heart " << i << " stays big enough to read";
        }
        // The tutorial's panel, at home and where its steps put it, stays whole on the screen.
        engine::Transform* overlay = canvas->Find("Tutorial/Overlay");
        overlay->GetGameObject()->SetActive(true);
        engine::Transform* panel = overlay->Find("PanelHome/InfoPanel");
        for (const char* point : {"PanelHome", "PanelTop"}) {
            panel->SetParent(overlay->Find(point));
            panel->SetLocalPosition(engine::Vector3::Zero());
            const engine::ScreenRect r =
                panel->GetGameObject()->GetComponent<engine::RectTransform>()->ScreenRectangle();
            EXPECT_GE(r.y, 0.0f) << "tutorial panel at " << point;
            EXPECT_LE(r.y + r.height, static_cast<float>(size.height)) << "tutorial panel at " << point;
            EXPECT_GE(r.x, 0.0f) << "tutorial panel at " << point;
            EXPECT_LE(r.x + r.width, static_cast<float>(size.width)) << "tutorial panel at " << point;
        }
        overlay->GetGameObject()->SetActive(false);
        for (const char* screen : {"SuccessScreen", "FailScreen"}) {
            SCOPED_TRACE(screen);
            std::vector<Box> boxes = Boxes(canvas, {"LevelLabel"});
            for (const Box& b :
                 Boxes(canvas->Find(screen), {"Title", "Subtitle", "NextButton", "RestartButton", "CreditsButton"}))
                boxes.push_back(b);
            ExpectApart(boxes);
            ExpectOnScreen(boxes, size);
            for (const char* line : {"Title", "Subtitle"}) {
                engine::GameObject* go = canvas->Find(screen)->Find(line)->GetGameObject();
                EXPECT_LE(go->GetComponent<engine::Text>()->PreferredSize().x,
                          go->GetComponent<engine::RectTransform>()->Rect().width)
                    << line << "'s words fit its box";
            }
        }
    }
    engine::Screen::Reset();
}

// The pause overlay lies over the level label, the start screen and the tutorial (drawn after them) and keeps
// its title, hint and button clear of the label;
// the settings panel's title and every button fit the screen without covering each other: in a landscape
// window the buttons stand in two columns.
TEST(LevelCanvasLayout, ThePauseOverlayAndTheSettingsPanelFitTheScreenInEitherOrientation) {
    for (const Size& size : kSizes) {
        SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
        test::SceneContext ctx;
        content_test::GameAssets assets;
        engine::Screen::SetSize(size.width, size.height);
        content_test::LoadScene(ctx, "Level2");
        auto* menu = engine::FindObjectOfType<PauseMenu>();
        ASSERT_NE(menu, nullptr);
        engine::Transform* canvas = menu->GetTransform()->Parent();
        for (const char* under : {"LevelLabel", "StartScreen", "Tutorial"})
            EXPECT_LT(canvas->Find(under)->GetSiblingIndex(), canvas->Find("PauseMenu")->GetSiblingIndex())
                << "the pause overlay and the settings lie over the " << under;
        KelMessageBus::Publish(VexLevelEvents::OnStart());
        menu->Pause();
        ctx.Step(1);
        ASSERT_TRUE(menu->Paused());
        std::vector<Box> overlay = Boxes(canvas, {"LevelLabel"});
        for (const Box& b : Boxes(canvas->Find("PauseMenu/Overlay"), {"Title", "Hint", "SettingsButton"}))
            overlay.push_back(b);
        ExpectApart(overlay);
        ExpectOnScreen(overlay, size);

        canvas->Find("PauseMenu/Overlay/SettingsButton")->GetGameObject()->GetComponent<engine::Button>()->Click();
        ctx.Step(1);
        const std::vector<Box> settings = Boxes(canvas->Find("PauseMenu/Overlay/SettingsPanel"),
                                                {"Title", "Sound", "Music", "Vibration", "Handed", "Motion", "Done"});
        ExpectApart(settings);
        ExpectOnScreen(settings, size);
        for (const Box& b : settings)
            EXPECT_GE(b.rect.height, 0.07f * static_cast<float>(std::min(size.width, size.height))) << b.name;
        EXPECT_EQ(menu->SettingsInTwoColumns(), size.width > size.height);
        menu->Resume();
    }
    engine::Screen::Reset();
}

// Every button a player taps in a level is at least 0.27 in (7 mm, a fingertip) across on a 4.7" 16:9 phone
// (320 dpi) and a 6.4" 20:9 one (420 dpi), either way round. Credits, a small text link, is left out.
TEST(LevelCanvasLayout, EveryButtonAPlayerTapsInALevelIsBigEnoughForAFingertipOnAPhone) {
    struct Phone {
        int width, height;
        float dpi;
    };
    const Phone phones[] = {{720, 1280, 320}, {1280, 720, 320}, {1080, 2400, 420}, {2400, 1080, 420}};
    for (const Phone& phone : phones) {
        SCOPED_TRACE(std::to_string(phone.width) + "x" + std::to_string(phone.height));
        test::SceneContext ctx;
        content_test::GameAssets assets;
        engine::Screen::SetSize(phone.width, phone.height);
        engine::Screen::SetDpi(phone.dpi);
        content_test::LoadScene(ctx, "Level0");
        engine::Transform* canvas = engine::FindObjectOfType<PauseMenu>()->GetTransform()->Parent();
        for (const char* shown : {"PauseMenu/PauseButton", "PauseMenu/Overlay", "PauseMenu/Overlay/SettingsPanel",
                                  "Tutorial/Overlay", "SuccessScreen", "FailScreen"})
            canvas->Find(shown)->GetGameObject()->SetActive(true);
        ctx.Step(1);
        const std::vector<Box> buttons =
            Boxes(canvas,
                  {"PauseMenu/PauseButton", "PauseMenu/Overlay/SettingsButton", "PauseMenu/Overlay/SettingsPanel/Sound",
                   "PauseMenu/Overlay/SettingsPanel/Music", "PauseMenu/Overlay/SettingsPanel/Vibration",
                   "PauseMenu/Overlay/SettingsPanel/Handed", "PauseMenu/Overlay/SettingsPanel/Motion",
                   "PauseMenu/Overlay/SettingsPanel/Done", "Tutorial/Overlay/PanelHome/InfoPanel/OkButton",
                   "Tutorial/Overlay/PanelHome/InfoPanel/QuitButton", "SuccessScreen/NextButton",
                   "SuccessScreen/RestartButton", "FailScreen/NextButton", "FailScreen/RestartButton"});
        for (const Box& b : buttons)
            EXPECT_GE(std::min(b.rect.width, b.rect.height) / phone.dpi, 0.27f) << b.name;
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

// Characters by the far wall run under the label, by a side wall past the screen's edge, and close together
// they crowd each other and the player: every display still finds a place wholly on the screen, off the label,
// the HUD row and the pause button, off the other displays and off the player's character.
TEST(LevelCanvasLayout, EveryOverheadDisplayStaysWholeOnTheScreenAndOffTheHudWhereverTheCharactersStand) {
    struct Layout {
        const char* what;
        int width, height;
        engine::Vector3 player;
        engine::Vector3 opponents[4];
        bool tutorialStep = false;  // the tutorial's panel shown where its steps put it
    };
    const Layout layouts[] = {
        {"landscape: under the label with a crowd below",
         1280,
         720,
         {0.5f, 0, 5.5f},
         {{0.3f, 0, 9.3f}, {-0.8f, 0, 7.0f}, {1.0f, 0, 7.5f}, {3, 0, 2}}},
        {"20:9 portrait: along a side wall",
         1080,
         2400,
         {0, 0, -2},
         {{-5.4f, 0, 6}, {-5.4f, 0, 4.8f}, {5.4f, 0, 6}, {5.4f, 0, -6}}},
        {"portrait: opponents close in front of the player",
         720,
         1280,
         {0, 0, 0},
         {{0.2f, 0, -1.0f}, {-0.6f, 0, -1.6f}, {0.8f, 0, -0.6f}, {-3, 0, 6}}},
        {"portrait: the tutorial's step panel over the far end",
         720,
         1280,
         {0, 0, -2},
         {{-1, 0, 7.5f}, {1, 0, 8.5f}, {3, 0, 7}, {-3, 0, 6.5f}},
         true},
    };
    for (const Layout& layout : layouts) {
        SCOPED_TRACE(layout.what);
        for (const bool spread : {false, true}) {
            SCOPED_TRACE(spread ? "spread apart" : "where the managers put them");
            test::SceneContext ctx;
            content_test::GameAssets assets;
            engine::Screen::SetSize(layout.width, layout.height);
            engine::Scene scene = content_test::LoadScene(ctx, "Level5");
            auto* displays = engine::FindObjectOfType<OverheadDisplays>();
            ASSERT_NE(displays, nullptr);
            std::vector<engine::GameObject*> characters = {content_test::Root(scene, "Player")};
            for (engine::GameObject* o : content_test::RootsNamed(scene, "Opponent"))
                characters.push_back(o);
            ASSERT_EQ(characters.size(), 5u);
            displays->SetSpreadApart(spread);
            KelMessageBus::Publish(VexLevelEvents::OnStart());
            if (layout.tutorialStep) {
                engine::Transform* overlay = displays->GetTransform()->Parent()->Find("Tutorial/Overlay");
                overlay->GetGameObject()->SetActive(true);
                engine::Transform* panel = overlay->Find("PanelHome/InfoPanel");
                panel->SetParent(overlay->Find("PanelTop"));
                panel->SetLocalPosition(engine::Vector3::Zero());
            }
            int covering = 0, cut = 0, overlaps = 0, overPlayer = 0;
            for (int frame = 0; frame < 90; ++frame) {
                characters[0]->GetTransform()->SetPosition(layout.player);
                for (int i = 0; i < 4; ++i)
                    characters[i + 1]->GetTransform()->SetPosition(layout.opponents[i]);
                ctx.Step(1);
                if (frame >= 60) {
                    covering += displays->CountCoveringTheHud();
                    cut += displays->CountCutByTheScreenEdge();
                    overlaps += displays->CountOverlaps();
                    overPlayer += displays->CountCoveringThePlayer();
                }
            }
            if (spread) {
                EXPECT_EQ(covering, 0);
                EXPECT_EQ(cut, 0);
                EXPECT_EQ(overlaps, 0);
                EXPECT_EQ(overPlayer, 0) << "no other display covers the player's character";
            } else {
                EXPECT_GT(covering + cut + overPlayer, 0)
                    << "the case must put a display under the HUD, past the edge or over the player";
            }
        }
    }
    engine::Screen::Reset();
}
