/*
 * Checks that UI components described in a JSON object file get the values written there, and that
 * these survive instantiation. The first test writes a panel to a temporary file, builds a
 * template from it, instantiates that under an overlay canvas and reads the settings back from the
 * copy. The second gives a sprite of the wrong type and expects a logged error with the component
 * still built. In both, log capture starts before the build so that loading messages are caught.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/assets/ObjectFile.h"
#include "engine/core/Log.h"
#include "engine/scene/Objects.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/ScrollSnap.h"
#include "engine/ui/Text.h"
#include "tests/ui/UiTestScene.h"

using engine::GameObject;
using engine::RectTransform;
using engine::Vector2;

namespace {

// The expected values in the first test repeat this text by hand, so a change here needs the
// matching change there. The joystick's handle names its target by a path that starts at the root
// object, Panel/Label.
const char* kPanelPrefab = R"({ "objects": [
  { "name": "Panel",
    "components": [
      { "type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
        "anchoredPosition": [0, -20], "sizeDelta": [-40, 120] },
      { "type": "CanvasGroup", "alpha": 0.5, "interactable": false, "blocksRaycasts": false,
        "ignoreParentGroups": true },
      { "type": "Image", "color": "#204080", "shape": "Heart", "cornerRadius": 12, "raycastTarget": false,
        "sprite": "Sprites/NoSuchPicture" },
      { "type": "HorizontalLayoutGroup", "spacing": 8, "childAlignment": "MiddleCenter",
        "padding": { "left": 4, "right": 5, "top": 6, "bottom": 7 } },
      { "type": "Button", "interactable": false, "pressedColor": [0.5, 0.5, 0.5] } ],
    "children": [
      { "name": "Label", "components": [
        { "type": "RectTransform", "sizeDelta": [300, 60] },
        { "type": "Text", "text": "Level <b>{0}</b>", "fontSize": 48, "fontStyle": "Bold",
          "alignment": "UpperRight", "wrap": false, "shadowColor": [0, 0, 0, 0.6] } ] },
      { "name": "Stick", "components": [
        { "type": "Joystick", "deadZone": 0.15, "handleRange": 0.8, "axisOptions": "Horizontal",
          "joystickType": "Floating", "handle": { "ref": "Panel/Label", "component": "RectTransform" } },
        { "type": "ScrollSnap", "panelSpacing": 320, "snapTime": 0.3 } ] } ] } ] })";

std::filesystem::path WritePrefab() {
    std::filesystem::path file = std::filesystem::temp_directory_path() / "ui_prefab_test_panel.json";
    // The stream is a temporary, so it is flushed and closed at the end of this statement and the
    // text is on disk before the path is returned. Opening truncates, so content left by an
    // earlier run is replaced.
    std::ofstream(file) << kPanelPrefab;
    return file;
}

}  // namespace

TEST(UiPrefabs, EverySettingReadsFromAFileAndSurvivesInstantiation) {
    test::UiTestScene ui;
    engine::LogCapture log;
    std::filesystem::path file = WritePrefab();
    engine::ObjectFile::ClearCache();
    std::unique_ptr<GameObject> prefab = engine::ObjectFile::BuildPrefab("Prefabs/Panel", file.string());
    ASSERT_NE(prefab, nullptr);
    // The missing picture is reported with its path; the image is still built, without a sprite.
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Sprites/NoSuchPicture"));
    // Counted before instantiating, so it covers loading alone. A well-formed path with no picture
    // behind it is only a warning, unlike the wrong-typed sprite in the second test.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);

    engine::Canvas* canvas = ui.MakeCanvas("Canvas");
    GameObject* copy = engine::Instantiate(prefab.get(), canvas->GetTransform());
    ASSERT_NE(copy, nullptr);

    auto* rt = copy->GetComponent<RectTransform>();
    EXPECT_TRUE(rt->AnchorMin().Equals(Vector2(0, 1)));
    EXPECT_TRUE(rt->AnchorMax().Equals(Vector2(1, 1)));
    EXPECT_TRUE(rt->Pivot().Equals(Vector2(0.5f, 1)));
    EXPECT_TRUE(rt->AnchoredPosition().Equals(Vector2(0, -20)));
    EXPECT_TRUE(rt->SizeDelta().Equals(Vector2(-40, 120)));
    // The canvas is 720 x 1280 with y going up. The anchors stretch across its width, so the panel
    // is 720 - 40 = 680 wide and centred at 360, which puts its left edge at 360 - 340 = 20. The
    // pivot is on the top edge, 20 below the canvas top: 1280 - 20 = 1260.
    engine::ScreenRect r = rt->ScreenRectangle();
    EXPECT_NEAR(r.x, 20, 1e-3f);
    EXPECT_NEAR(r.y + r.height, 1260, 1e-3f);
    EXPECT_NEAR(r.width, 680, 1e-3f);

    auto* group = copy->GetComponent<engine::CanvasGroup>();
    EXPECT_FLOAT_EQ(group->Alpha(), 0.5f);
    EXPECT_FALSE(group->Interactable());
    EXPECT_FALSE(group->BlocksRaycasts());
    EXPECT_TRUE(group->IgnoreParentGroups());

    auto* image = copy->GetComponent<engine::Image>();
    // Blue in #204080 is hex 80, which is 128 of 255.
    EXPECT_NEAR(image->GetColor().b, 128.0f / 255.0f, 1e-6f);
    EXPECT_EQ(image->Shape(), engine::ImageShape::Heart);
    EXPECT_FLOAT_EQ(image->CornerRadius(), 12);
    EXPECT_FALSE(image->RaycastTarget());
    EXPECT_EQ(image->GetSprite(), nullptr);

    auto* layout = copy->GetComponent<engine::HorizontalLayoutGroup>();
    EXPECT_FLOAT_EQ(layout->Spacing(), 8);
    EXPECT_EQ(layout->ChildAlignment(), engine::TextAnchor::MiddleCenter);
    EXPECT_FLOAT_EQ(layout->Padding().bottom, 7);

    auto* button = copy->GetComponent<engine::Button>();
    EXPECT_FALSE(button->Interactable());
    // The file gives three components and the expected colour is built from three, so the alpha
    // left out must come out the same both ways.
    EXPECT_TRUE(button->PressedColor() == engine::Color(0.5f, 0.5f, 0.5f));

    auto* text = copy->GetTransform()->Find("Label")->GetGameObject()->GetComponent<engine::Text>();
    EXPECT_EQ(text->GetText(), "Level <b>{0}</b>");
    EXPECT_FLOAT_EQ(text->FontSize(), 48);
    EXPECT_EQ(text->Style(), engine::TextStyle::Bold);
    EXPECT_EQ(text->Alignment(), engine::TextAnchor::UpperRight);
    EXPECT_FALSE(text->Wrap());
    EXPECT_FLOAT_EQ(text->ShadowColor().a, 0.6f);
    // Parsing drops the bold tags but keeps the {0} placeholder, while GetText returns the markup
    // untouched.
    EXPECT_EQ(text->Parsed().PlainText(), "Level {0}");

    GameObject* stick = copy->GetTransform()->Find("Stick")->GetGameObject();
    auto* joystick = stick->GetComponent<engine::Joystick>();
    EXPECT_FLOAT_EQ(joystick->DeadZone(), 0.15f);
    EXPECT_FLOAT_EQ(joystick->HandleRange(), 0.8f);
    EXPECT_EQ(joystick->GetAxisOptions(), engine::AxisOptions::Horizontal);
    EXPECT_EQ(joystick->GetJoystickType(), engine::JoystickType::Floating);
    // The reference points into the copy, not back into the template.
    EXPECT_EQ(joystick->Handle(), text->GetComponent<RectTransform>());
    auto* snap = stick->GetComponent<engine::ScrollSnap>();
    EXPECT_FLOAT_EQ(snap->PanelSpacing(), 320);
    EXPECT_FLOAT_EQ(snap->SnapTime(), 0.3f);

    std::filesystem::remove(file);
}

TEST(UiPrefabs, ASpriteThatIsNotAPathIsAnErrorNamingTheField) {
    test::UiTestScene ui;
    engine::LogCapture log;
    std::filesystem::path file = std::filesystem::temp_directory_path() / "ui_prefab_test_bad_sprite.json";
    // The 5 is valid JSON but not a string, so the file still parses and the failure belongs to
    // this one field.
    std::ofstream(file)
        << R"({ "objects": [ { "name": "Bad", "components": [ { "type": "Image", "sprite": 5 } ] } ] })";
    engine::ObjectFile::ClearCache();
    std::unique_ptr<GameObject> prefab = engine::ObjectFile::BuildPrefab("Prefabs/Bad", file.string());
    ASSERT_NE(prefab, nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "sprite"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "resource path of an image"));
    EXPECT_NE(prefab->GetComponent<engine::Image>(), nullptr);
    std::filesystem::remove(file);
}
