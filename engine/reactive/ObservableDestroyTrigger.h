#pragma once

#include "engine/reactive/CompositeDisposable.h"
#include "engine/reactive/Disposable.h"
#include "engine/reactive/ObservableTriggerBase.h"

namespace engine {

/// The trigger that ties handles to an object's life (see AddTo in LifetimeBinding.h). Bound handles are
/// disposed at teardown; when the object never came to life there is no teardown, so they are disposed when
/// the object is finally removed at the destroy flush.
class ObservableDestroyTrigger final : public ObservableTriggerBase {
    ENGINE_TYPE(ObservableDestroyTrigger, ObservableTriggerBase)
public:
    ObservableDestroyTrigger() = default;
    ~ObservableDestroyTrigger() override;

    /// Disposes `handle` with this object (at once when the teardown already ran).
    void Bind(Disposable handle);
    /// Number of handles bound and not yet disposed.
    std::size_t BoundCount() const { return bound.Count(); }

protected:
    void CompleteStreams() override { bound.Dispose(); }

private:
    CompositeDisposable bound;
};

}  // namespace engine
