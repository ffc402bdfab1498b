/*
 * Inspects a built scene and reports content that would keep a match from working. CheckScene
 * first looks for courts without room in whatever scene it is given, then stops unless the file
 * name is that of a level. For a level it gathers active players and enemies, checks their bodies,
 * and asks for one of each manager. No finding ends the run, so one pass lists everything a level
 * lacks.
 */
#include "game/match/LevelContentChecks.h"

#include <filesystem>
#include <vector>

#include "engine/assets/AssetReport.h"
#include "engine/assets/SceneChecks.h"
#include "engine/scene/GameObject.h"
#include "game/kit/loaders/KelSceneLoaderChecks.h"
#include "game/match/Enemy.h"
#include "game/match/GameController.h"
#include "game/match/HealthManager.h"
#include "game/match/IController.h"
#include "game/match/LostBallReturn.h"
#include "game/match/Player.h"
#include "game/match/ScoreManager.h"

namespace {

// Its initialiser does the registering, before the program's main work begins; the value itself is
// not read, hence the attribute.
[[maybe_unused]] const bool kRegistered = engine::SceneChecks::Add(&LevelContentChecks::CheckScene);

// The active components of type T in the scene, as the match finds them when it starts.
template <class T>
std::vector<T*> ActiveInScene(engine::Scene scene) {
    std::vector<engine::GameObject*> roots;
    scene.GetRootGameObjects(roots);
    std::vector<T*> found;
    for (engine::GameObject* root : roots)
        root->GetComponentsInChildren(found, false);
    return found;
}

// Despite the name, more than one is accepted: the error is raised just for an empty result.
template <class T>
void RequireOne(engine::Scene scene, const std::string& file, const char* name) {
    if (ActiveInScene<T>(scene).empty())
        engine::AssetReport::Error(file, "", std::string("a level needs an active ") + name + "; there is none");
}

// Asks for the interface, so either kind of body satisfies it. An empty list reports nothing here;
// the caller has already reported it.
template <class T>
void RequireBodies(const std::vector<T*>& characters, const std::string& file) {
    for (T* character : characters) {
        if (character->GetGameObject()->template GetComponent<IController>() == nullptr)
            engine::AssetReport::Error(file, "object " + character->GetGameObject()->Name(),
                                       "a character needs a body (BodyController or NavmeshAgentController)");
    }
}

}  // namespace

void LevelContentChecks::CheckScene(engine::Scene scene, const std::string& file) {
    std::vector<engine::GameObject*> roots;
    scene.GetRootGameObjects(roots);
    for (engine::GameObject* root : roots) {
        std::vector<LostBallReturn*> returns;
        // Passing true takes in inactive objects too, unlike ActiveInScene, so a switched-off
        // court with a bad size is still reported.
        root->GetComponentsInChildren(returns, true);
        for (const LostBallReturn* keeper : returns) {
            if (!keeper->HasRoom())
                engine::AssetReport::Error(file, "object " + keeper->GetGameObject()->Name(),
                                           "a LostBallReturn needs a size above 0 on every axis");
        }
    }
    // The stem drops folder and extension: "levels/Arena.scene" is tested as "Arena".
    if (!KelSceneLoaderChecks::IsLevelSceneName(std::filesystem::path(file).stem().string()))
        return;
    const std::vector<Player*> players = ActiveInScene<Player>(scene);
    if (players.empty())
        engine::AssetReport::Error(file, "", "a level needs an active Player; there is none");
    const std::vector<Enemy*> enemies = ActiveInScene<Enemy>(scene);
    if (enemies.empty())
        engine::AssetReport::Error(file, "", "a level needs at least one active Enemy; there is none");
    RequireBodies(players, file);
    RequireBodies(enemies, file);
    RequireOne<GameController>(scene, file, "GameController");
    RequireOne<HealthManager>(scene, file, "HealthManager");
    RequireOne<ScoreManager>(scene, file, "ScoreManager");
}
