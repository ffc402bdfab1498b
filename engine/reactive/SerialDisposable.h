#pragma once

#include "engine/reactive/Disposable.h"

namespace engine {

/// Holds at most one handle: putting in a new one disposes the previous one (a pending timer that a newer
/// one replaces). Once disposed, every handle put in is disposed at once.
class SerialDisposable {
public:
    SerialDisposable() = default;
    SerialDisposable(const SerialDisposable&) = delete;
    SerialDisposable& operator=(const SerialDisposable&) = delete;

    /// Holds `handle` and disposes the one held before; disposes `handle` at once when this is disposed.
    void Set(Disposable handle);
    /// The handle held now (empty when none).
    const Disposable& Current() const { return current; }
    /// Disposes the held handle and holds none; the serial stays usable.
    void Clear() { Set(Disposable()); }
    /// Disposes the held handle and marks the serial disposed; idempotent.
    void Dispose();
    /// True once Dispose() ran.
    bool IsDisposed() const { return disposed; }

private:
    Disposable current;
    bool disposed = false;
};

}  // namespace engine
