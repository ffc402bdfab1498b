/*
 * Collects bound handles in a composite and disposes it on destruction too, which matters when
 * OnTeardown() never ran.
 */
#include "engine/reactive/ObservableDestroyTrigger.h"

namespace engine {

ObservableDestroyTrigger::~ObservableDestroyTrigger() {
    bound.Dispose();
}

void ObservableDestroyTrigger::Bind(Disposable handle) {
    bound.Add(std::move(handle));
}

}  // namespace engine

ENGINE_REGISTER(engine::ObservableDestroyTrigger, "engine.reactive") {}
