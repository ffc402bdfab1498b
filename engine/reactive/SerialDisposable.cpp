/*
 * Swaps the held handle out before disposing it, so a dispose action that calls back into Set or
 * Dispose finds the state already updated.
 */
#include "engine/reactive/SerialDisposable.h"

#include <utility>

namespace engine {

void SerialDisposable::Set(Disposable handle) {
    if (disposed) {
        handle.Dispose();
        return;
    }
    Disposable previous = std::exchange(current, std::move(handle));
    previous.Dispose();
}

void SerialDisposable::Dispose() {
    if (disposed)
        return;
    disposed = true;
    Disposable previous = std::exchange(current, Disposable());
    previous.Dispose();
}

}  // namespace engine
