/*
 * Shows the stored level index in a formatted label and hides it again after a set time. Enabling
 * the object runs Show(), which reads the record, fills in the text, has the base fade the panel
 * in and starts the hide timer.
 */
#include "game/level/VexFakeLevelIndexTextView.h"

#include <cstdint>
#include <memory>

#include "engine/core/Log.h"
#include "engine/platform/FormatError.h"
#include "engine/reactive/Observables.h"
#include "game/foundation/KelEnumExt.h"
#include "game/foundation/VexHostPrefKeys.h"
#include "game/level/VexLevelInfoEntity.h"

ENGINE_REGISTER(VexFakeLevelIndexTextView, "game.level") {
    Field("textFormat", &VexFakeLevelIndexTextView::textFormat);
    Field("durationToHide", &VexFakeLevelIndexTextView::durationToHide);
    Field("txtFakeLevelIndex", &VexFakeLevelIndexTextView::txtFakeLevelIndex);
}

// With number 5, "Level {0}" gives "Level 5", and "{{0}}" gives "{0}" because a doubled brace
// stands for one literal brace. A lone brace or another placeholder such as "{1}" is copied
// unchanged.
std::string VexFakeLevelIndexTextView::FormatText(std::string_view format, int number) {
    static constexpr std::string_view kPlaceholder = "{0}";
    std::string out;
    out.reserve(format.size() + 8);
    for (std::size_t i = 0; i < format.size();) {
        if (format.compare(i, kPlaceholder.size(), kPlaceholder) == 0) {
            out += std::to_string(number);
            i += kPlaceholder.size();
        } else if ((format[i] == '{' || format[i] == '}') && i + 1 < format.size() && format[i + 1] == format[i]) {
            out += format[i];
            i += 2;
        } else {
            out += format[i];
            ++i;
        }
    }
    return out;
}

void VexFakeLevelIndexTextView::SetText(std::string_view value) {
    if (engine::Text* label = FakeLevelIndexText())
        label->SetText(value);
}

int VexFakeLevelIndexTextView::FakeLevelIndex() const {
    try {
        std::unique_ptr<VexLevelInfoEntity> record =
            KelEnumExt::GetObject<VexLevelInfoEntity>(VexHostPrefKeys::LevelInfo);
        // No stored record counts as index 0, so the label then shows 1.
        return record != nullptr ? record->FakeLevelIndex() : 0;
    } catch (const engine::FormatError& e) {
        // The level record service sets a damaged record aside at its start; until then the label counts from 1.
        engine::Log::Warning(std::string("The level label cannot read the stored level record (") + e.what() + ").",
                             this);
        return 0;
    }
}

void VexFakeLevelIndexTextView::Show() {
    const int shown = FakeLevelIndex();
    // The index counts from 0 and the label from 1, so 4 is shown as 5. INT32_MAX is shown as it
    // is, since adding one would overflow.
    SetText(FormatText(TextFormat(), shown == INT32_MAX ? shown : shown + 1));
    VexBaseView::Show();
    // With a duration of zero or less no timer starts, and the label stays until something else
    // calls Hide().
    if (DurationToHide() > 0.0f)
        hideDisposable.Set(engine::Observables::Timer(DurationToHide()).Subscribe([this](std::int64_t) { Hide(); }));
}

void VexFakeLevelIndexTextView::Hide() {
    VexBaseView::Hide();
    // Drops a timer still pending, so an early Hide() is not followed by a second one when the
    // time runs out.
    hideDisposable.Clear();
}

void VexFakeLevelIndexTextView::OnEnable() {
    Show();
}

void VexFakeLevelIndexTextView::OnTeardown() {
    UnRegisterEventHandlers();
}

void VexFakeLevelIndexTextView::UnRegisterEventHandlers() {
    hideDisposable.Dispose();
}
