#pragma once

#include <memory>

#include "engine/reactive/Observable.h"
#include "engine/reactive/Subject.h"
#include "engine/reactive/Unit.h"
#include "engine/scene/Component.h"

namespace engine {

/// Base of components that turn an engine hook into a stream (contacts, disabling, destruction). Teardown
/// completes every stream the trigger made: derived triggers complete theirs in CompleteStreams(), then the
/// destroyed stream gives its one value and completes.
///
/// Teardown needs the creation hook (a trigger on an object that never became active gets neither), so such
/// triggers never complete on their own.
class ObservableTriggerBase : public Component {
    ENGINE_TYPE(ObservableTriggerBase, Component)
public:
    ~ObservableTriggerBase() override;

    /// Gives one value and completes at teardown; subscribing after teardown gives the value at once.
    Observable<Unit> OnDestroyAsObservable();
    /// True once the teardown hook ran.
    bool IsTornDown() const { return tornDown; }

protected:
    ObservableTriggerBase() = default;
    /// Completes the derived trigger's streams; runs once, at teardown, before the destroyed stream fires.
    virtual void CompleteStreams() {}
    /// Completes the streams; derived triggers use CompleteStreams() instead.
    void OnTeardown() final;

private:
    std::unique_ptr<Subject<Unit>> destroyed;
    bool tornDown = false;
};

}  // namespace engine
