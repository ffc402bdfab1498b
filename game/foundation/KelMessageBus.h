#pragma once

#include <concepts>

#include "engine/reactive/MessageBroker.h"
#include "engine/reactive/Observable.h"
#include "game/foundation/KelBaseHostEvent.h"

/// The game's one type-keyed publish/subscribe bus, a facade over the process-wide message broker.
///
/// The key of a publication is the template argument T at the call site (the static class, as deduced or
/// written), never a base class: a handler subscribed for VexLevelEventBase receives nothing when an OnFail is
/// published. Publish calls every handler currently subscribed to exactly T, in subscription order, with the
/// same event, before it returns; without handlers the event is dropped (nothing is queued or replayed). A
/// handler may publish again: that delivery runs to completion inside it before the outer one goes on. A
/// handler subscribed during a delivery is first called at the next publication. What a handler throws stops
/// the delivery and reaches the publisher. The channel of T is made by the first OnEvent<T>() and lasts for
/// the rest of the run.
///
/// Main thread only (the broker takes no locks; nothing in the game publishes from another thread). A
/// publication allocates nothing.
class KelMessageBus {
public:
    /// Holds only static members.
    KelMessageBus() = delete;

    /// The stream of T; subscribing a handler returns the handle that ends the subscription.
    template <class T>
    requires std::derived_from<T, KelBaseHostEvent>
    static engine::Observable<T> OnEvent() { return engine::MessageBroker::Default().Receive<T>(); }

    /// Delivers `evnt` to the handlers subscribed to exactly T.
    template <class T>
    requires std::derived_from<T, KelBaseHostEvent>
    static void Publish(const T& evnt) { engine::MessageBroker::Default().Publish<T>(evnt); }
};
