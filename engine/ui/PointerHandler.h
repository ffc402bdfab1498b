#pragma once

#include "engine/ui/PointerEventData.h"

namespace engine {

/// Implemented by components that react to pointers through the event system (buttons, the scroll-snap list,
/// the joystick). The event system finds, for a pointer that goes down on a graphic, the nearest live
/// component on that object or above it that handles each kind of event, and then:
///
/// - press: OnPointerDown on the press handler at once;
/// - move: after the pointer has moved the drag threshold from where it went down (at once for handlers that
///   ask for kDragAtOnce), OnBeginDrag and from then on OnDrag on the drag handler; a press or click handler
///   that is not also the drag handler is let go then (OnPointerUp, and no click);
/// - release: OnPointerUp on the press handler, then OnPointerClick when the pointer is lifted (not
///   cancelled) over a graphic whose click handler is the one found at the press, then OnEndDrag.
///
/// Handlers are held by handle between events: one destroyed meanwhile simply gets nothing more.
class PointerHandler {
public:
    /// The kinds of events a handler takes, as bits of HandledPointerEvents().
    enum PointerEventBits : unsigned {
        kPointerDown = 1u << 0,
        kPointerUp = 1u << 1,
        kPointerClick = 1u << 2,
        kDrag = 1u << 3,
        kDragAtOnce = 1u << 4,
    };

    virtual ~PointerHandler() = default;
    /// The events this handler takes.
    virtual unsigned HandledPointerEvents() const = 0;
    /// A pointer went down on the handler's object or below it.
    virtual void OnPointerDown(const PointerEventData& /*data*/) {}
    /// The pointer that went down here was lifted, cancelled, or taken over by a drag elsewhere.
    virtual void OnPointerUp(const PointerEventData& /*data*/) {}
    /// The pointer went down and came up over this handler.
    virtual void OnPointerClick(const PointerEventData& /*data*/) {}
    /// The pointer started dragging.
    virtual void OnBeginDrag(const PointerEventData& /*data*/) {}
    /// The dragging pointer moved.
    virtual void OnDrag(const PointerEventData& /*data*/) {}
    /// The dragging pointer was lifted or cancelled.
    virtual void OnEndDrag(const PointerEventData& /*data*/) {}
};

}  // namespace engine
