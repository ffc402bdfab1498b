#pragma once

#include <memory>

#include "engine/core/Ref.h"
#include "engine/physics/Collision.h"
#include "engine/reactive/Observable.h"
#include "engine/reactive/ObservableTriggerBase.h"
#include "engine/reactive/Subject.h"
#include "engine/scene/Transform.h"

/// Turns the contacts of its object into a stream of records that name the contact and the object itself, so
/// that one handler can serve many objects (the scoring manager listens to every ball through one of these).
/// The stream completes when the trigger is torn down.
class ObservableCollisionParamTrigger : public engine::ObservableTriggerBase {
    ENGINE_TYPE(ObservableCollisionParamTrigger, engine::ObservableTriggerBase)
public:
    /// One contact: what the physics engine reported, and the transform of the trigger's own object.
    struct Param {
        /// The contact as reported to the trigger's object.
        engine::Collision collision;
        /// The trigger's own transform.
        engine::Ref<engine::Transform> transform;
    };

    /// A trigger with no stream yet.
    ObservableCollisionParamTrigger() = default;
    /// Drops the stream's subject.
    ~ObservableCollisionParamTrigger() override;

    /// The stream of contacts; made on the first call, the same stream afterwards.
    engine::Observable<Param> OnContactAsObservable();

protected:
    void OnContact(const engine::Collision& collision) override;
    void CompleteStreams() override;

private:
    std::unique_ptr<engine::Subject<Param>> onContact;
};
