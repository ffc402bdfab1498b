/*
 * Takes the shipped first level, removes or adds objects, writes the result to a temporary file,
 * builds it and counts the errors LevelContentChecks reports. A table pairs each change with the
 * one message it must cause, and a last call shows that the file name decides whether the rules
 * for levels apply. The helper resets the shared scene runtime, object cache and report on each
 * call, so the cases do not affect one another.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/AssetPaths.h"
#include "engine/assets/AssetReport.h"
#include "engine/assets/ObjectFile.h"
#include "engine/assets/ProjectFiles.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneRuntime.h"
#include "game/match/LevelContentChecks.h"

namespace {

// The shipped first level with the named root objects (or components of one, "Object/Type") taken out and the
// object `added` put in, built
// into a scene that never comes to life, as the asset check builds it; returns the errors the check reports.
int ErrorsOfLevelWithout(const std::vector<std::string>& removed, const std::string& fileName, engine::LogCapture& log,
                         const char* added = nullptr) {
    nlohmann::ordered_json level;
    std::ifstream(engine::AssetPaths::SceneFile("Level0")) >> level;
    auto& objects = level["objects"];
    for (const std::string& what : removed) {
        // "ScoreManager/ScoreManager" splits into an object name and a component type. Without a
        // slash, find gives npos and substr returns the whole text as the object name.
        const std::size_t slash = what.find('/');
        const std::string name = what.substr(0, slash);
        for (auto it = objects.begin(); it != objects.end(); ++it) {
            if ((*it)["name"] != name)
                continue;
            if (slash == std::string::npos) {
                // Erasing invalidates the iterator, so the loop must end here; one object is
                // removed per entry, the first with that name.
                objects.erase(it);
                break;
            }
            auto& components = (*it)["components"];
            for (auto c = components.begin(); c != components.end(); ++c) {
                if ((*c)["type"] == what.substr(slash + 1)) {
                    components.erase(c);
                    break;
                }
            }
            break;
        }
    }
    if (added != nullptr)
        objects.push_back(nlohmann::ordered_json::parse(added));
    // The process id keeps test runs going on at the same time out of each other's folder.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("dodgeball-level-check-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string file = (dir / fileName).string();
    // The unnamed stream closes at the end of this statement, so the file is complete before it is
    // read back.
    std::ofstream(file) << level.dump(2);
    engine::ProjectFiles::LoadProjectSettings();
    engine::ObjectFile::ClearCache();  // the same path holds a different level each time
    engine::SceneRuntime::Reset();
    engine::AssetReport::Reset();
    engine::Scene target = engine::SceneManager::CreateScene("check");
    engine::SceneRuntime::Get().MarkBuilding(target, true);
    EXPECT_TRUE(engine::ObjectFile::BuildSceneFromFile(target, file));
    // Taken after the build, so errors from building do not count towards the result.
    const int before = engine::AssetReport::ErrorCount();
    LevelContentChecks::CheckScene(target, file);
    const int errors = engine::AssetReport::ErrorCount() - before;
    // The scene built from the file goes before its folder does.
    engine::SceneRuntime::Reset();
    std::filesystem::remove_all(dir);
    EXPECT_TRUE(errors == 0 || log.Contains(engine::LogLevel::Error, fileName)) << "errors name the file";
    return errors;
}

}  // namespace

TEST(LevelContentChecks, ALevelWithoutWhatTheMatchRunsOnIsReportedAndAShippedLevelPasses) {
    struct Case {
        const char* what;
        std::vector<std::string> removed;
        const char* problem;  // null: no error
        const char* added = nullptr;
    };
    // The case without a body swaps the opponent for a bare Enemy rather than just removing it.
    // The level then still has an active Enemy, and the missing body is the single thing left to
    // report.
    const Case cases[] = {
        {"the shipped level", {}, nullptr},
        {"no player", {"Player"}, "a level needs an active Player"},
        {"no opponent", {"Opponent (1)"}, "a level needs at least one active Enemy"},
        {"an opponent without a body",
         {"Opponent (1)"},
         "a character needs a body",
         R"({"name": "Bodiless", "components": [{"type": "Enemy"}]})"},
        {"no game controller", {"GameController"}, "a level needs an active GameController"},
        {"no health manager", {"HealthManager"}, "a level needs an active HealthManager"},
        {"no score manager", {"ScoreManager/ScoreManager"}, "a level needs an active ScoreManager"},
        {"a court without room to bring balls back to",
         {},
         "a LostBallReturn needs a size above 0 on every axis",
         R"({"name": "FlatCourt", "components": [{"type": "LostBallReturn", "size": [12, 0, 20]}]})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh capture per case, so a message from an earlier case cannot satisfy this one.
        engine::LogCapture log;
        const int errors = ErrorsOfLevelWithout(c.removed, "Level0.json", log, c.added);
        if (c.problem == nullptr) {
            EXPECT_EQ(errors, 0);
        } else {
            // Exactly one, so a missing object must not set off further errors about things that
            // depend on it.
            EXPECT_EQ(errors, 1);
            EXPECT_TRUE(log.Contains(engine::LogLevel::Error, c.problem));
        }
    }
    // A scene that is not a level needs none of it.
    engine::LogCapture log;
    // The content lacks three things a level needs, yet under another file name it gives no error.
    EXPECT_EQ(ErrorsOfLevelWithout({"Player", "Opponent (1)", "GameController"}, "Credits.json", log), 0);
}
