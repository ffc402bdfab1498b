#pragma once

#include <functional>

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"

/// Base of every screen of the level flow: a panel shown and hidden through its canvas group.
///
/// Show() makes the panel interactive at once and fades it in over 0.25 seconds of the host clock (independent of
/// the time scale); it takes pointers once the fade is done. Hide() stops it being interactive at once, fades it
/// out, and when the fade is done lets pointers through and, when CanChangeVisibilitySelf() allows, deactivates
/// the view's own scene object. A new Show() or Hide() replaces a fade still running, so the last call decides
/// how the view ends up (a Show() during a Hide() fade is never undone by that fade's end).
class VexBaseView : public engine::Component {
    ENGINE_TYPE(VexBaseView, engine::Component)
public:
    /// Seconds of a fade in or out.
    static constexpr float kFadeSeconds = 0.25f;

    /// Made when the component is added; its settings come from the scene file.
    VexBaseView() = default;

    /// The panel's canvas group: the one set in the editor, else the one on this object (added when missing).
    virtual engine::CanvasGroup* CanvasGroup();
    /// Stops being interactive and fades out; see the class comment.
    virtual void Hide();
    /// Becomes visible and interactive and fades in; see the class comment.
    virtual void Show();
    /// Activates (true) or deactivates the view's own scene object, when CanChangeVisibilitySelf() allows.
    virtual void ChangeVisibilitySelf(bool value);

protected:
    /// Whether Show() and Hide() may activate and deactivate the view's own scene object.
    virtual bool CanChangeVisibilitySelf() const { return canChangeVisibilitySelf; }
    /// Sets whether Show() and Hide() may change the object's active state.
    virtual void SetCanChangeVisibilitySelf(bool value) { canChangeVisibilitySelf = value; }

private:
    void StartFade(engine::CanvasGroup& group, float alpha, std::function<void()> onDone);

    engine::Ref<engine::CanvasGroup> canvasGroup;
    bool canChangeVisibilitySelf = true;
    engine::Tween fade;
};
