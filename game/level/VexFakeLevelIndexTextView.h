#pragma once

#include <string>
#include <string_view>

#include "engine/core/Ref.h"
#include "engine/reactive/SerialDisposable.h"
#include "engine/ui/Text.h"
#include "game/level/VexBaseView.h"

/// The level label: shows "Level {0}" with the player-facing level number whenever it is enabled, and may hide
/// itself a while later.
///
/// The number is the stored level record's FakeLevelIndex + 1, read afresh from the preference store on every
/// Show(), so the label of a newly loaded level shows the record the level loading service just stored. The label
/// only fades; it never activates or deactivates its scene object. In the format, {0} is the number and {{ and }}
/// stand for single braces.
class VexFakeLevelIndexTextView : public VexBaseView {
    ENGINE_TYPE(VexFakeLevelIndexTextView, VexBaseView)
public:
    /// Made when the component is added; its settings come from the scene file.
    VexFakeLevelIndexTextView() = default;

    /// Seconds after showing at which the label hides itself; 0 or less keeps it.
    virtual float DurationToHide() const { return durationToHide; }
    /// Sets the hide delay.
    virtual void SetDurationToHide(float value) { durationToHide = value; }
    /// The label's format ("Level {0}" unless set in the editor).
    virtual const std::string& TextFormat() const { return textFormat; }
    /// Sets the label's format.
    virtual void SetTextFormat(std::string value) { textFormat = std::move(value); }
    /// Puts `value` on the label.
    virtual void SetText(std::string_view value);
    /// Writes the number into the label, fades in, and arms the hide timer when DurationToHide() is above 0.
    void Show() override;
    /// Fades out and cancels a pending hide timer.
    void Hide() override;

    /// `format` with every {0} replaced by `number` and {{ and }} by single braces; other text stays as it is.
    static std::string FormatText(std::string_view format, int number);

protected:
    /// The stored record's FakeLevelIndex, or 0 when no record is stored (or it cannot be read).
    virtual int FakeLevelIndex() const;
    /// The label the text goes to, or null.
    virtual engine::Text* FakeLevelIndexText() const { return txtFakeLevelIndex.Get(); }
    /// Sets the label the text goes to.
    virtual void SetFakeLevelIndexText(engine::Text* value) { txtFakeLevelIndex = value; }
    /// The label never changes its scene object's active state.
    bool CanChangeVisibilitySelf() const override { return canChangeVisibilitySelf; }
    /// Sets whether the label may change its scene object's active state.
    void SetCanChangeVisibilitySelf(bool value) override { canChangeVisibilitySelf = value; }

    /// Shows the label.
    void OnEnable() override;
    /// Cancels a pending hide timer.
    void OnTeardown() override;
    /// Cancels a pending hide timer for good.
    virtual void UnRegisterEventHandlers();

private:
    std::string textFormat = "Level {0}";
    float durationToHide = 0.0f;
    engine::Ref<engine::Text> txtFakeLevelIndex;
    engine::SerialDisposable hideDisposable;
    bool canChangeVisibilitySelf = false;
};
