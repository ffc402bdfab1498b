/*
 * Builds scenes and prefab templates from JSON object files. Parse keeps the parsed document in a
 * process-wide cache, and a FileBuilder made for one build walks it twice. The first pass creates
 * the objects, sets their properties and adds their components; the second reads the components'
 * fields, so a reference may point to an object further down the file. Problems go to AssetReport
 * with the current JSON path, and building carries on with the rest. Prefabs named in a file come
 * through Resources, which reaches BuildPrefab by way of the loader registered at the end.
 */
#include "engine/assets/ObjectFile.h"

#include <cmath>
#include <cstdint>
#include <fstream>
#include <map>
#include <sstream>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/AssetPaths.h"
#include "engine/assets/AssetReport.h"
#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/platform/FormatError.h"
#include "engine/platform/JsonText.h"
#include "engine/reflect/ReadContext.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Objects.h"
#include "engine/scene/ProjectSettings.h"
#include "engine/scene/Transform.h"

namespace engine {

using Json = nlohmann::ordered_json;

namespace {

constexpr float kMaxCoordinate = 10000.0f;

// Keyed by the file string as given, so two spellings of one path are parsed separately. The
// shared pointers let a build that is under way keep its document when ClearCache empties the map.
std::map<std::string, std::shared_ptr<const Json>>& ParseCache() {
    static std::map<std::string, std::shared_ptr<const Json>> cache;
    return cache;
}

/// Builds the objects of one file and reads their fields, with the place of every problem.
class FileBuilder final : public ReadContext {
public:
    FileBuilder(std::string file, Scene scene, bool asTemplates)
        : file(std::move(file)), scene(scene), asTemplates(asTemplates) {}

    bool BuildRoots(const Json& doc) {
        if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array()) {
            Error("expected an object with a list \"objects\"");
            return false;
        }
        ReadPathScope objectsScope(*this, "objects");
        const Json& objects = doc["objects"];
        for (std::size_t i = 0; i < objects.size(); ++i) {
            ReadPathScope scope(*this, std::to_string(i));
            if (GameObject* go = BuildObject(objects[i], nullptr))
                roots.push_back(go);
        }
        return true;
    }

    /// Reads every recorded component's fields, now that every object of the file exists.
    void ReadAllFields() {
        for (const Pending& p : pending) {
            // The place noted in the first pass is put back, because the scopes that led to it are
            // long closed. ReadFields then adds the field name to it.
            path = p.path;
            ReadFields(*p.component, *p.json);
        }
        path.clear();
    }

    const std::vector<GameObject*>& Roots() const { return roots; }
    // Warnings, such as the one for an unknown field, are not counted here, so they do not make a
    // scene build fail.
    int Errors() const { return errors; }

    // --- ReadContext ---
    void Error(std::string_view message) override {
        ++errors;
        AssetReport::Error(file, PathText(), message);
    }
    void Warning(std::string_view message) override { AssetReport::Warning(file, PathText(), message); }
    int LayerFromName(std::string_view name) override { return ProjectSettings::Current().NameToLayer(name); }
    void PushPath(std::string_view segment) override { path.emplace_back(segment); }
    void PopPath() override { path.pop_back(); }

    Object* ResolveReference(const Json& value, const TypeInfo& wanted) override {
        if (value.is_string())
            return ResolveResource(value.get<std::string>(), wanted);
        if (!value.is_object() || !value.contains("ref") || !value["ref"].is_string()) {
            Error("expected a reference: {\"ref\": \"Path/To/Object\", \"component\": \"Type\"} or a resource path");
            return nullptr;
        }
        const std::string target = value["ref"].get<std::string>();
        GameObject* go = FindByPath(target);
        if (go == nullptr) {
            Error("no object at path \"" + target + "\" in this file");
            return nullptr;
        }
        // The field's own type decides unless "component" names another, which helps when a field
        // of a base type must pick one of several derived components on the object.
        const TypeInfo* componentType = &wanted;
        if (value.contains("component")) {
            if (!value["component"].is_string() ||
                (componentType = TypeRegistry::Find(value["component"].get<std::string>())) == nullptr) {
                Error("unknown component type " + value["component"].dump());
                return nullptr;
            }
        }
        return Pick(go, *componentType, target);
    }

private:
    // A component whose fields wait for the second pass. `json` points into the parsed document,
    // which the caller of the builder holds by shared pointer until ReadAllFields is done; `path`
    // is a copy, since the live one shrinks again as scopes close.
    struct Pending {
        Component* component;
        const Json* json;
        std::vector<std::string> path;
    };

