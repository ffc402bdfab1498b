/*
 * Turns level events from the message bus into the publisher SDK's started and finished calls. The
 * load handler stores a number in levelIndex and the other three handlers read it, so a level's
 * load has to arrive before its start for the right number to be reported.
 */
#include "game/analytics/PelicanAnalyticsEventsListener.h"

#include <limits>
#include <string>

#include "game/analytics/PublisherSdk.h"
#include "game/foundation/KelMessageBus.h"
#include "game/level/VexLevelScene.h"

ENGINE_REGISTER(PelicanAnalyticsEventsListener, "game.analytics") {}

void PelicanAnalyticsEventsListener::Start() {
    disposables.Add(
        KelMessageBus::OnEvent<VexLevelEvents::OnLoad>().Subscribe([this](const VexLevelEvents::OnLoad& ev) {
            // A load event without a level scene keeps the previous number. Scene index 0 becomes
            // 1 and is sent as the text "1".
            if (const VexLevelScene* scene = ev.LevelScene())
                levelIndex = scene->LevelIndex() + 1;
        }));
    disposables.Add(KelMessageBus::OnEvent<VexLevelEvents::OnStart>().Subscribe(
        [this](const VexLevelEvents::OnStart&) { PublisherSdk::GameStarted(std::to_string(levelIndex)); }));
    disposables.Add(KelMessageBus::OnEvent<VexLevelEvents::OnFail>().Subscribe(
        [this](const VexLevelEvents::OnFail&) { Finished(false); }));
    disposables.Add(KelMessageBus::OnEvent<VexLevelEvents::OnSuccess>().Subscribe(
        [this](const VexLevelEvents::OnSuccess&) { Finished(true); }));
}

void PelicanAnalyticsEventsListener::OnTeardown() {
    KelGlobalSingletonBase::OnTeardown();
    disposables.Dispose();
}

void PelicanAnalyticsEventsListener::Finished(bool levelComplete) const {
    // Score is fixed at 0 and no extra properties are given, so only the outcome and the number
    // vary.
    PublisherSdk::GameFinished(levelComplete, 0.0f, std::to_string(levelIndex), std::nullopt);
}
