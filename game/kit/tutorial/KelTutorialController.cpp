/*
 * Runs a tutorial as a walk over a list of step definitions, driven by the OK button and by the
 * completion event of the current item. Open resets the state and connects the buttons;
 * NextTutorialItem then advances the index, finds the step's item, places the indicator and panel,
 * subscribes to the item and executes it. Completion leads back into NextTutorialItem, so at most
 * one subscription is held at a time, tracked by listenedItem and completedId. Update only adds
 * touch handling for auto-handled steps, and Close undoes the subscription and the screen changes.
 */
#include "game/kit/tutorial/KelTutorialController.h"

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Objects.h"
#include "game/kit/tutorial/KelTutorialItem.h"
#include "game/kit/tutorial/KelTutorialItemIdentifier.h"

ENGINE_REGISTER(KelTutorialController, "game.kit") {
    Field("tutorialItemDefinitions", &KelTutorialController::tutorialItemDefinitions);
    Field("pnlInfo", &KelTutorialController::pnlInfo);
    Field("btnOk", &KelTutorialController::btnOk);
    Field("btnQuit", &KelTutorialController::btnQuit);
    Field("txtInfo", &KelTutorialController::txtInfo);
    Field("txtTitle", &KelTutorialController::txtTitle);
    Field("indicator", &KelTutorialController::indicator);
    Field("lastInfoText", &KelTutorialController::lastInfoText);
}

namespace {

// Passes a missing anchor on as null, which hides the indicator but leaves the info panel in
// place.
engine::Transform* TransformOf(engine::RectTransform* rect) {
    return rect != nullptr ? rect->GetTransform() : nullptr;
}

}  // namespace

const KelTutorialItemDefinition* KelTutorialController::CurrentItemDefinition() const {
    // Covers -1 before the first step, and a list that was shortened after the step was shown. The
    // returned pointer refers into the vector, so it must not be kept across edits of the list.
    if (currentItemDefinition < 0 || currentItemDefinition >= static_cast<int>(tutorialItemDefinitions.size()))
        return nullptr;
    return &tutorialItemDefinitions[static_cast<std::size_t>(currentItemDefinition)];
}

// The definition's target wins over the item's own, so a step can point the same item at another
// place.
engine::RectTransform* KelTutorialController::CurrentItemTarget() const {
    if (const KelTutorialItemDefinition* definition = CurrentItemDefinition()) {
        if (engine::RectTransform* target = definition->Target())
            return target;
    }
    if (KelTutorialItem* item = currentItem.Get())
        return item->Target();
    return nullptr;
}

void KelTutorialController::OnEnable() {
    Open();
}

void KelTutorialController::Open() {
    // Clearing all listeners keeps repeated opens from stacking: with two left on OK, one press
    // would advance two steps. It also removes listeners that other code added earlier, so those
    // have to be added after Open.
    if (engine::Button* ok = btnOk.Get())
        ok->OnClick().Clear();
    if (engine::Button* quit = btnQuit.Get())
        quit->OnClick().Clear();
    // Needed when a walk is opened again in the middle of a step; otherwise the old item's
    // completion would advance the new walk.
    StopListeningToCurrentItem();
    currentItemDefinition = -1;
    currentItem = nullptr;
    index = -1;
    isWaitingForTouchEnd = false;
    // Remembered before any step moves the panel, because Close uses this parent to put it back.
    initialInfoPanelParent = pnlInfo ? pnlInfo->Parent() : nullptr;
    opened = true;
    if (engine::Button* ok = btnOk.Get())
        ok->OnClick().Add([this] { NextTutorialItem(); });
    if (engine::Button* quit = btnQuit.Get())
        quit->OnClick().Add([this] { Close(); });
}

