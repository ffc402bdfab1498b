/*
 * Writes a trace entry for each level load and unload event, with the event's delay fields
 * followed by its scene. Both handlers share one formatter, so the two kinds of entry have the
 * same fields.
 */
#include "app/TraceWriter.h"

#include "app/TraceSubscriptions.h"
#include "game/foundation/KelMessageBus.h"
#include "game/foundation/VexLevelEvents.h"
#include "game/level/VexLevelScene.h"

namespace app {

std::string TraceWriter::LevelSceneField(const VexLevelEventBase& e, const VexLevelScene* scene) {
    if (scene == nullptr)
        return DelayField(e) + ", \"LevelScene\": null";
    // For example, a scene Level0 with build index 1 and level index 0 adds "LevelScene": {"Name":
    // "Level0", "BuildIndex": 1, "LevelIndex": 0}.
    return DelayField(e) + ", \"LevelScene\": {\"Name\": " + Quoted(scene->Name()) +
           ", \"BuildIndex\": " + std::to_string(scene->BuildIndex()) +
           ", \"LevelIndex\": " + std::to_string(scene->LevelIndex()) + "}";
}

// Needs `subscriptions` to exist already.
void TraceWriter::SubscribeLevelScenes() {
    subscriptions->all.Add(
        KelMessageBus::OnEvent<VexLevelEvents::OnLoad>().Subscribe([this](const VexLevelEvents::OnLoad& e) {
            Write("VexLevelEvents.OnLoad", LevelSceneField(e, e.LevelScene()));
        }));
    subscriptions->all.Add(
        KelMessageBus::OnEvent<VexLevelEvents::OnUnLoad>().Subscribe([this](const VexLevelEvents::OnUnLoad& e) {
            Write("VexLevelEvents.OnUnLoad", LevelSceneField(e, e.LevelScene()));
        }));
}

}  // namespace app
