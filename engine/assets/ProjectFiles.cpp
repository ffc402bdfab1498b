/*
 * Loads the project settings and the scene build list, and checks the asset tree. The two loaders
 * parse through ObjectFile, report bad entries to AssetReport with their key and carry on with the
 * good ones. Settings are gathered in a local copy that starts from the defaults, and are
 * published together at the end. CheckAll runs both loaders first, since scenes are read against
 * the declared tags and layers, then builds the scenes and loads the resources just to have their
 * problems counted; its result is the number of errors.
 */
#include "engine/assets/ProjectFiles.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <system_error>
#include <vector>

#include "engine/assets/AssetPaths.h"
#include "engine/assets/AssetReport.h"
#include "engine/assets/ObjectFile.h"
#include "engine/assets/Resources.h"
#include "engine/assets/SceneChecks.h"
#include "engine/core/Log.h"
#include "engine/platform/JsonNumber.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ProjectSettings.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneRuntime.h"
#include "engine/scene/Time.h"

namespace engine {

using Json = nlohmann::ordered_json;

namespace {

// Past these bounds the game cannot run: a step of a nanosecond never catches up with the clock, an agent as
// wide as the world overflows the navigation bake.
bool ReadNumber(const Json& doc, const char* key, float& out, const std::string& file, float min, float max) {
    // A missing key is no error: `out` keeps the default the caller put there, as it does when the
    // value is refused. For fixedTimestep, 0.02 is taken, while 2 is reported.
    if (!doc.contains(key))
        return false;
    const Json& value = doc[key];
    if (!value.is_number() || !(value.get<double>() >= min && value.get<double>() <= max)) {
        AssetReport::Error(file, key,
                           "expected a number from " + JsonNumber::Format(min) + " to " + JsonNumber::Format(max) +
                               ", found " + value.dump());
        return false;
    }
    out = value.get<float>();
    return true;
}

}  // namespace

bool ProjectFiles::LoadProjectSettings() {
    const std::string file = (AssetPaths::Root() / "ProjectSettings.json").string();
    ProjectSettings settings = ProjectSettings::Defaults();
    std::shared_ptr<const Json> parsed = ObjectFile::Parse(file);
    if (parsed == nullptr || !parsed->is_object()) {
        if (parsed != nullptr)
            AssetReport::Error(file, "", "expected an object of settings");
        ProjectSettings::Current() = settings;
        return false;
    }
    const Json& doc = *parsed;
    if (doc.contains("layers")) {
        const Json& layers = doc["layers"];
        if (!layers.is_object()) {
            AssetReport::Error(file, "layers",
                               "expected an object of layer number to name, e.g. {\"8\": \"Character\"}");
        } else {
            for (auto it = layers.begin(); it != layers.end(); ++it) {
                int number = -1;
                try {
                    // stoi throws on a key such as "Character"; the number then stays -1 and the
                    // range test below reports it.
                    number = std::stoi(it.key());
                } catch (...) {
                }
                // Layers 0 to 7 are not open to the file, so they keep what Defaults() gave them.
                if (number < 8 || number > 31 || !it.value().is_string()) {
                    AssetReport::Error(file, "layers." + it.key(),
                                       "user layers are numbered 8 to 31 and named by a text string");
                    continue;
                }
                settings.layers[static_cast<std::size_t>(number)] = it.value().get<std::string>();
            }
        }
    }
    if (doc.contains("tags")) {
        if (!doc["tags"].is_array()) {
            AssetReport::Error(file, "tags", "expected a list of tag names");
        } else {
            for (const Json& t : doc["tags"]) {
                if (!t.is_string()) {
                    AssetReport::Error(file, "tags", "every tag is a text string");
                } else if (!settings.HasTag(t.get<std::string>())) {
                    // HasTag looks at the defaults and the tags read so far, so a repeated name is
                    // stored once.
                    settings.tags.push_back(t.get<std::string>());
                }
            }
        }
    }
    if (doc.contains("gravity")) {
        const Json& g = doc["gravity"];
        // May be called only once `g` is known to be an array of three; the order of the tests
        // below sees to that.
        const auto component = [&](std::size_t i) {
            return g[i].is_number() && std::fabs(g[i].get<double>()) <= 1000.0;
        };
        if (g.is_array() && g.size() == 3 && component(0) && component(1) && component(2)) {
            // Taken whole or not at all: one bad component leaves the default gravity in place.
            settings.gravity = Vector3(g[0].get<float>(), g[1].get<float>(), g[2].get<float>());
        } else {
            AssetReport::Error(file, "gravity", "expected [x, y, z], each from -1000 to 1000");
        }
    }
    ReadNumber(doc, "fixedTimestep", settings.fixedDeltaTime, file, 0.001f, 0.1f);
    ReadNumber(doc, "maximumDeltaTime", settings.maximumDeltaTime, file, 0.001f, 1.0f);
    ReadNumber(doc, "agentRadius", settings.agentRadius, file, 0.05f, 5.0f);
    ReadNumber(doc, "agentHeight", settings.agentHeight, file, 0.1f, 10.0f);
    if (doc.contains("ignoredLayerPairs")) {
        const Json& pairs = doc["ignoredLayerPairs"];
        for (std::size_t i = 0; pairs.is_array() && i < pairs.size(); ++i) {
            const Json& p = pairs[i];
            // Names are looked up in the local settings, since Current() still holds the old ones;
            // the layers must therefore be read before the pairs. With {"8": "Character"}, the
            // pair ["Character", "Character"] becomes (8, 8).
            int a =
                p.is_array() && p.size() == 2 && p[0].is_string() ? settings.NameToLayer(p[0].get<std::string>()) : -1;
            int b =
                p.is_array() && p.size() == 2 && p[1].is_string() ? settings.NameToLayer(p[1].get<std::string>()) : -1;
            if (a < 0 || b < 0) {
                AssetReport::Error(file, "ignoredLayerPairs[" + std::to_string(i) + "]",
                                   "expected two declared layer names");
                continue;
            }
            settings.ignoredLayerPairs.emplace_back(a, b);
        }
    }
    ProjectSettings::Current() = settings;
    Time::SetFixedDeltaTime(settings.fixedDeltaTime);
    Time::SetMaximumDeltaTime(settings.maximumDeltaTime);
    return true;
}

bool ProjectFiles::LoadBuildList() {
    const std::string file = (AssetPaths::Root() / "scenes" / "build.json").string();
    std::shared_ptr<const Json> doc = ObjectFile::Parse(file);
    if (doc == nullptr)
        return false;
    const Json* list = doc.get();
    // The list may stand under "scenes" or be the whole document.
    if (doc->is_object() && doc->contains("scenes"))
        list = &(*doc)["scenes"];
    // On failure the function returns before SetBuildList, so an earlier list stays in force.
    if (!list->is_array() || list->empty()) {
        AssetReport::Error(file, "scenes", "expected a non-empty list of scene names");
        return false;
    }
    std::vector<BuildScene> scenes;
    for (std::size_t i = 0; i < list->size(); ++i) {
        const Json& item = (*list)[i];
        if (!item.is_string() || item.get<std::string>().empty()) {
            AssetReport::Error(file, "scenes[" + std::to_string(i) + "]", "expected a scene name");
            continue;
        }
        // The file gives one string per scene, which serves as both name and path.
        scenes.push_back(BuildScene{item.get<std::string>(), item.get<std::string>()});
    }
    SceneManager::SetBuildList(std::move(scenes));
    return true;
}

int ProjectFiles::CheckAll() {
    // Old counts and parsed files would otherwise carry over into this check. The results of the
    // two loaders are ignored because their errors reach the count anyway.
    AssetReport::Reset();
    ObjectFile::ClearCache();
    LoadProjectSettings();
    LoadBuildList();
    std::error_code ec;
    // Built into a scene that never comes to life: no hook runs.
    auto checkScene = [](const std::string& name, const std::string& file) {
        SceneRuntime::Reset();
        Scene target = SceneManager::CreateScene("check:" + name);
        // Must come before the build, so that the scene is already marked when its components are
        // added; the mark is not taken off again here.
        SceneRuntime::Get().MarkBuilding(target, true);
        ObjectFile::BuildSceneFromFile(target, file);
        SceneChecks::Run(target, file);
    };
    std::vector<std::filesystem::path> checked;
    for (const BuildScene& scene : SceneManager::BuildList()) {
        const std::filesystem::path file = AssetPaths::SceneFile(scene.path);
        if (!std::filesystem::is_regular_file(file, ec)) {
            AssetReport::Error(file.string(), "", "scene \"" + scene.name + "\" of the build list has no file");
            continue;
        }
        checkScene(scene.name, file.string());
        // Canonical paths let the search below recognise a file that is spelled differently, so a
        // listed scene is not checked twice.
        checked.push_back(std::filesystem::weakly_canonical(file, ec));
    }
    // Scene files outside the build list are checked too: tools and tests load them by file.
    std::vector<std::filesystem::path> others;
    const std::filesystem::path scenes = AssetPaths::Root() / "scenes";
    // The error_code forms do not throw: a missing folder sets `ec` and ends the loop at once.
    for (auto it = std::filesystem::recursive_directory_iterator(scenes, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        if (!it->is_regular_file() || it->path().extension() != ".json" || it->path().filename() == "build.json")
            continue;
        const std::filesystem::path canonical = std::filesystem::weakly_canonical(it->path(), ec);
        if (std::find(checked.begin(), checked.end(), canonical) == checked.end())
            others.push_back(it->path());
    }
    // Directory order is unspecified; sorting makes the reports come in a stable order.
    std::sort(others.begin(), others.end());
    for (const std::filesystem::path& file : others)
        checkScene(file.stem().string(), file.string());
    SceneRuntime::Reset();
    const std::filesystem::path resources = AssetPaths::Root() / "Resources";
    for (auto it = std::filesystem::recursive_directory_iterator(resources, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        if (!it->is_regular_file() || it->path().extension() != ".json")
            continue;
        std::shared_ptr<const Json> doc = ObjectFile::Parse(it->path().string());
        if (doc == nullptr || !doc->is_object())
            continue;
        std::filesystem::path rel = std::filesystem::relative(it->path(), resources, ec);
        // Resources/Prefabs/Ball.json becomes "Prefabs/Ball", the form that Resources::Load takes;
        // generic_string below keeps the slashes forward.
        rel.replace_extension();
        if (doc->contains("objects")) {
            // The result is dropped: the load is made for the problems it reports.
            Resources::Load<GameObject>(rel.generic_string());
        } else if (doc->contains("kind") && (*doc)["kind"].is_string()) {
            // The text in "kind" picks the type to load as, so it must be a registered type name.
            if (const TypeInfo* type = TypeRegistry::Find((*doc)["kind"].get<std::string>())) {
                Resources::Load(rel.generic_string(), *type);
            } else {
                AssetReport::Error(it->path().string(), "kind", "unknown asset kind " + (*doc)["kind"].dump());
            }
        }
    }
    SceneRuntime::Reset();
    // Warnings are logged but do not count towards the result.
    return AssetReport::ErrorCount();
}

}  // namespace engine
