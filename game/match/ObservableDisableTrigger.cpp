/*
 * Passes disable callbacks into a subject made on first request; a disabling before that request
 * is not kept for later subscribers.
 */
#include "game/match/ObservableDisableTrigger.h"

ENGINE_REGISTER(ObservableDisableTrigger, "game.match") {}

ObservableDisableTrigger::~ObservableDisableTrigger() = default;

engine::Observable<engine::Unit> ObservableDisableTrigger::WhenDisabledAsObservable() {
    if (whenDisabled == nullptr)
        whenDisabled = std::make_unique<engine::Subject<engine::Unit>>();
    return whenDisabled->AsObservable();
}

// Sends one value per disabling and leaves the stream open.
void ObservableDisableTrigger::OnDisable() {
    if (whenDisabled != nullptr)
        whenDisabled->OnNext(engine::Unit{});
}

void ObservableDisableTrigger::CompleteStreams() {
    if (whenDisabled != nullptr)
        whenDisabled->OnCompleted();
}
