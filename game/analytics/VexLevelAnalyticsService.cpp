/*
 * Listens for level fails and successes on the message bus and passes each to the analytics
 * contract with the number from the level record. Start sets both collaborators before it
 * subscribes, so no handler runs ahead of them. Report fetches them again at each outcome, because
 * either may be gone by then.
 */
#include "game/analytics/VexLevelAnalyticsService.h"

#include "engine/core/Log.h"
#include "game/analytics/KelGameAnalytics.h"
#include "game/foundation/KelMessageBus.h"

ENGINE_REGISTER(VexLevelAnalyticsService, "game.analytics") {}

void VexLevelAnalyticsService::Construct(IKelAnalytics* analyticsService, VexLevelInfoService* levelInfo) {
    SetAnalytics(analyticsService);
    SetLevelInfoService(levelInfo);
}

void VexLevelAnalyticsService::Start() {
    Construct(KelGameAnalytics::Instance(), VexLevelInfoService::Instance());
    RegisterEventHandlers();
}

void VexLevelAnalyticsService::OnTeardown() {
    KelGlobalSingletonBase::OnTeardown();
    UnRegisterEventHandlers();
}

void VexLevelAnalyticsService::RegisterEventHandlers() {
    // The handlers capture a raw this, so the subscriptions must not outlive the object;
    // OnTeardown ends them through UnRegisterEventHandlers.
    Disposables().Add(KelMessageBus::OnEvent<VexLevelEvents::OnFail>().Subscribe(
        [this](const VexLevelEvents::OnFail&) { Report(false); }));
    Disposables().Add(KelMessageBus::OnEvent<VexLevelEvents::OnSuccess>().Subscribe(
        [this](const VexLevelEvents::OnSuccess&) { Report(true); }));
}

void VexLevelAnalyticsService::UnRegisterEventHandlers() {
    Disposables().Dispose();
}

void VexLevelAnalyticsService::Report(bool success) {
    IKelAnalytics* reports = Analytics();
    VexLevelInfoService* levelInfo = LevelInfoService();
    const VexLevelInfoEntity* record = levelInfo != nullptr ? levelInfo->LevelInfo() : nullptr;
    // A missing collaborator drops this one report with a warning, and the next outcome tries
    // again. When both are missing, the message names only the analytics service.
    if (reports == nullptr || record == nullptr) {
        engine::Log::Warning(std::string("A level ") + (success ? "success" : "fail") + " was not reported: " +
                                 (reports == nullptr ? "no analytics service" : "no level record") + ".",
                             this);
        return;
    }
    if (success)
        reports->LevelSuccess(record->FakeLevelIndex());
    else
        reports->LevelFail(record->FakeLevelIndex());
}