void KelTutorialController::Close() {
    // Done first, so an item that completes after the tutorial has closed cannot advance it.
    StopListeningToCurrentItem();
    if (engine::Transform* shown = indicator.Get())
        shown->GetGameObject()->SetActive(false);
    // Before any Open there is no parent to go back to: the panel stays where the scene put it.
    if (opened)
        SetInfoPanelPosition(initialInfoPanelParent.Get());
    // A step may have hidden OK, and the next walk needs it visible to begin.
    if (engine::Button* ok = btnOk.Get())
        ok->GetGameObject()->SetActive(true);
    GetGameObject()->SetActive(false);
    // Raised last, so a listener that activates the object again for a new walk is not undone by
    // Close.
    onClosed.Invoke();
}

void KelTutorialController::SetInitialInfoText(const std::string& value) {
    SetInfoText(value);
}

void KelTutorialController::SetLastInfoText(const std::string& value) {
    // Only stored here; the label keeps its present text until the walk reaches the end of the
    // list.
    lastInfoText = value;
}

void KelTutorialController::SetTitleText(const std::string& value) {
    if (engine::Text* title = txtTitle.Get())
        title->SetText(value);
}

// Removal uses the item that was subscribed to together with its id. Both are reset, so calling
// this twice, or after the item was destroyed, does nothing more.
void KelTutorialController::StopListeningToCurrentItem() {
    if (KelTutorialItem* item = listenedItem.Get())
        item->OnCompleted().Remove(completedId);
    listenedItem = nullptr;
    completedId = 0;
}

// Loops until a step is shown or the walk ends. With three definitions and the second disabled,
// successive calls show index 0, skip 1 and show 2, show the closing text at 3, and close at 4. An
// empty list shows the closing text on the first OK and closes on the second.
void KelTutorialController::NextTutorialItem() {
    const int count = static_cast<int>(tutorialItemDefinitions.size());
    while (true) {
        // The finished step must be released before the next is chosen, or a second completion of
        // the old item would advance again.
        StopListeningToCurrentItem();
        isWaitingForTouchEnd = false;
        ++index;
        if (index == count) {
            if (engine::Button* ok = btnOk.Get())
                ok->GetGameObject()->SetActive(true);
            if (engine::Transform* shown = indicator.Get())
                shown->GetGameObject()->SetActive(false);
            SetInfoText(lastInfoText);
            return;
        }
        if (index > count) {
            Close();
            return;
        }
        const KelTutorialItemDefinition& definition = tutorialItemDefinitions[static_cast<std::size_t>(index)];
        if (!definition.IsEnabled())
            continue;
        KelTutorialItem* item = GetNextTutorialItem(definition);
        if (item == nullptr) {
            // Waiting on a step nobody can complete would leave the player with OK hidden and no way on.
            engine::Log::Warning("Tutorial step " + std::to_string(index) + " (id '" + definition.Id() + "') of '" +
                                     GetGameObject()->Name() + "' has no item; it is skipped.",
                                 this);
            continue;
        }
        currentItem = item;
        if (!item->IsEnabled())
            continue;
        // The index also counts skipped steps, so the definition that is actually shown is
        // recorded separately.
        currentItemDefinition = index;
        if (engine::Button* ok = btnOk.Get())
            ok->GetGameObject()->SetActive(false);
        SetIndicatorPosition(TransformOf(definition.IndicatorPoint()));
        SetInfoPanelPosition(TransformOf(definition.InfoPanelPoint()));
        listenedItem = item;
        // Subscribed before Execute, so that a completion raised during that call is heard.
        completedId = item->OnCompleted().Add([this] { HandleOnCurrentItemCompleted(); });
        // The text goes up before the item starts: an item that completes at once walks on from inside Execute,
        // and the next step's text (or the closing text) must not be overwritten by this one afterwards.
        SetInfoText(item->Text());
        item->Execute();
        return;
    }
}

void KelTutorialController::HandleOnCurrentItemCompleted() {
    NextTutorialItem();
}