    std::string PathText() const {
        std::string text;
        // Segments of digits alone are shown as indices: objects, 0, components, 1, mass gives
        // "objects[0].components[1].mass". A child named "3" under "overrides" also appears as
        // [3].
        for (const std::string& s : path) {
            bool index = !s.empty() && s.find_first_not_of("0123456789") == std::string::npos;
            text += index ? "[" + s + "]" : (text.empty() ? s : "." + s);
        }
        return text;
    }

    Object* Pick(GameObject* go, const TypeInfo& type, const std::string& where) {
        if (type.IsA(GameObject::StaticType()))
            return go;
        for (Component* c : go->Components()) {
            if (c->Type().IsA(type))
                return c;
        }
        Error("object \"" + where + "\" has no " + type.Name());
        return nullptr;
    }

    Object* ResolveResource(const std::string& resourcePath, const TypeInfo& wanted) {
        // A component field given a resource path loads the prefab and takes the component from
        // its root object. The result belongs to the loaded template: nothing is cloned here.
        if (wanted.IsA(Component::StaticType())) {
            GameObject* templ = Resources::Load<GameObject>(resourcePath);
            if (templ == nullptr) {
                Error("resource \"" + resourcePath + "\" could not be loaded");
                return nullptr;
            }
            return Pick(templ, wanted, resourcePath);
        }
        Object* asset = Resources::Load(resourcePath, wanted);
        if (asset == nullptr)
            Error("resource \"" + resourcePath + "\" could not be loaded as " + wanted.Name());
        return asset;
    }

    GameObject* FindByPath(const std::string& target) {
        std::string_view first = target;
        std::string_view rest;
        if (std::size_t slash = target.find('/'); slash != std::string::npos) {
            first = std::string_view(target).substr(0, slash);
            rest = std::string_view(target).substr(slash + 1);
        }
        if (asTemplates && roots.size() == 1) {
            // Inside a prefab, paths start below its root; the root's own name also works.
            if (target.empty() || target == ".")
                return roots[0];
            if (Transform* t = roots[0]->GetTransform()->Find(target))
                return t->GetGameObject();
        }
        // Roots may share a name: when the rest of the path is not found below one, the next root
        // of that name is tried. Without a rest the first match wins.
        for (GameObject* root : roots) {
            if (root->Name() != first)
                continue;
            if (rest.empty())
                return root;
            if (Transform* t = root->GetTransform()->Find(rest))
                return t->GetGameObject();
        }
        return nullptr;
    }

