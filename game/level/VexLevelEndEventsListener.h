#pragma once

#include "engine/core/Ref.h"
#include "engine/reactive/CompositeDisposable.h"
#include "engine/scene/Component.h"
#include "game/foundation/VexLevelEvents.h"
#include "game/level/IVexLevelLoadService.h"

/// Turns the level's outcome and the player's choice on the end screens into work for the level loading service.
///
/// Sits on the same scene object as the level loading service and lives as long as it. From its start until its
/// teardown it answers OnFail and OnSuccess by publishing OnEnd (inside their delivery), OnLoadNext by loading the
/// next level and OnRestart by reloading the current one, each at once. It does not guard against a choice
/// arriving twice: the end screens publish a choice once per click.
class VexLevelEndEventsListener : public engine::Component {
    ENGINE_TYPE(VexLevelEndEventsListener, engine::Component)
public:
    /// Made when the component is added; its settings come from the scene file.
    VexLevelEndEventsListener() = default;

    /// Takes the service the choices go to (another implementation may be given in place of the one beside it).
    virtual void Construct(IVexLevelLoadService* levelLoadService);

protected:
    /// The four bus subscriptions.
    virtual engine::CompositeDisposable& Disposables() { return disposables; }
    /// The service the choices go to; null when there is none.
    virtual IVexLevelLoadService* LevelLoadService() const { return levelLoadService.Get(); }
    /// Sets the service the choices go to.
    virtual void SetLevelLoadService(IVexLevelLoadService* value) { levelLoadService = value; }

    /// Takes the level loading service on its own scene object and subscribes.
    void Start() override;
    /// Ends the subscriptions.
    void OnTeardown() override;
    /// Subscribes to OnFail, OnLoadNext, OnRestart and OnSuccess, in this order.
    virtual void RegisterEventHandlers();
    /// Ends the four subscriptions.
    virtual void UnRegisterEventHandlers();
    /// Publishes OnEnd.
    virtual void HandleOnFailLevelEvent(const VexLevelEvents::OnFail& ev);
    /// Loads the next level.
    virtual void HandleOnLoadNextLevelEvent(const VexLevelEvents::OnLoadNext& ev);
    /// Reloads the current level.
    virtual void HandleOnRestartLevelEvent(const VexLevelEvents::OnRestart& ev);
    /// Publishes OnEnd.
    virtual void HandleOnSuccessLevelEvent(const VexLevelEvents::OnSuccess& ev);

private:
    IVexLevelLoadService* ServiceOrReport();

    engine::CompositeDisposable disposables;
    engine::Ref<IVexLevelLoadService> levelLoadService;
};
