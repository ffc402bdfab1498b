/*
 * Keeps handles in insertion order and takes them out of the list before disposing them, so a
 * disposal that calls back into the composite finds the list whole.
 */
#include "engine/reactive/CompositeDisposable.h"

#include <algorithm>
#include <utility>

namespace engine {

void CompositeDisposable::Add(Disposable handle) {
    if (disposed) {
        handle.Dispose();
        return;
    }
    handles.push_back(std::move(handle));
}

bool CompositeDisposable::Remove(const Disposable& handle) {
    auto it = std::find(handles.begin(), handles.end(), handle);
    if (it == handles.end())
        return false;
    // Erased before the disposal, which could change the list and invalidate `it`. Of several
    // equal handles only the first is taken.
    Disposable taken = std::move(*it);
    handles.erase(it);
    taken.Dispose();
    return true;
}

bool CompositeDisposable::Contains(const Disposable& handle) const {
    return std::find(handles.begin(), handles.end(), handle) != handles.end();
}

void CompositeDisposable::Clear() {
    // Taken out first: a disposal may add to or remove from this composite while we walk.
    std::vector<Disposable> taken = std::move(handles);
    handles.clear();
    DisposeAll(taken);
}

void CompositeDisposable::Dispose() {
    if (disposed)
        return;
    // Set before Clear, so a handle added by a running disposal is disposed at once instead of
    // kept.
    disposed = true;
    Clear();
}

void CompositeDisposable::DisposeAll(std::vector<Disposable>& taken) {
    for (const Disposable& d : taken)
        d.Dispose();
}

}  // namespace engine
