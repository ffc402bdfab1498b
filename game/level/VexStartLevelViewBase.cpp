/*
 * Shows a start screen when OnLoad arrives, and hides it and publishes OnStart when the level is
 * started. Start() subscribes and teardown drops the subscription; with auto-skip on, Start() also
 * starts the level itself.
 */
#include "game/level/VexStartLevelViewBase.h"

#include "game/foundation/KelMessageBus.h"

ENGINE_REGISTER(VexStartLevelViewBase, "game.level") {
    Field("isAutoSkipEnabled", &VexStartLevelViewBase::isAutoSkipEnabled);
}

VexStartLevelViewBase::~VexStartLevelViewBase() = default;

void VexStartLevelViewBase::Start() {
    RegisterEventHandlers();
    if (IsAutoSkipEnabled())
        StartLevel();
}

void VexStartLevelViewBase::OnTeardown() {
    UnRegisterEventHandlers();
}

void VexStartLevelViewBase::StartLevel() {
    Hide();
    KelMessageBus::Publish(VexLevelEvents::OnStart());
}

void VexStartLevelViewBase::Show() {
    // With auto-skip on, an OnLoad that arrives later leaves the screen as it is.
    if (!IsAutoSkipEnabled())
        VexBaseView::Show();
}

void VexStartLevelViewBase::RegisterEventHandlers() {
    Disposables().Add(KelMessageBus::OnEvent<VexLevelEvents::OnLoad>().Subscribe(
        [this](const VexLevelEvents::OnLoad& ev) { HandleOnLoadLevelEvent(ev); }));
}

void VexStartLevelViewBase::UnRegisterEventHandlers() {
    Disposables().Dispose();
}

void VexStartLevelViewBase::HandleOnLoadLevelEvent(const VexLevelEvents::OnLoad& /*ev*/) {
    Show();
}
