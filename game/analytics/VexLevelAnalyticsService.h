#pragma once

#include "engine/core/Ref.h"
#include "engine/reactive/CompositeDisposable.h"
#include "game/analytics/IKelAnalytics.h"
#include "game/analytics/IVexLevelAnalyticsService.h"
#include "game/foundation/KelGlobalSingletonBase.h"
#include "game/foundation/VexLevelEvents.h"
#include "game/level/VexLevelInfoService.h"

/// Reports every level success and fail to the analytics contract, numbered by the level record's FakeLevelIndex
/// at the moment of the outcome (0-based: the first level of a fresh game is "Level-0").
///
/// Placed in the first scene; subscribed from its start for the whole run, so a replayed level is reported again
/// with the same number. No level start is reported.
class VexLevelAnalyticsService : public KelGlobalSingletonBase<VexLevelAnalyticsService>,
                                 public IVexLevelAnalyticsService {
    ENGINE_TYPE(VexLevelAnalyticsService, KelGlobalSingletonBase<VexLevelAnalyticsService>)
public:
    /// Made when the component is added; its settings come from the scene file.
    VexLevelAnalyticsService() = default;

    /// Takes where reports go and the owner of the level record.
    virtual void Construct(IKelAnalytics* analytics, VexLevelInfoService* levelInfoService);

protected:
    /// The two bus subscriptions.
    virtual engine::CompositeDisposable& Disposables() { return disposables; }
    /// Where reports go; null when gone.
    IKelAnalytics* Analytics() const { return analytics.Get(); }
    /// Sets where reports go.
    void SetAnalytics(IKelAnalytics* value) { analytics = value; }
    /// The owner of the level record; null when gone.
    VexLevelInfoService* LevelInfoService() const { return levelInfoService.Get(); }
    /// Sets the owner of the level record.
    void SetLevelInfoService(VexLevelInfoService* value) { levelInfoService = value; }

    /// Takes the game's analytics adapter and the level record's owner, then subscribes.
    void Start() override;
    /// Marks the singleton as shutting down, then ends the subscriptions.
    void OnTeardown() override;
    /// Subscribes to OnFail, then OnSuccess.
    virtual void RegisterEventHandlers();
    /// Ends the subscriptions.
    virtual void UnRegisterEventHandlers();

private:
    void Report(bool success);

    engine::CompositeDisposable disposables;
    engine::Ref<IKelAnalytics> analytics;
    engine::Ref<VexLevelInfoService> levelInfoService;
};
