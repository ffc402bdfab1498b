#pragma once

#include <string>

#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/SceneContext.h"

namespace test {

/// A scene with an event system and scripted touches on a screen of a chosen size. Canvases made here use
/// the screen size as their reference resolution, so one canvas unit is one pixel unless a test says
/// otherwise.
class UiTestScene {
public:
    explicit UiTestScene(int width = 720, int height = 1280) {
        engine::Screen::SetSize(width, height);
        engine::Input::SetSource(&input);
        engine::GameObject* es = ctx.Make("EventSystem");
        events = es->AddComponent<engine::EventSystem>();
    }
    ~UiTestScene() {
        engine::Input::SetSource(nullptr);
        engine::Screen::Reset();
    }
    UiTestScene(const UiTestScene&) = delete;
    UiTestScene& operator=(const UiTestScene&) = delete;

    /// An overlay canvas drawn at one pixel per unit on the current screen.
    engine::Canvas* MakeCanvas(const std::string& name, int sortingOrder = 0) {
        engine::GameObject* go = ctx.Make(name);
        auto* canvas = go->AddComponent<engine::Canvas>();
        canvas->SetReferenceResolution(
            engine::Vector2(static_cast<float>(engine::Screen::Width()), static_cast<float>(engine::Screen::Height())));
        canvas->SetSortingOrder(sortingOrder);
        return canvas;
    }

    /// A rect transform under `parent` anchored at the parent's bottom-left corner, with its bottom-left corner
    /// at `min` and the given size (one unit is one pixel on the default canvas).
    engine::RectTransform* MakeRect(const std::string& name, engine::Component* parent, engine::Vector2 min,
                                    engine::Vector2 size) {
        engine::GameObject* go = ctx.Make(name, parent->GetGameObject());
        auto* rt = engine::RectTransform::Of(*go);
        rt->SetAnchors(engine::Vector2(0, 0), engine::Vector2(0, 0));
        rt->SetPivot(engine::Vector2(0, 0));
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(min);
        return rt;
    }

    /// A plain image that takes pointers.
    engine::Image* MakeImage(const std::string& name, engine::Component* parent, engine::Vector2 min,
                             engine::Vector2 size) {
        return MakeRect(name, parent, min, size)->GetGameObject()->AddComponent<engine::Image>();
    }

    /// A button on an image.
    engine::Button* MakeButton(const std::string& name, engine::Component* parent, engine::Vector2 min,
                               engine::Vector2 size) {
        return MakeImage(name, parent, min, size)->GetGameObject()->AddComponent<engine::Button>();
    }

    /// Runs frames (the UI pass draws at the end of each, so the next frame's touches see it).
    void Step(int frames = 1) { ctx.Step(frames); }

    /// Puts the primary contact down at `p` for one frame.
    void Press(engine::Vector2 p) {
        input.Press(p);
        Step();
    }
    /// Moves the held primary contact to `p` for one frame.
    void MoveTo(engine::Vector2 p) {
        input.MoveTo(p);
        Step();
    }
    /// Lifts the primary contact for one frame.
    void Release() {
        input.Release();
        Step();
    }
    /// A press and a release at `p`.
    void Tap(engine::Vector2 p) {
        Press(p);
        Release();
    }

    SceneContext ctx;
    engine::ScriptedInputSource input;
    engine::EventSystem* events = nullptr;
};

}  // namespace test
