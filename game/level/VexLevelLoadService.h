#pragma once

#include <deque>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/scene/SceneManager.h"
#include "game/foundation/KelGlobalSingletonBase.h"
#include "game/level/IVexLevelLoadService.h"
#include "game/level/VexLevelInfoService.h"
#include "game/level/VexLevelScene.h"

/// Finds the level scenes of the build list, loads the level the level record names, advances the record when
/// the next level is asked for, and announces every level scene that loads (OnLoad) or unloads (OnUnLoad) on the
/// bus. Placed in the first scene; it lives for the whole run.
///
/// A level scene is one whose file name contains LevelScenePrefix() followed by a match of
/// LevelSceneLevelIndexRegex() at its end (Level3 and BonusLevel3, not level3, Level or Level3b); its level index
/// is the trailing digit run. The list keeps build-list order and is filled once, at start; its entries keep their
/// addresses for the service's life, which is what the events' LevelScene() points at. Loads are asynchronous:
/// the calls return before the engine switches scenes, and the record is stored before the load starts.
///
/// At start, a stored level index that names none of the level scenes (levels were removed since it was stored)
/// goes back to the first level scene with a warning, instead of leaving the game in the first scene for good.
class VexLevelLoadService : public KelGlobalSingletonBase<VexLevelLoadService>, public IVexLevelLoadService {
    ENGINE_TYPE(VexLevelLoadService, KelGlobalSingletonBase<VexLevelLoadService>)
public:
    /// Made when the component is added; its settings come from the scene file.
    VexLevelLoadService() = default;

    /// The text a level scene's name carries before its number ("Level").
    virtual const std::string& LevelScenePrefix() const { return levelScenePrefix; }
    /// The regular expression of a level scene's number at the end of its name (one or more digits).
    virtual const std::string& LevelSceneLevelIndexRegex() const { return levelSceneLevelIndexRegex; }
    /// Takes the owner of the level record, has it load or make the record, and finds the level scenes.
    virtual void Construct(VexLevelInfoService* levelInfoService);
    /// Starts loading the first level scene with this level index; logs an error and loads nothing when none has.
    void LoadLevel(int levelIndex) override;
    /// Moves the record on by one level (back to the first level after the last), stores it, and loads that level.
    void LoadNextLevel() override;
    /// Starts loading the level the record names; the record is not changed.
    void RestartLevel() override;

protected:
    /// Kept for an editor-only start from another scene; the game neither reads nor changes it.
    static inline int EditorStartedSceneBuildIndex = -1;

    /// The level scenes in build-list order.
    const std::deque<VexLevelScene>& LevelScenes() const { return levelScenes; }
    /// The owner of the level record; null before Construct() or once it is gone.
    VexLevelInfoService* LevelInfoService() const { return levelInfoService.Get(); }
    /// Sets the owner of the level record.
    void SetLevelInfoService(VexLevelInfoService* value) { levelInfoService = value; }

    /// Constructs, subscribes to the scene notifications, and loads the level the record names.
    void Start() override;
    /// Ends the scene subscriptions, then marks the singleton as shutting down.
    void OnTeardown() override;
    /// Subscribes to the engine's scene-loaded and scene-unloaded notifications.
    virtual void RegisterEventHandlers();
    /// Ends both scene subscriptions.
    virtual void UnRegisterEventHandlers();
    /// Publishes OnUnLoad when `scene` is one of the level scenes.
    virtual void HandleOnSceneManagerSceneUnloaded(engine::Scene scene);
    /// Publishes OnLoad when `scene` is one of the level scenes; the load mode is not looked at.
    virtual void HandleOnSceneManagerSceneLoaded(engine::Scene scene, engine::LoadSceneMode sceneLoaded);
    /// A step for derived services before the first level loads; nothing here.
    virtual void BootSceneLoaderConfiguration() {}

private:
    VexLevelScene* FindByBuildIndex(int buildIndex);
    const VexLevelScene* FindByLevelIndex(int levelIndex) const;
    void DiscoverLevelScenes();
    void ReturnToFirstLevelWhenStoredLevelIsGone();

    std::deque<VexLevelScene> levelScenes;
    engine::Ref<VexLevelInfoService> levelInfoService;
    std::string levelScenePrefix = "Level";
    std::string levelSceneLevelIndexRegex = R"(\d+$)";
    engine::Event<void(engine::Scene, engine::LoadSceneMode)>::Id sceneLoadedHandler = 0;
    engine::Event<void(engine::Scene)>::Id sceneUnloadedHandler = 0;
};
