/*
 * Builds the list of level scenes from the build list and uses it in two directions: by level
 * index to load the scene the record names, and by build index to turn engine scene notifications
 * into OnLoad and OnUnLoad messages. Start() fixes the order: record and list first, then
 * subscriptions, then the check of the stored index, then the first load. Later loads go through
 * LoadLevel(), with LoadNextLevel() changing and saving the record before it hands over to
 * RestartLevel().
 */
#include "game/level/VexLevelLoadService.h"

#include <charconv>
#include <filesystem>
#include <limits>
#include <regex>
#include <system_error>

#include "engine/core/Log.h"
#include "game/foundation/KelMessageBus.h"
#include "game/foundation/VexLevelEvents.h"

ENGINE_REGISTER(VexLevelLoadService, "game.level") {}

namespace {

// The record only ever counts up; a stored value at the top of the range stays there instead of overflowing.
int OneMore(int value) {
    return value == std::numeric_limits<int>::max() ? value : value + 1;
}

}  // namespace

void VexLevelLoadService::Start() {
    Construct(VexLevelInfoService::Instance());
    // Subscribed before the first load is requested, so that the notification for that level is
    // not missed, and after Construct(), because the handlers search the list it fills.
    RegisterEventHandlers();
    BootSceneLoaderConfiguration();
    // Has to come before RestartLevel(), which would otherwise look up an index that no scene has
    // and load nothing.
    ReturnToFirstLevelWhenStoredLevelIsGone();
    RestartLevel();
}

void VexLevelLoadService::OnTeardown() {
    // The handlers capture this and sit on engine-wide events, so they are removed before the base
    // class tears down.
    UnRegisterEventHandlers();
    KelGlobalSingletonBase::OnTeardown();
}

void VexLevelLoadService::Construct(VexLevelInfoService* service) {
    SetLevelInfoService(service);
    if (service != nullptr) {
        service->Construct();
    } else {
        engine::Log::Error("The level loading service has no level record service; levels cannot be loaded.", this);
    }
    DiscoverLevelScenes();
}

void VexLevelLoadService::DiscoverLevelScenes() {
    std::regex levelName;
    std::regex levelNumber;
    // Both patterns can be changed by a derived class and std::regex throws on a malformed one;
    // catching it here leaves the list empty, and LoadLevel() then reports that nothing was found.
    try {
        levelName = std::regex(LevelScenePrefix() + LevelSceneLevelIndexRegex());
        levelNumber = std::regex(LevelSceneLevelIndexRegex());
    } catch (const std::regex_error& e) {
        engine::Log::Error("The level scene name pattern '" + LevelScenePrefix() + LevelSceneLevelIndexRegex() +
                               "' is not a valid regular expression (" + e.what() + "); no level scenes were found.",
                           this);
        return;
    }
    const int sceneCount = engine::SceneManager::SceneCountInBuildSettings();
    for (int buildIndex = 0; buildIndex < sceneCount; ++buildIndex) {
        const std::string path = engine::SceneManager::GetScenePathByBuildIndex(buildIndex);
        // The whole file name is the scene's name: a dot inside it ("Level0.5", "Bonus.Level1") is no extension.
        std::string name = std::filesystem::path(path).filename().string();
        if (std::filesystem::path(name).extension() == ".json")
            name = std::filesystem::path(name).stem().string();
        // A search, not a full match, so text before the prefix is allowed: "BonusLevel3" passes,
        // while "Level0.5" fails because the digits after "Level" do not reach the end of the
        // name.
        if (!std::regex_search(name, levelName))
            continue;
        std::smatch number;
        // The second search uses the number pattern alone to cut the digits out: "Level12" gives
        // "12", and "Level007" gives "007", which is read as 7.
        std::regex_search(name, number, levelNumber);
        const std::string digits = number.empty() ? std::string() : number.str(0);
        int levelIndex = 0;
        // from_chars reports a number too large for int as an error instead of throwing, and the
        // end pointer shows whether the whole text was used, which matters when a changed pattern
        // matches more than digits.
        const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), levelIndex);
        // The shown and published level number is the index + 1: the largest int has no next number.
        if (digits.empty() || error != std::errc() || end != digits.data() + digits.size() ||
            levelIndex == std::numeric_limits<int>::max()) {
            // One badly named scene must not cost the player every other level.
            engine::Log::Error("The level scene '" + name + "' at build index " + std::to_string(buildIndex) +
                                   " ends in '" + digits +
                                   "', which is not a level number below 2147483647; it is left out of the "
                                   "levels.",
                               this);
            continue;
        }
        // Adding at the back of a deque leaves existing entries where they are, so pointers to
        // them stay valid while the list grows; a vector could move them.
        VexLevelScene& scene = levelScenes.emplace_back();
        scene.SetBuildIndex(buildIndex);
        scene.SetLevelIndex(levelIndex);
        scene.SetName(name);
        scene.SetPath(path);
    }
}

