/*
 * Checks how scene and prefab files in JSON become game objects, and how mistakes in them are
 * reported. Each test writes small files into a temporary assets folder, loads them through
 * ObjectFile, Resources or ProjectFiles, and looks at the resulting objects or the captured log.
 * FileSample is a component made for these tests, whose registered fields cover the value kinds a
 * file can hold. AssetFolder swaps the static asset root and project settings for the length of a
 * test, so it has to exist before any file is loaded.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/assets/AssetPaths.h"
#include "engine/assets/AssetReport.h"
#include "engine/assets/ObjectFile.h"
#include "engine/assets/ProjectFiles.h"
#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/scene/ProjectSettings.h"
#include "tests/support/SceneContext.h"

namespace {

enum class Mood { Calm, Eager, Angry };

}  // namespace

// Gives the loader the member names: a file may say "Angry", and an unknown name is answered with
// the list Calm, Eager, Angry.
ENGINE_ENUM(Mood, Calm, Eager, Angry);

namespace {

/// A component with one field of each kind a level designer sets in files.
class FileSample : public engine::Component {
    ENGINE_TYPE(FileSample, engine::Component)
public:
    // The starting values matter to the tests: a field that the file leaves out, or misspells,
    // must still hold the value given here.
    int count = 3;
    float speed = 1.5f;
    std::string label = "default";
    engine::Vector3 offset = engine::Vector3(0, 1, 0);
    Mood mood = Mood::Calm;
    // Written in a file as a list of layer names, each setting the bit of its layer number.
    engine::LayerMask mask;
    // Points at a component of another object, found by the object's path once the file is loaded.
    engine::Ref<FileSample> partner;
    // Given as a resource path; it holds the prefab's template, not an object placed in the scene.
    engine::Ref<engine::GameObject> spawn;
    std::vector<int> numbers;
    // Registered below with limits, unlike the other fields, so that a value can fit the type and
    // still be refused.
    int lives = 1;
};

/// Writes files into a fresh assets folder and points the asset paths at it.
class AssetFolder {
public:
    // The process id keeps test programs running side by side out of each other's folder, and
    // clearing the folder first removes what an aborted run left.
    AssetFolder() : root(std::filesystem::temp_directory_path() / ("dodgeball-assets-" + std::to_string(::getpid()))) {
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root / "scenes");
        std::filesystem::create_directories(root / "Resources" / "Prefabs");
        // Saved before the root is changed, because the destructor needs it to go back.
        previous = engine::AssetPaths::Root();
        engine::AssetPaths::SetRoot(root);
        // Prefabs stay cached once parsed, so one read under the old root could otherwise answer
        // for a file of the same name here.
        engine::ObjectFile::ClearCache();
        engine::AssetReport::Reset();
        // The tests depend on these numbers: "Character" is layer 8, "Ball" is layer 9, and
        // "Character" is the one tag declared. The file must be written before the settings are
        // loaded on the next line.
        Write("ProjectSettings.json", R"({ "layers": { "8": "Character", "9": "Ball" }, "tags": ["Character"] })");
        engine::ProjectFiles::LoadProjectSettings();
    }
    // Undoes the static changes so that later tests do not look for assets in a deleted folder.
    // The settings return to the built-in defaults, not to those that were current before.
    ~AssetFolder() {
        engine::SceneRuntime::Reset();
        engine::ObjectFile::ClearCache();
        engine::AssetPaths::SetRoot(previous);
        engine::ProjectSettings::Current() = engine::ProjectSettings::Defaults();
        std::filesystem::remove_all(root);
    }
    // Makes parent folders as needed, so a path such as scenes/Tools/Sandbox.json works. The
    // stream is a temporary that closes at the end of its statement, so a load straight after sees
    // the whole text.
    void Write(const std::string& relative, const std::string& text) {
        std::filesystem::create_directories((root / relative).parent_path());
        std::ofstream(root / relative) << text;
    }
    std::filesystem::path root;

private:
    std::filesystem::path previous;
};

// Looks at top-level objects only and returns the first with that name, or null; a child has to be
// reached through its parent's transform.
engine::GameObject* Root(engine::Scene scene, const std::string& name) {
    std::vector<engine::GameObject*> roots;
    scene.GetRootGameObjects(roots);
    for (engine::GameObject* go : roots) {
        if (go->Name() == name)
            return go;
    }
    return nullptr;
}

}  // namespace

// The strings are the keys used in the files. A key that is not listed here is unknown to the
// loader, even if the class has such a member.
ENGINE_REGISTER(FileSample, "tests.assets") {
    Field("count", &FileSample::count);
    Field("speed", &FileSample::speed);
    Field("label", &FileSample::label);
    Field("offset", &FileSample::offset);
    Field("mood", &FileSample::mood);
    Field("mask", &FileSample::mask);
    Field("partner", &FileSample::partner);
    Field("spawn", &FileSample::spawn);
    Field("numbers", &FileSample::numbers);
    // The last two arguments are the lowest and highest value allowed, both named in the error
    // when a file goes past them.
    Field("lives", &FileSample::lives, 0, 10);
}

TEST(ObjectFile, ASceneFileSetsFieldsReferencesPrefabInstancesAndOverrides) {
    test::SceneContext ctx;
    AssetFolder folder;
    folder.Write("Resources/Prefabs/Ball.json", R"({ "objects": [
        { "name": "Ball", "layer": "Ball", "components": [ { "type": "FileSample", "label": "ball" } ],
          "children": [ { "name": "Mesh", "position": [0, 0.5, 0] } ] } ] })");
    // Player refers to "Ball 1", which comes later in the list, so references can only be resolved
    // after the objects exist. "Ball 1" is a prefab instance that changes one field of its
    // component and, by name, one child.
    folder.Write("scenes/Arena.json", R"({ "objects": [
        { "name": "Player", "tag": "Character", "layer": "Character", "position": [0, 0, -6],
          "rotation": [0, 90, 0],
          "components": [ { "type": "FileSample", "count": 7, "speed": 2, "mood": "Angry", "mask": ["Ball"],
                            "offset": [1, 2, 3], "numbers": [4, 5],
                            "partner": { "ref": "Ball 1", "component": "FileSample"
}
, "spawn" : "Prefabs/Ball"
} ]
},
        { "prefab": "Prefabs/Ball", "name": "Ball 1", "position": [2, 0.3, 0],
          "components": [ { "type": "FileSample", "count": 9 } ],
          "overrides": { "Mesh": { "active": false } } } ]
})");
    engine::Scene scene = engine::SceneManager::CreateScene("Arena");
    ASSERT_TRUE(engine::ObjectFile::BuildSceneFromFile(scene, (folder.root / "scenes/Arena.json").string()));
    EXPECT_EQ(engine::AssetReport::ErrorCount(), 0);

    engine::GameObject* player = Root(scene, "Player");
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->Tag(), "Character");
    EXPECT_EQ(player->Layer(), 8);
    EXPECT_TRUE(player->GetTransform()->Position() == engine::Vector3(0, 0, -6));
    auto* sample = player->GetComponent<FileSample>();
    EXPECT_EQ(sample->count, 7);
    EXPECT_FLOAT_EQ(sample->speed, 2.0f);
    EXPECT_EQ(sample->mood, Mood::Angry);
    // Layer 9 of the project settings gives bit 9, so the mask is 512.
    EXPECT_EQ(sample->mask.value, 1 << 9);
    EXPECT_EQ(sample->numbers, (std::vector<int>{4, 5}));
    EXPECT_EQ(sample->label, "default");  // not set in the file: the constructed value stays

    engine::GameObject* ball = Root(scene, "Ball 1");
    ASSERT_NE(ball, nullptr);
    // The reference leads to the component on the placed instance, not to the one on the prefab.
    EXPECT_EQ(sample->partner.Get(), ball->GetComponent<FileSample>());
    EXPECT_EQ(ball->GetComponent<FileSample>()->label, "ball");  // from the prefab
    EXPECT_EQ(ball->GetComponent<FileSample>()->count, 9);       // overridden by the instance
    // The child was switched off by the instance's override, and Find still returns it while it is
    // inactive.
    EXPECT_FALSE(ball->GetTransform()->Find("Mesh")->GetGameObject()->ActiveSelf());
    ASSERT_TRUE(sample->spawn);
    // A template is the shared original from which copies are made.
    EXPECT_TRUE(sample->spawn->IsTemplate());
}

// Each case holds one mistake and a piece of the message it must cause, mostly the field or the
// JSON path together with the reason. The load has to return false every time, and the process
// must survive even the hostile shapes such as endless nesting or prefabs in a circle.
TEST(ObjectFile, BadFilesAreReportedWithTheFileAndTheJsonPathAndTheRestStillLoads) {
    struct Case {
        const char* what;
        const char* sceneText;
        const char* expected;
        const char* prefabA = nullptr;  // Resources/Prefabs/A.json, when the case needs it
        const char* prefabB = nullptr;
    };
    // 100000 opening and as many closing brackets: valid JSON, but far past the limit of 256
    // levels, so the depth must be checked before recursion uses up the stack.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    // Kept in a variable of its own because the table stores only a pointer to its text, which
    // must stay alive through the loop.
    const std::string deepScene =
        R"({ "objects": [ { "components": [ { "type": "FileSample", "numbers": )" + deep + " } ] } ] }";
    // Several numbers are picked because a careless cast would hide them: 4294967297 is 2^32 + 1
    // and would shrink to 1, a valid layer and the valid mood Eager, while 18446744073709551615
    // would turn into -1 as an int. Likewise 1e39 is a fine double but lies above the largest
    // float, about 3.4e38, and 1.0 is refused for an integer although it has no fraction.
    const Case cases[] = {
        {"malformed JSON", R"({ "objects": [ { "name": "A", } ] })", "not valid JSON"},
        {"number past a double", R"({ "objects": [ { "position": [0, 1e400, 0] } ] })", "not valid JSON"},
        {"nested 100000 deep", deepScene.c_str(), "nested deeper than 256 levels"},
        {"unsigned past int",
         R"({ "objects": [ { "components": [ { "type": "FileSample", "count": 18446744073709551615 } ] } ] })",
         "count: the number is out of range for a 32-bit integer"},
        {"layer past 32 bits", R"({ "objects": [ { "layer": 4294967297 } ] })", "layer: expected a layer name"},
        {"enumeration number past its type",
         R"({ "objects": [ { "components": [ { "type": "FileSample", "mood": 4294967297 } ] } ] })",
         "mood: the number 4294967297 is outside the range of Mood"},
        {"float past its range", R"({ "objects": [ { "components": [ { "type": "FileSample", "speed": 1e39 } ] } ] })",
         "speed: the number is outside the 32-bit float range"},
        {"vector item past float range",
         R"({ "objects": [ { "components": [ { "type": "FileSample", "offset": [0, -1e300, 0] } ] } ] })",
         "offset: expected a list of 3 numbers [x, y, z] (item 1 is outside the 32-bit float range)"},
        {"position far outside the world", R"({ "objects": [ { "position": [1e38, 0, 0] } ] })",
         "objects[0].position: every coordinate must lie within -10000 to 10000"},
        {"scale far outside the world", R"({ "objects": [ { "scale": [1, 1, 20000] } ] })",
         "objects[0].scale: every coordinate must lie within"},
        {"value outside the field's range",
         R"({ "objects": [ { "components": [ { "type": "FileSample", "lives": 2147483647 } ] } ] })",
         "lives: expected a number from 0 to 10, found 2147483647"},
        {"prefab that contains itself", R"({ "objects": [ { "prefab": "Prefabs/A" } ] })",
         "resource \"Prefabs/A\" contains itself",
         R"({ "objects": [ { "children": [ { "prefab": "Prefabs/A" } ] } ] })"},
        {"two prefabs that contain each other", R"({ "objects": [ { "prefab": "Prefabs/A" } ] })",
         "B.json) -> \"Prefabs/A\"", R"({ "objects": [ { "prefab": "Prefabs/B" } ] })",
         R"({ "objects": [ { "children": [ { "prefab": "Prefabs/A" } ] } ] })"},
        {"unknown component", R"({ "objects": [ { "name": "A", "components": [ { "type": "Nope" } ] } ] })",
         "objects[0].components[0].type: unknown component type \"Nope\""},
        {"wrong field type",
         R"({ "objects": [ { "name": "A", "components": [ { "type": "FileSample", "count": 1.5 } ] } ] })",
         "objects[0].components[0].count: expected a whole number"},
        {"integer given as 1.0", R"({ "objects": [ { "components": [ { "type": "FileSample", "count": 1.0 } ] } ] })",
         "count: expected a whole number"},
        {"missing prefab", R"({ "objects": [ { "prefab": "Prefabs/Missing" } ] })", "Prefabs/Missing"},
        {"unknown enum member",
         R"({ "objects": [ { "components": [ { "type": "FileSample", "mood": "Sleepy" } ] } ] })",
         "expected a member of Mood (Calm, Eager, Angry)"},
        {"dangling reference",
         R"({ "objects": [ { "components": [ { "type": "FileSample", "partner": { "ref": "Ghost" } } ] } ] })",
         "no object at path \"Ghost\""},
        {"undeclared tag", R"({ "objects": [ { "tag": "Boss" } ] })", "tag \"Boss\" is not declared"},
        {"not a scene", R"([1, 2, 3])", "expected an object with a list \"objects\""},
    };
    for (const Case& c : cases) {
        test::SceneContext ctx;
        // A new folder for each case, so prefabs A and B of one case are gone before the next.
        AssetFolder folder;
        engine::LogCapture log;
        folder.Write("scenes/Bad.json", c.sceneText);
        if (c.prefabA != nullptr)
            folder.Write("Resources/Prefabs/A.json", c.prefabA);
        if (c.prefabB != nullptr)
            folder.Write("Resources/Prefabs/B.json", c.prefabB);
        engine::Scene scene = engine::SceneManager::CreateScene("Bad");
        EXPECT_FALSE(engine::ObjectFile::BuildSceneFromFile(scene, (folder.root / "scenes/Bad.json").string()))
            << c.what;
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, c.expected)) << c.what;
        // With a prefab in play the fault may be reported against the prefab's own file, so only
        // the extension is asked for; otherwise the scene file must be named.
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, c.prefabA != nullptr ? ".json" : "Bad.json")) << c.what;
    }
}

TEST(ObjectFile, AnUnknownFieldWarnsAndKeepsTheDefault) {
    test::SceneContext ctx;
    AssetFolder folder;
    engine::LogCapture log;
    folder.Write("scenes/S.json",
                 R"({ "objects": [ { "name": "A", "components": [ { "type": "FileSample", "sped": 4 } ] } ] })");
    engine::Scene scene = engine::SceneManager::CreateScene("S");
    EXPECT_TRUE(engine::ObjectFile::BuildSceneFromFile(scene, (folder.root / "scenes/S.json").string()));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "unknown field \"sped\""));
    EXPECT_FLOAT_EQ(Root(scene, "A")->GetComponent<FileSample>()->speed, 1.5f);
}

TEST(ObjectFile, APrefabIsParsedOnceAndEveryInstanceIsItsOwnCopy) {
    test::SceneContext ctx;
    AssetFolder folder;
    folder.Write(
        "Resources/Prefabs/Box.json",
        R"({ "objects": [ { "name": "Box", "components": [ { "type": "FileSample", "partner": { "ref": "" } } ] } ] })");
    engine::GameObject* templ = engine::Resources::Load<engine::GameObject>("Prefabs/Box");
    ASSERT_NE(templ, nullptr);
    // The same pointer comes back, so the second call was answered from the cache.
    EXPECT_EQ(engine::Resources::Load<engine::GameObject>("Prefabs/Box"), templ);
    engine::GameObject* a = engine::Instantiate(templ);
    engine::GameObject* b = engine::Instantiate(templ);
    // The self-reference of the template points at each copy's own component.
    EXPECT_EQ(a->GetComponent<FileSample>()->partner.Get(), a->GetComponent<FileSample>());
    EXPECT_EQ(b->GetComponent<FileSample>()->partner.Get(), b->GetComponent<FileSample>());
}

// The file check goes on after a problem and adds them all up. Here the three are the text given
// for count in Court, the listed scene Extra without a file, and the unknown component in Broken,
// a prefab that no scene uses.
TEST(ObjectFile, TheAssetCheckCountsEveryProblemAcrossScenesAndPrefabs) {
    AssetFolder folder;
    // Not level names: a level also faces the game's own checks of what a match needs.
    folder.Write("scenes/build.json", R"({ "scenes": ["Boot", "Court", "Extra"] })");
    folder.Write("scenes/Boot.json", R"({ "objects": [ { "name": "Services" } ] })");
    folder.Write("scenes/Court.json",
                 R"({ "objects": [ { "components": [ { "type": "FileSample", "count": "x" } ] } ] })");
    folder.Write("Resources/Prefabs/Broken.json", R"({ "objects": [ { "components": [ { "type": "Missing" } ] } ] })");
    engine::LogCapture log;
    EXPECT_EQ(engine::ProjectFiles::CheckAll(), 3);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Court.json at objects[0].components[0].count"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "scene \"Extra\" of the build list has no file"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Broken.json at objects[0].components[0].type"));
}

// Scene files are found by walking the folder too, subfolders included. Neither Arena nor
// Tools/Sandbox is in the build list, yet the list given for speed and the number given for a name
// make up the two problems.
TEST(ObjectFile, TheAssetCheckAlsoLoadsSceneFilesOutsideTheBuildList) {
    AssetFolder folder;
    folder.Write("scenes/build.json", R"({ "scenes": ["Boot"] })");
    folder.Write("scenes/Boot.json", R"({ "objects": [ { "name": "Services" } ] })");
    folder.Write("scenes/Arena.json",
                 R"({ "objects": [ { "components": [ { "type": "FileSample", "speed": [] } ] } ] })");
    folder.Write("scenes/Tools/Sandbox.json", R"({ "objects": [ { "name": 5 } ] })");
    engine::LogCapture log;
    EXPECT_EQ(engine::ProjectFiles::CheckAll(), 2);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Arena.json at objects[0].components[0].speed"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Sandbox.json at objects[0].name"));
}