// Looks for the item in three places: the definition's direct link, an identifier in the scene
// with the same id, and finally the target's own object.
KelTutorialItem* KelTutorialController::GetNextTutorialItem(const KelTutorialItemDefinition& definition) const {
    if (KelTutorialItem* linked = definition.TutorialItem())
        return linked;
    for (KelTutorialItemIdentifier* identifier : engine::FindObjectsOfType<KelTutorialItemIdentifier>()) {
        // The first matching identifier decides the result; the target is consulted only when no
        // id matches.
        if (identifier->Id() == definition.Id())
            return identifier->GetComponent<KelTutorialItem>();
    }
    return GetNextTutorialItemByDefinition(definition);
}

KelTutorialItem* KelTutorialController::GetNextTutorialItemByDefinition(
    const KelTutorialItemDefinition& definition) const {
    if (engine::RectTransform* target = definition.Target())
        return target->GetComponent<KelTutorialItem>();
    return nullptr;
}

void KelTutorialController::SetIndicatorPosition(engine::Transform* point) {
    engine::Transform* shown = indicator.Get();
    if (shown == nullptr)
        return;
    // A step without an anchor shows no indicator: parenting it to nothing would take it off the canvas.
    if (point == nullptr) {
        shown->GetGameObject()->SetActive(false);
        return;
    }
    shown->GetGameObject()->SetActive(true);
    // Local values are measured from the parent, so they are zeroed after the re-parenting to land
    // exactly on the anchor, without rotation relative to it.
    shown->SetParent(point);
    shown->SetLocalPosition(engine::Vector3::Zero());
    shown->SetLocalEulerAngles(engine::Vector3::Zero());
}

void KelTutorialController::SetInfoPanelPosition(engine::Transform* point) {
    engine::Transform* panel = pnlInfo.Get();
    // Without an anchor the panel stays where it is rather than leaving the canvas.
    if (panel == nullptr || point == nullptr)
        return;
    panel->SetParent(point);
    panel->SetLocalPosition(engine::Vector3::Zero());
    panel->SetLocalEulerAngles(engine::Vector3::Zero());
}

void KelTutorialController::SetInfoText(const std::string& value) {
    if (engine::Text* info = txtInfo.Get())
        info->SetText(value);
}

bool KelTutorialController::IsTouchBegan() {
    return engine::Input::TouchCount() > 0 && engine::Input::GetTouch(0).phase == engine::TouchPhase::Began;
}

bool KelTutorialController::IsTouchEnd() {
    return engine::Input::TouchCount() > 0 && engine::Input::GetTouch(0).phase == engine::TouchPhase::Ended;
}

void KelTutorialController::Quit() {
    // The quit button's own listeners run even when the button is not interactable (Click would do nothing then):
    // a touch outside the target must always be able to end the tutorial.
    engine::Button* quit = btnQuit.Get();
    // After Open the quit button has a listener that calls Close. Without a button or any
    // listener, as before the first Open, Close is called directly.
    if (quit != nullptr && quit->OnClick().Count() > 0)
        quit->OnClick().Invoke();
    else
        Close();
}

// Handles an auto-handled step in two stages: a touch beginning inside the target arms the flag,
// and its end completes the item. Before the first step there is no current definition, so touches
// are ignored.
void KelTutorialController::Update() {
    engine::RectTransform* target = CurrentItemTarget();
    const KelTutorialItemDefinition* definition = CurrentItemDefinition();
    KelTutorialItem* item = currentItem.Get();
    if (target == nullptr || definition == nullptr || !definition->IsAutoHandled() || item == nullptr)
        return;
    if (isWaitingForTouchEnd) {
        // Where the finger lifts is not tested, so sliding off the target still completes the
        // step.
        if (IsTouchEnd()) {
            // Cleared before Complete, because completing can start the next step before the call
            // returns.
            isWaitingForTouchEnd = false;
            item->Complete();
        }
        return;
    }
    if (IsTouchBegan()) {
        const engine::Vector3 pointer = engine::Input::MousePosition();
        // Decided only when the touch begins, so a finger that starts elsewhere and slides onto
        // the target does not count.
        if (target->ContainsScreenPoint(engine::Vector2(pointer.x, pointer.y))) {
            isWaitingForTouchEnd = true;
        } else {
            isWaitingForTouchEnd = false;
            Quit();
        }
    }
}