void VexLevelLoadService::ReturnToFirstLevelWhenStoredLevelIsGone() {
    VexLevelInfoService* service = LevelInfoService();
    // With no level scenes there is no index to return to, so the stored record is left untouched.
    if (service == nullptr || service->LevelInfo() == nullptr || levelScenes.empty())
        return;
    VexLevelInfoEntity& record = *service->LevelInfo();
    if (FindByLevelIndex(record.CurrentLevelIndex()) != nullptr)
        return;
    const int first = levelScenes.front().LevelIndex();
    engine::Log::Warning("The stored level index '" + std::to_string(record.CurrentLevelIndex()) +
                             "' names no level scene; starting again at level index '" + std::to_string(first) + "'.",
                         this);
    // Only the index to load changes; FakeLevelIndex stays, so the number shown to the player does
    // not drop. With a stored 7 and scenes Level0 to Level2 in that order, the record goes to 0.
    record.SetCurrentLevelIndex(first);
    service->Save();
}

void VexLevelLoadService::LoadLevel(int levelIndex) {
    if (const VexLevelScene* scene = FindByLevelIndex(levelIndex)) {
        // The returned operation is not kept; completion is noticed through the scene-loaded
        // notification instead.
        scene->LoadAsync();
        return;
    }
    const std::string index = std::to_string(levelIndex);
    if (levelScenes.empty()) {
        engine::Log::Error("Couldn't load level at index '" + index + "' because of not found in build settings", this);
    } else {
        engine::Log::Error("Couldn't load level at index '" + index + "' because of not found in level scenes indexes",
                           this);
    }
}

void VexLevelLoadService::LoadNextLevel() {
    VexLevelInfoService* service = LevelInfoService();
    if (service == nullptr || service->LevelInfo() == nullptr) {
        engine::Log::Error("The next level cannot be loaded: the level record was never loaded.", this);
        return;
    }
    VexLevelInfoEntity& record = *service->LevelInfo();
    record.SetCurrentLevelIndex(OneMore(record.CurrentLevelIndex()));
    // This count goes up on each request and is not reset with the level index: going from 4 to 5
    // makes the label read "Level 6".
    record.SetFakeLevelIndex(OneMore(record.FakeLevelIndex()));
    if (record.CurrentLevelIndex() == static_cast<int>(levelScenes.size()))
        record.SetCurrentLevelIndex(levelScenes.empty() ? 0 : levelScenes.front().LevelIndex());
    // Saved before the load is requested, because the level label reads its number from the
    // preference store and not from this object.
    service->Save();
    RestartLevel();
}

void VexLevelLoadService::RestartLevel() {
    VexLevelInfoService* service = LevelInfoService();
    if (service == nullptr || service->LevelInfo() == nullptr) {
        engine::Log::Error("The level cannot be loaded: the level record was never loaded.", this);
        return;
    }
    LoadLevel(service->LevelInfo()->CurrentLevelIndex());
}

void VexLevelLoadService::RegisterEventHandlers() {
    // Dropping earlier subscriptions first keeps a repeated call from publishing each scene event
    // twice.
    UnRegisterEventHandlers();
    sceneLoadedHandler = engine::SceneManager::SceneLoaded().Add(
        [this](engine::Scene scene, engine::LoadSceneMode mode) { HandleOnSceneManagerSceneLoaded(scene, mode); });
    sceneUnloadedHandler = engine::SceneManager::SceneUnloaded().Add(
        [this](engine::Scene scene) { HandleOnSceneManagerSceneUnloaded(scene); });
}

void VexLevelLoadService::UnRegisterEventHandlers() {
    // An id of 0 stands for not subscribed; resetting both ids below makes a second call do
    // nothing.
    if (sceneLoadedHandler != 0)
        engine::SceneManager::SceneLoaded().Remove(sceneLoadedHandler);
    if (sceneUnloadedHandler != 0)
        engine::SceneManager::SceneUnloaded().Remove(sceneUnloadedHandler);
    sceneLoadedHandler = 0;
    sceneUnloadedHandler = 0;
}

void VexLevelLoadService::HandleOnSceneManagerSceneUnloaded(engine::Scene scene) {
    // Scenes outside the list, such as a first scene that is not a level, give null here and are
    // not announced.
    if (VexLevelScene* levelScene = FindByBuildIndex(scene.BuildIndex())) {
        VexLevelEvents::OnUnLoad ev;
        ev.SetLevelScene(levelScene);
        KelMessageBus::Publish(ev);
    }
}

void VexLevelLoadService::HandleOnSceneManagerSceneLoaded(engine::Scene scene, engine::LoadSceneMode /*sceneLoaded*/) {
    if (VexLevelScene* levelScene = FindByBuildIndex(scene.BuildIndex())) {
        VexLevelEvents::OnLoad ev;
        // The message carries a pointer to the service's own list entry, not a copy, so receivers
        // must not delete it.
        ev.SetLevelScene(levelScene);
        KelMessageBus::Publish(ev);
    }
}

VexLevelScene* VexLevelLoadService::FindByBuildIndex(int buildIndex) {
    for (VexLevelScene& scene : levelScenes) {
        if (scene.BuildIndex() == buildIndex)
            return &scene;
    }
    return nullptr;
}

const VexLevelScene* VexLevelLoadService::FindByLevelIndex(int levelIndex) const {
    // The first match in build-list order wins: if Level1 comes before BonusLevel1, index 1 loads
    // Level1.
    for (const VexLevelScene& scene : levelScenes) {
        if (scene.LevelIndex() == levelIndex)
            return &scene;
    }
    return nullptr;
}