    GameObject* BuildObject(const Json& obj, Transform* parent) {
        if (!obj.is_object()) {
            Error("expected an object description");
            return nullptr;
        }
        GameObject* go = nullptr;
        // Set only when a template was found and cloned. It tells ApplyComponents to change the
        // components the clone brought along instead of adding more of the same type.
        bool instance = false;
        if (obj.contains("prefab")) {
            ReadPathScope scope(*this, "prefab");
            if (!obj["prefab"].is_string()) {
                Error("expected a prefab resource path");
            } else if (GameObject* templ = Resources::Load<GameObject>(obj["prefab"].get<std::string>())) {
                go = detail::CloneTree(templ, scene, parent, asTemplates);
                instance = true;
            } else {
                Error("prefab \"" + obj["prefab"].get<std::string>() + "\" could not be loaded");
            }
        }
        // A prefab that failed has been reported; an empty object takes its place so that its
        // children and components are still read and checked.
        if (go == nullptr)
            go = NewObject(parent);
        ApplyProperties(*go, obj);
        ApplyComponents(*go, obj, instance);
        if (obj.contains("children")) {
            ReadPathScope scope(*this, "children");
            if (!obj["children"].is_array()) {
                Error("expected a list of child objects");
            } else {
                for (std::size_t i = 0; i < obj["children"].size(); ++i) {
                    ReadPathScope childScope(*this, std::to_string(i));
                    BuildObject(obj["children"][i], go->GetTransform());
                }
            }
        }
        // Overrides come last: they can reach children that the clone brought and those just added
        // under "children", and their fields are queued later, so they win when the same field is
        // set twice.
        if (obj.contains("overrides"))
            ApplyOverrides(*go, obj["overrides"]);
        return go;
    }

    GameObject* NewObject(Transform* parent) {
        GameObject* go = asTemplates ? GameObject::CreateTemplate("GameObject") : GameObject::CreateIn(scene);
        if (parent != nullptr)
            go->GetTransform()->SetParent(parent, false);
        return go;
    }

    void ApplyOverrides(GameObject& go, const Json& overrides) {
        ReadPathScope scope(*this, "overrides");
        if (!overrides.is_object()) {
            Error("expected an object of child paths to changes");
            return;
        }
        for (auto it = overrides.begin(); it != overrides.end(); ++it) {
            ReadPathScope itemScope(*this, it.key());
            // Keys are paths below the instance's root, so "Arm/Hand" reaches a grandchild. A bad
            // entry is reported and skipped; the others still apply.
            Transform* child = go.GetTransform()->Find(it.key());
            if (child == nullptr) {
                Error("the prefab instance has no child \"" + it.key() + "\"");
                continue;
            }
            if (!it.value().is_object()) {
                Error("expected the changes as an object");
                continue;
            }
            ApplyProperties(*child->GetGameObject(), it.value());
            ApplyComponents(*child->GetGameObject(), it.value(), true);
        }
    }

    template <class T>
    bool ReadMember(const Json& obj, const char* key, T& out) {
        if (!obj.contains(key))
            return false;
        ReadPathScope scope(*this, key);
        return ReadValue(obj[key], out, *this);
    }

    void ApplyProperties(GameObject& go, const Json& obj) {
        // Only keys that are present change the object, so a prefab instance keeps the template's
        // values for the others. The same code serves new objects, instances and overridden
        // children.
        std::string text;
        if (ReadMember(obj, "name", text))
            go.SetName(text);
        if (obj.contains("tag")) {
            ReadPathScope scope(*this, "tag");
            if (ReadValue(obj["tag"], text, *this)) {
                if (ProjectSettings::Current().HasTag(text)) {
                    go.SetTag(text);
                } else {
                    Error("tag \"" + text + "\" is not declared in the project settings");
                }
            }
        }
        if (obj.contains("layer")) {
            ReadPathScope scope(*this, "layer");
            const Json& layer = obj["layer"];
            // -1 stands for no usable layer: the error has been reported and the object keeps the
            // layer it had.
            int number = -1;
            if (layer.is_string()) {
                number = ProjectSettings::Current().NameToLayer(layer.get<std::string>());
                if (number < 0)
                    Error("unknown layer \"" + layer.get<std::string>() + "\"");
            } else if (layer.is_number_integer() && !layer.is_number_float() && layer.get<std::int64_t>() >= 0 &&
                       layer.get<std::int64_t>() < 32 &&
                       !(layer.is_number_unsigned() && layer.get<std::uint64_t>() >= 32)) {
                // The value is known to lie in 0 to 31 here, so the cast loses nothing. A number
                // beyond the signed 64-bit range wraps when read as int64: 18446744073709551615
                // becomes -1 and fails the test for >= 0.
                number = static_cast<int>(layer.get<std::int64_t>());
            } else {
                Error("expected a layer name or a number from 0 to 31");
            }
            if (number >= 0)
                go.SetLayer(number);
        }
        Transform* t = go.GetTransform();
        Vector3 v;
        Quaternion q;
        if (ReadMember(obj, "position", v) && InWorld(v, "position"))
            t->SetLocalPosition(v);
        if (obj.contains("rotation")) {
            ReadPathScope scope(*this, "rotation");
            const Json& r = obj["rotation"];
            if (r.is_array() && r.size() == 3) {
                if (ReadValue(r, v, *this))
                    t->SetLocalEulerAngles(v);
            } else if (ReadValue(r, q, *this)) {
                t->SetLocalRotation(q);
            }
        }
        if (ReadMember(obj, "scale", v) && InWorld(v, "scale"))
            t->SetLocalScale(v);
        bool active = true;
        if (ReadMember(obj, "active", active))
            go.SetActive(active);
    }

