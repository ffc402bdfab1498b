/*
 * Passes physics contacts into a subject made on first request, so contacts that arrive before
 * anyone has asked for the stream are dropped, not queued.
 */
#include "game/match/ObservableCollisionParamTrigger.h"

ENGINE_REGISTER(ObservableCollisionParamTrigger, "game.match") {}

ObservableCollisionParamTrigger::~ObservableCollisionParamTrigger() = default;

engine::Observable<ObservableCollisionParamTrigger::Param> ObservableCollisionParamTrigger::OnContactAsObservable() {
    if (onContact == nullptr)
        onContact = std::make_unique<engine::Subject<Param>>();
    return onContact->AsObservable();
}

void ObservableCollisionParamTrigger::OnContact(const engine::Collision& collision) {
    if (onContact != nullptr)
        onContact->OnNext(Param{collision, GetTransform()});
}

// With no subject nobody has asked for the stream, so nothing needs completing.
void ObservableCollisionParamTrigger::CompleteStreams() {
    if (onContact != nullptr)
        onContact->OnCompleted();
}
