#pragma once

#include <memory>

#include "engine/reactive/Observable.h"
#include "engine/reactive/ObservableTriggerBase.h"
#include "engine/reactive/Subject.h"
#include "engine/reactive/Unit.h"

/// Turns the disabling of its object (or of itself) into a stream of empty values; the stream completes when
/// the trigger is torn down.
class ObservableDisableTrigger : public engine::ObservableTriggerBase {
    ENGINE_TYPE(ObservableDisableTrigger, engine::ObservableTriggerBase)
public:
    /// A trigger with no stream yet.
    ObservableDisableTrigger() = default;
    /// Drops the stream's subject.
    ~ObservableDisableTrigger() override;

    /// The stream of disablings; made on the first call, the same stream afterwards.
    engine::Observable<engine::Unit> WhenDisabledAsObservable();

protected:
    void OnDisable() override;
    void CompleteStreams() override;

private:
    std::unique_ptr<engine::Subject<engine::Unit>> whenDisabled;
};
