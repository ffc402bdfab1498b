/*
 * Runs teardown once and serves the destroyed stream, whose subject is made only when first asked
 * for.
 */
#include "engine/reactive/ObservableTriggerBase.h"

namespace engine {

ObservableTriggerBase::~ObservableTriggerBase() = default;

Observable<Unit> ObservableTriggerBase::OnDestroyAsObservable() {
    if (tornDown)
        return Observable<Unit>::Return(Unit{});
    if (destroyed == nullptr)
        destroyed = std::make_unique<Subject<Unit>>();
    return destroyed->AsObservable();
}

void ObservableTriggerBase::OnTeardown() {
    if (tornDown)
        return;
    // Set first, so that a handler asking for the destroyed stream during teardown gets its value
    // at once and a nested teardown returns.
    tornDown = true;
    CompleteStreams();
    if (destroyed != nullptr) {
        destroyed->OnNext(Unit{});
        destroyed->OnCompleted();
    }
}

}  // namespace engine

ENGINE_REGISTER(engine::ObservableTriggerBase, "engine.reactive") {}