    // A court is a few dozen units wide; coordinates far past that only overflow the physics and the
    // navigation bake (and flood the log with warnings of objects out of the world).
    bool InWorld(const Vector3& v, const char* what) {
        // The limits themselves are allowed: 10000 passes, 10000.5 does not. Written with <=, the
        // test also fails for NaN.
        if (std::fabs(v.x) <= kMaxCoordinate && std::fabs(v.y) <= kMaxCoordinate && std::fabs(v.z) <= kMaxCoordinate)
            return true;
        // ReadMember has closed its scope by now, so the key is pushed again for the message.
        ReadPathScope scope(*this, what);
        Error("every coordinate must lie within -" + std::to_string(static_cast<int>(kMaxCoordinate)) + " to " +
              std::to_string(static_cast<int>(kMaxCoordinate)));
        return false;
    }

    void ApplyComponents(GameObject& go, const Json& obj, bool mayOverride) {
        if (!obj.contains("components"))
            return;
        ReadPathScope scope(*this, "components");
        const Json& list = obj["components"];
        if (!list.is_array()) {
            Error("expected a list of components");
            return;
        }
        for (std::size_t i = 0; i < list.size(); ++i) {
            ReadPathScope itemScope(*this, std::to_string(i));
            const Json& c = list[i];
            if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) {
                Error("expected a component with a \"type\"");
                continue;
            }
            const std::string typeName = c["type"].get<std::string>();
            const TypeInfo* type = TypeRegistry::Find(typeName);
            if (type == nullptr || !type->IsA(Component::StaticType())) {
                ReadPathScope typeScope(*this, "type");
                Error("unknown component type \"" + typeName + "\"");
                continue;
            }
            Component* component = nullptr;
            // An object already has its Transform, so an entry for it changes that one instead of
            // adding a second.
            if (type == &Transform::StaticType()) {
                component = go.GetTransform();
            } else if (mayOverride) {
                for (Component* existing : go.Components()) {
                    // The exact type must match; a derived component is not taken for its base.
                    // Two entries of one type on an instance therefore both write to the first
                    // match, while on an object without a prefab they would add two.
                    if (&existing->Type() == type) {
                        component = existing;
                        break;
                    }
                }
            }
            if (component == nullptr)
                component = go.AddComponent(*type);
            if (component == nullptr) {
                Error("component \"" + typeName + "\" could not be made");
                continue;
            }
            bool enabled = true;
            if (ReadMember(c, "enabled", enabled))
                component->SetEnabled(enabled);
            // An instance's existing component is queued too: the fields named in the file are
            // read over the template's, the rest stay as cloned.
            pending.push_back(Pending{component, &c, path});
        }
    }

