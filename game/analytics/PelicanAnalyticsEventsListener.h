#pragma once

#include "engine/reactive/CompositeDisposable.h"
#include "game/foundation/KelGlobalSingletonBase.h"
#include "game/foundation/VexLevelEvents.h"

/// Reports game started and game finished (won or not) to the publisher's SDK, numbered by the last loaded level
/// scene's level index plus one (0 before any level scene loaded).
///
/// Placed in the first scene; subscribed from its start (before the first level scene loads) for the whole run.
class PelicanAnalyticsEventsListener : public KelGlobalSingletonBase<PelicanAnalyticsEventsListener> {
    ENGINE_TYPE(PelicanAnalyticsEventsListener, KelGlobalSingletonBase<PelicanAnalyticsEventsListener>)
public:
    /// Made when the component is added; its settings come from the scene file.
    PelicanAnalyticsEventsListener() = default;

protected:
    /// Subscribes to OnLoad, OnStart, OnFail and OnSuccess, in this order.
    void Start() override;
    /// Marks the singleton as shutting down, then ends the subscriptions.
    void OnTeardown() override;

private:
    void Finished(bool levelComplete) const;

    engine::CompositeDisposable disposables;
    int levelIndex = 0;
};
