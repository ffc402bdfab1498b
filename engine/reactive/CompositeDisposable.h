#pragma once

#include <cstddef>
#include <vector>

#include "engine/reactive/Disposable.h"

namespace engine {

/// Holds many handles and ends them together; a component keeps its subscriptions in one and disposes it on
/// teardown. Handles are disposed in the order they were added.
///
/// Once disposed it stays disposed: a handle added afterwards is disposed at once, so a late subscription can
/// never outlive its owner. Clear() ends the current handles but keeps the composite usable.
class CompositeDisposable {
public:
    CompositeDisposable() = default;
    CompositeDisposable(const CompositeDisposable&) = delete;
    CompositeDisposable& operator=(const CompositeDisposable&) = delete;

    /// Keeps `handle`; disposes it at once when this composite is already disposed.
    void Add(Disposable handle);
    /// Takes `handle` out and disposes it; returns false (and disposes nothing) when it was not held.
    bool Remove(const Disposable& handle);
    /// True when `handle` is held.
    bool Contains(const Disposable& handle) const;
    /// Disposes every held handle in insertion order; the composite stays usable.
    void Clear();
    /// Disposes every held handle in insertion order and marks the composite disposed; idempotent.
    void Dispose();
    /// True once Dispose() ran.
    bool IsDisposed() const { return disposed; }
    /// Number of handles held.
    std::size_t Count() const { return handles.size(); }

private:
    static void DisposeAll(std::vector<Disposable>& taken);

    std::vector<Disposable> handles;
    bool disposed = false;
};

}  // namespace engine
