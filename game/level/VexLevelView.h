#pragma once

// Button.h uses Graphic without defining it.
#include "engine/ui/Graphic.h"

#include <functional>

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

/// One entry of the level selection list: a button with the level's number on it.
class VexLevelView : public engine::Component {
    ENGINE_TYPE(VexLevelView, engine::Component)
public:
    /// Made when the component is added; its settings come from the scene file.
    VexLevelView() = default;

    /// The entry's 0-based level index.
    int Value() const { return value; }
    /// Sets the level index and writes its number (index + 1) on the label.
    void SetValue(int newValue);
    /// Adds a click listener to the button that calls `onOpen` (when given).
    void Initialize(std::function<void()> onOpen);
    /// Makes the button non-interactive.
    void Lock();
    /// Makes the button interactive.
    void UnLock();
    /// Runs the button's click listeners as a click would, whether or not the button is interactive.
    void Open();

private:
    engine::Button* ButtonOrReport() const;

    engine::Ref<engine::Text> txtValue;
    engine::Ref<engine::Button> btn;
    int value = 0;
};