    void ReadFields(Component& component, const Json& c) {
        const TypeInfo& type = component.Type();
        for (auto it = c.begin(); it != c.end(); ++it) {
            if (it.key() == "type" || it.key() == "enabled")
                continue;
            ReadPathScope scope(*this, it.key());
            const FieldInfo* field = type.FindField(it.key());
            if (field == nullptr) {
                Warning("unknown field \"" + it.key() + "\" of " + type.Name() + " is ignored");
                continue;
            }
            field->read(static_cast<Object*>(&component), it.value(), *this);
        }
    }

    std::string file;
    Scene scene;
    bool asTemplates;
    std::vector<std::string> path;
    std::vector<GameObject*> roots;
    std::vector<Pending> pending;
    int errors = 0;
};

}  // namespace

std::shared_ptr<const Json> ObjectFile::Parse(const std::string& file) {
    auto& cache = ParseCache();
    if (auto it = cache.find(file); it != cache.end())
        return it->second;
    std::ifstream in(file, std::ios::binary);
    // Failures are not cached, so the next call reads the file again and reports the problem
    // again.
    if (!in) {
        AssetReport::Error(file, "", "the file cannot be opened");
        return nullptr;
    }
    std::stringstream text;
    text << in.rdbuf();
    Json doc;
    try {
        doc = JsonText::Parse(text.str());
    } catch (const FormatError& e) {
        AssetReport::Error(file, "", e.what());
        return nullptr;
    }
    auto parsed = std::make_shared<const Json>(std::move(doc));
    cache.emplace(file, parsed);
    return parsed;
}

void ObjectFile::ClearCache() {
    ParseCache().clear();
}

bool ObjectFile::BuildSceneFromFile(Scene target, const std::string& file) {
    std::shared_ptr<const Json> doc = Parse(file);
    if (doc == nullptr)
        return false;
    FileBuilder builder(file, target, false);
    // A wrongly shaped file queues nothing, so ReadAllFields then has no work. False can still
    // leave objects in `target`: one error is enough for it, while what could be read has been
    // built.
    bool shaped = builder.BuildRoots(*doc);
    builder.ReadAllFields();
    return shaped && builder.Errors() == 0;
}

bool ObjectFile::LoadSceneContent(Scene target, const BuildScene& entry) {
    return BuildSceneFromFile(target, AssetPaths::SceneFile(entry.path).string());
}

std::unique_ptr<GameObject> ObjectFile::BuildPrefab(const std::string& resourcePath, const std::string& file) {
    std::shared_ptr<const Json> doc = Parse(file);
    if (doc == nullptr)
        return nullptr;
    FileBuilder builder(file, Scene(), true);
    builder.BuildRoots(*doc);
    if (builder.Roots().size() != 1) {
        // The message is left out when there are no roots and an error already explains why. An
        // empty "objects" list has no error yet and is reported here, and so are two roots.
        if (!builder.Roots().empty() || builder.Errors() == 0) {
            AssetReport::Error(file, "objects",
                               "a prefab file holds exactly one root object (prefab \"" + resourcePath + "\")");
        }
        // The templates have no other owner yet, so they are destroyed by hand. The builder's
        // queued component pointers are dead after this and must not be read.
        for (GameObject* root : builder.Roots())
            DestroyImmediate(root);
        return nullptr;
    }
    builder.ReadAllFields();
    // Ownership of the root passes to the caller. Field errors do not turn the result into null:
    // the template is returned with what could be read.
    return std::unique_ptr<GameObject>(builder.Roots()[0]);
}

void ObjectFile::Install() {
    SceneManager::SetContentLoader(&ObjectFile::LoadSceneContent);
}

namespace {
// Exists for its side effect: the lambda registers the prefab loader during static initialization,
// and the bool merely gives it something to initialize.
[[maybe_unused]] const bool prefabLoaderRegistered = [] {
    Resources::RegisterLoader(GameObject::StaticType(), [](const std::string& path, const std::string& file) {
        return std::unique_ptr<Object>(ObjectFile::BuildPrefab(path, file).release());
    });
    return true;
}();
}  // namespace

}  // namespace engine
