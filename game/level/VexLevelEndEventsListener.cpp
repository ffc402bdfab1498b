/*
 * Routes four level messages from the bus: fail and success are republished as a single OnEnd,
 * while next and restart become calls on the level loading service. Start() looks the service up
 * on the same scene object and subscribes; the handlers then fetch it again for each choice
 * through ServiceOrReport(), and OnTeardown() ends the subscriptions.
 */
#include "game/level/VexLevelEndEventsListener.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "game/foundation/KelMessageBus.h"

ENGINE_REGISTER(VexLevelEndEventsListener, "game.level") {}

void VexLevelEndEventsListener::Construct(IVexLevelLoadService* service) {
    SetLevelLoadService(service);
}

void VexLevelEndEventsListener::Start() {
    // The lookup result replaces whatever Construct() was given earlier, even when it is null, so
    // another implementation has to be passed in after Start().
    Construct(GetGameObject()->GetComponent<IVexLevelLoadService>());
    if (LevelLoadService() == nullptr) {
        engine::Log::Error("The level end listener on '" + GetGameObject()->Name() +
                               "' has no level loading service on its object; the next and restart choices go nowhere.",
                           this);
    }
    // Subscribing goes ahead without a service, because the fail and success handlers do not need
    // one and OnEnd must still go out.
    RegisterEventHandlers();
}

void VexLevelEndEventsListener::OnTeardown() {
    UnRegisterEventHandlers();
}

void VexLevelEndEventsListener::RegisterEventHandlers() {
    engine::CompositeDisposable& subscriptions = Disposables();
    // The four callbacks capture this, so their subscriptions are kept in Disposables() and must
    // end before the component goes away.
    subscriptions.Add(KelMessageBus::OnEvent<VexLevelEvents::OnFail>().Subscribe(
        [this](const VexLevelEvents::OnFail& ev) { HandleOnFailLevelEvent(ev); }));
    subscriptions.Add(KelMessageBus::OnEvent<VexLevelEvents::OnLoadNext>().Subscribe(
        [this](const VexLevelEvents::OnLoadNext& ev) { HandleOnLoadNextLevelEvent(ev); }));
    subscriptions.Add(KelMessageBus::OnEvent<VexLevelEvents::OnRestart>().Subscribe(
        [this](const VexLevelEvents::OnRestart& ev) { HandleOnRestartLevelEvent(ev); }));
    subscriptions.Add(KelMessageBus::OnEvent<VexLevelEvents::OnSuccess>().Subscribe(
        [this](const VexLevelEvents::OnSuccess& ev) { HandleOnSuccessLevelEvent(ev); }));
}

void VexLevelEndEventsListener::UnRegisterEventHandlers() {
    Disposables().Dispose();
}

void VexLevelEndEventsListener::HandleOnFailLevelEvent(const VexLevelEvents::OnFail& /*ev*/) {
    KelMessageBus::Publish(VexLevelEvents::OnEnd());
}

void VexLevelEndEventsListener::HandleOnLoadNextLevelEvent(const VexLevelEvents::OnLoadNext& /*ev*/) {
    if (IVexLevelLoadService* service = ServiceOrReport())
        service->LoadNextLevel();
}

void VexLevelEndEventsListener::HandleOnRestartLevelEvent(const VexLevelEvents::OnRestart& /*ev*/) {
    if (IVexLevelLoadService* service = ServiceOrReport())
        service->RestartLevel();
}

void VexLevelEndEventsListener::HandleOnSuccessLevelEvent(const VexLevelEvents::OnSuccess& /*ev*/) {
    KelMessageBus::Publish(VexLevelEvents::OnEnd());
}

// Asks for the service at the moment of the choice rather than relying on the check in Start(), so
// a reference that has since become null ends in a logged error and not in a call through null.
IVexLevelLoadService* VexLevelEndEventsListener::ServiceOrReport() {
    IVexLevelLoadService* service = LevelLoadService();
    if (service == nullptr)
        engine::Log::Error("The level end listener has no level loading service; the choice is dropped.", this);
    return service;
}
