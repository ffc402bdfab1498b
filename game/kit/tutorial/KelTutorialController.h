#pragma once

#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/kit/tutorial/KelTutorialItemDefinition.h"

class KelTutorialItem;

/// Walks the player through an ordered list of tutorial steps on a screen-space canvas.
///
/// Enabling the controller opens a fresh walk: the screen stays as the scene (and SetInitialInfoText) left it
/// until OK is pressed. Each step hides OK, moves the indicator and the info panel onto the step's anchors, shows
/// the item's text and starts the item; the step ends when the item completes: by its own logic, or, for an
/// auto-handled step, by a touch that begins inside the target (a touch that begins outside quits the tutorial).
/// After the last step the closing text shows with OK, and OK closes the tutorial, which deactivates the
/// controller's object and puts the info panel back where it was.
///
/// Disabled definitions and items are skipped, and so is a definition whose item cannot be found (with a warning),
/// so that a broken step never leaves the player without a way on.
class KelTutorialController : public engine::Component {
    ENGINE_TYPE(KelTutorialController, engine::Component)
public:
    /// Prepares a fresh walk from before the first step; OK then shows the first step. Also run when enabled.
    virtual void Open();
    /// Ends the tutorial: hides the indicator, puts the info panel back and deactivates the controller's object.
    virtual void Close();
    /// Shows `value` as the info text (the text seen before the first OK).
    virtual void SetInitialInfoText(const std::string& value);
    /// Sets the closing text shown after the last step.
    virtual void SetLastInfoText(const std::string& value);
    /// Shows `value` as the title.
    virtual void SetTitleText(const std::string& value);

    /// The steps, in order (code that builds its tutorial may edit them before Open).
    std::vector<KelTutorialItemDefinition>& TutorialItemDefinitions() { return tutorialItemDefinitions; }
    /// Position in the step list: −1 before the first step, the step count once the closing text shows.
    int Index() const { return index; }
    /// The item of the current step, or null.
    KelTutorialItem* CurrentItem() const { return currentItem.Get(); }
    /// The definition of the current step, or null.
    const KelTutorialItemDefinition* CurrentItemDefinition() const;
    /// The OK button, or null.
    engine::Button* OkButton() const { return btnOk.Get(); }
    /// The quit button, or null.
    engine::Button* QuitButton() const { return btnQuit.Get(); }
    /// The info text label, or null.
    engine::Text* InfoText() const { return txtInfo.Get(); }
    /// The info panel, or null.
    engine::Transform* InfoPanel() const { return pnlInfo.Get(); }
    /// The indicator, or null.
    engine::Transform* Indicator() const { return indicator.Get(); }
    /// Raised once per Close, after the controller's object was deactivated.
    engine::Event<void()>& OnClosed() { return onClosed; }

protected:
    /// Opens a fresh walk.
    void OnEnable() override;
    /// Completes an auto-handled step on a touch begun inside its target; quits on one begun outside.
    void Update() override;
    /// The current definition's target, else the current item's target, else null.
    engine::RectTransform* CurrentItemTarget() const;

private:
    void NextTutorialItem();
    KelTutorialItem* GetNextTutorialItem(const KelTutorialItemDefinition& definition) const;
    KelTutorialItem* GetNextTutorialItemByDefinition(const KelTutorialItemDefinition& definition) const;
    void HandleOnCurrentItemCompleted();
    void SetIndicatorPosition(engine::Transform* point);
    void SetInfoPanelPosition(engine::Transform* point);
    void SetInfoText(const std::string& value);
    static bool IsTouchBegan();
    static bool IsTouchEnd();
    void Quit();
    void StopListeningToCurrentItem();

    std::vector<KelTutorialItemDefinition> tutorialItemDefinitions;
    engine::Ref<engine::Transform> pnlInfo;
    engine::Ref<engine::Button> btnOk;
    engine::Ref<engine::Button> btnQuit;
    engine::Ref<engine::Text> txtInfo;
    engine::Ref<engine::Text> txtTitle;
    engine::Ref<engine::Transform> indicator;
    bool isWaitingForTouchEnd = false;
    int index = -1;
    std::string lastInfoText;
    engine::Ref<engine::Transform> initialInfoPanelParent;
    bool opened = false;
    engine::Ref<KelTutorialItem> currentItem;
    int currentItemDefinition = -1;

    engine::Ref<KelTutorialItem> listenedItem;
    engine::Event<void()>::Id completedId = 0;
    engine::Event<void()> onClosed;
};
