/*
 * Runs the common life of an end-of-level screen. Start() wires the buttons and hides the screen,
 * ShowWithDelay() brings it up later through a timer, and TakeChoice() decides whether a click
 * still counts. Teardown undoes the wiring.
 */
#include "game/level/VexEndLevelViewBase.h"

#include "engine/reactive/Observables.h"
#include "engine/scene/GameObject.h"

ENGINE_REGISTER(VexEndLevelViewBase, "game.level") {
    Field("defaultShowViewDelaySeconds", &VexEndLevelViewBase::defaultShowViewDelaySeconds);
    Field("nextButton", &VexEndLevelViewBase::nextButton);
    Field("restartButton", &VexEndLevelViewBase::restartButton);
}

VexEndLevelViewBase::~VexEndLevelViewBase() = default;

void VexEndLevelViewBase::Start() {
    RegisterEventHandlers();
    Hide();
}

void VexEndLevelViewBase::OnTeardown() {
    UnRegisterEventHandlers();
}

void VexEndLevelViewBase::RegisterEventHandlers() {
    if (engine::Button* next = NextButton()) {
        listenedNextButton = next;
        nextClickHandler = next->OnClick().Add([this] { HandleOnNextButtonClick(); });
    }
    if (engine::Button* restart = RestartButton()) {
        listenedRestartButton = restart;
        restartClickHandler = restart->OnClick().Add([this] { HandleOnRestartButtonClick(); });
    }
}

void VexEndLevelViewBase::UnRegisterEventHandlers() {
    // Disposed first, so that no pending timer is left to show the screen while its listeners come
    // off.
    Disposables().Dispose();
    if (engine::Button* next = listenedNextButton.Get())
        next->OnClick().Remove(nextClickHandler);
    if (engine::Button* restart = listenedRestartButton.Get())
        restart->OnClick().Remove(restartClickHandler);
    // With the references emptied, a second call finds no button and removes nothing.
    listenedNextButton = nullptr;
    listenedRestartButton = nullptr;
    nextClickHandler = 0;
    restartClickHandler = 0;
}

void VexEndLevelViewBase::ShowWithDelay(std::optional<engine::TimeSpan> showViewDelaySeconds) {
    // A delay of zero still counts as given: it yields 0 seconds, not the default.
    const float delay =
        showViewDelaySeconds ? static_cast<float>(showViewDelaySeconds->TotalSeconds()) : DefaultShowViewDelaySeconds();
    Disposables().Add(engine::Observables::Timer(delay).Subscribe([this](std::int64_t) { Show(); }));
}

bool VexEndLevelViewBase::TakeChoice() {
    engine::CanvasGroup* group = CanvasGroup();
    // Hide() clears Interactable() at once but the object stays active during the 0.25 second
    // fade, so this flag is what refuses a second click in that time.
    if (group == nullptr || !group->Interactable() || !GetGameObject()->ActiveInHierarchy())
        return false;
    Hide();
    return true;
}
