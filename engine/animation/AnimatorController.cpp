/*
 * Turns JSON into a shared, read-only controller whose states, transitions, conditions, clips and
 * bones refer to each other by index. Load() caches results by resource path, and all loaders end
 * in Build(), which reads the parsed JSON. The order of reading is fixed: parameters before the
 * conditions that name them, states before transitions, and the bone tables of the layers last,
 * once the clips have added their paths. Problems go to the reader with their position; a faulty
 * entry is corrected or left out and the rest still loads.
 */
#include "engine/animation/AnimatorController.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <unordered_map>

#include "engine/animation/AnimationJsonReader.h"
#include "engine/animation/AnimationResources.h"
#include "engine/math/NameHash.h"

namespace engine {
namespace {

using ControllerCache = std::unordered_map<std::string, std::shared_ptr<const AnimatorController>>;

// Keyed by the resource path as written, so two spellings of one path are two entries.
ControllerCache& Cache() {
    static ControllerCache cache;
    return cache;
}

// Reserved: ReadState() refuses it as a state name, so as the source of a transition it has one
// meaning.
constexpr std::string_view kAnyStateName = "Any State";

// Makes a misspelt member visible, which would otherwise just leave a default in place. It is only
// a warning, and reading goes on.
void WarnUnknownMembers(const Json& object, std::initializer_list<const char*> known, AnimationJsonReader& reader) {
    for (auto it = object.begin(); it != object.end(); ++it) {
        bool isKnown = std::any_of(known.begin(), known.end(), [&](const char* k) { return it.key() == k; });
        if (!isKnown)
            reader.Warning("unknown member \"" + it.key() + "\" is ignored");
    }
}

// ParseParameterType() compares against these texts, so changing one changes the file format as
// well as the messages.
const char* TypeName(AnimatorController::ParameterType type) {
    switch (type) {
        case AnimatorController::ParameterType::Float:
            return "Float";
        case AnimatorController::ParameterType::Int:
            return "Int";
        case AnimatorController::ParameterType::Bool:
            return "Bool";
        case AnimatorController::ParameterType::Trigger:
            return "Trigger";
    }
    return "?";
}

// The match is exact, so "float" is refused; out keeps its value then.
bool ParseParameterType(std::string_view text, AnimatorController::ParameterType& out) {
    using Type = AnimatorController::ParameterType;
    for (Type t : {Type::Float, Type::Int, Type::Bool, Type::Trigger}) {
        if (text == TypeName(t)) {
            out = t;
            return true;
        }
    }
    return false;
}

bool ParseConditionMode(std::string_view text, AnimatorController::ConditionMode& out) {
    using Mode = AnimatorController::ConditionMode;
    static constexpr std::pair<std::string_view, Mode> kModes[] = {
        {"If", Mode::If},     {"IfNot", Mode::IfNot},   {"Greater", Mode::Greater},
        {"Less", Mode::Less}, {"Equals", Mode::Equals}, {"NotEqual", Mode::NotEqual},
    };
    for (const auto& [modeName, mode] : kModes) {
        if (text == modeName) {
            out = mode;
            return true;
        }
    }
    return false;
}

// Which condition modes make sense for which parameter kind.
bool ModeFits(AnimatorController::ConditionMode mode, AnimatorController::ParameterType type) {
    using Mode = AnimatorController::ConditionMode;
    using Type = AnimatorController::ParameterType;
    // A Float refuses Equals and NotEqual, and a Trigger refuses IfNot. ReadCondition() turns such
    // a pair into an error that costs the whole transition.
    switch (type) {
        case Type::Float:
            return mode == Mode::Greater || mode == Mode::Less;
        case Type::Int:
            return mode == Mode::Greater || mode == Mode::Less || mode == Mode::Equals || mode == Mode::NotEqual;
        case Type::Bool:
            return mode == Mode::If || mode == Mode::IfNot;
        case Type::Trigger:
            return mode == Mode::If;
    }
    return false;
}

// Wording for error messages; it has to agree with ModeFits(), which makes the decision.
const char* ModesOf(AnimatorController::ParameterType type) {
    switch (type) {
        case AnimatorController::ParameterType::Float:
            return "Greater or Less";
        case AnimatorController::ParameterType::Int:
            return "Greater, Less, Equals or NotEqual";
        case AnimatorController::ParameterType::Bool:
            return "If or IfNot";
        case AnimatorController::ParameterType::Trigger:
            return "If";
    }
    return "";
}

// Reads a list member, reporting a non-list; calls `item` for each element inside its path scope.
template <class F>
void ForEachItem(const Json& object, const char* key, AnimationJsonReader& reader, F&& item) {
    auto it = object.find(key);
    // An absent list counts as empty and is not reported.
    if (it == object.end())
        return;
    // The scopes put the key and then the index on the reader's path, so an error in the third
    // state is reported under "states" and 2. Each is taken off when it goes out of scope.
    ReadPathScope scope(reader, key);
    if (!it->is_array()) {
        reader.Error("expected a list");
        return;
    }
    for (std::size_t i = 0; i < it->size(); ++i) {
        ReadPathScope itemScope(reader, std::to_string(i));
        item((*it)[i], static_cast<int>(i));
    }
}

}  // namespace

std::shared_ptr<const AnimatorController> AnimatorController::LoadFromJson(const Json& json,
                                                                           std::string_view sourceName) {
    AnimationJsonReader reader{std::string(sourceName)};
    return Build(json, reader, std::string(sourceName));
}

// Gives null only when the root is not an object. Errors further down are reported but still leave
// a controller, so a non-null result does not mean the file was free of errors.
std::shared_ptr<const AnimatorController> AnimatorController::Build(const Json& json, AnimationJsonReader& reader,
                                                                    std::string controllerName) {
    if (!json.is_object()) {
        reader.Error("expected an animator controller: an object with \"parameters\" and \"layers\"");
        return nullptr;
    }
    auto controller = std::make_shared<AnimatorController>();
    controller->name = std::move(controllerName);
    controller->Read(json, reader);
    return controller;
}

// Goes around the cache, so two calls for one file give two separate controllers.
std::shared_ptr<const AnimatorController> AnimatorController::FromFile(const std::filesystem::path& file) {
    std::optional<Json> json = AnimationJsonReader::ParseFile(file);
    if (!json)
        return nullptr;
    return LoadFromJson(*json, file.string());
}

// Asks for a file only on a cache miss. Messages name that file, while the controller is named
// after the resource path that also serves as the key.
std::shared_ptr<const AnimatorController> AnimatorController::Load(std::string_view resourcePath) {
    ControllerCache& cache = Cache();
    std::string key(resourcePath);
    if (auto it = cache.find(key); it != cache.end())
        return it->second;
    std::filesystem::path file = AnimationResources::ResourceFile(resourcePath);
    std::shared_ptr<const AnimatorController> loaded;
    if (std::optional<Json> json = AnimationJsonReader::ParseFile(file)) {
        AnimationJsonReader reader(file.string());
        loaded = Build(*json, reader, key);
    }
    // Stored even when null, so a missing or unreadable file is not opened and reported again at
    // each request; ClearCache() allows another try.
    cache.emplace(std::move(key), loaded);
    return loaded;
}

void AnimatorController::ClearCache() {
    Cache().clear();
}

// ReadParameters() keeps the hashes unique, so the first match is the only one.
int AnimatorController::FindParameter(std::int32_t nameHash) const {
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        if (parameters[i].nameHash == nameHash)
            return static_cast<int>(i);
    }
    return -1;
}

// Accepts the hash of the bare name or of layer and state name, so "Run" and "Base Layer.Run" find
// the same state. An invalid layer gives -1, like an unknown state.
int AnimatorController::FindState(int layer, std::int32_t hash) const {
    if (layer < 0 || layer >= static_cast<int>(layers.size()))
        return -1;
    const std::vector<State>& states = layers[layer].states;
    for (std::size_t i = 0; i < states.size(); ++i) {
        if (states[i].nameHash == hash || states[i].fullPathHash == hash)
            return static_cast<int>(i);
    }
    return -1;
}

void AnimatorController::Read(const Json& json, AnimationJsonReader& reader) {
    WarnUnknownMembers(json, {"parameters", "bones", "layers"}, reader);
    // Has to come before the layers, whose conditions look their parameters up in this list.
    ReadParameters(json, reader);
    reader.Optional(json, "bones", humanBones);
    if (json.contains("layers")) {
        ForEachItem(json, "layers", reader, [&](const Json& item, int i) { ReadLayer(item, i, reader); });
    } else {
        reader.Warning("the controller has no \"layers\"; it only holds parameters");
    }
    // Needs the complete bonePaths, which grows while states are read; a table sized earlier would
    // be too short for bones that later layers add.
    BindLayerBones();
}

void AnimatorController::ReadParameters(const Json& json, AnimationJsonReader& reader) {
    ForEachItem(json, "parameters", reader, [&](const Json& item, int) {
        if (!item.is_object()) {
            reader.Error(
                "expected a parameter {\"name\": ..., \"type\": \"Float\" | \"Int\" | \"Bool\" | \"Trigger\"}");
            return;
        }
        WarnUnknownMembers(item, {"name", "type", "default"}, reader);
        Parameter p;
        std::string typeText;
        if (!reader.Required(item, "name", p.name) || !reader.Required(item, "type", typeText))
            return;
        if (!ParseParameterType(typeText, p.type)) {
            ReadPathScope scope(reader, "type");
            reader.Error("expected \"Float\", \"Int\", \"Bool\" or \"Trigger\", not \"" + typeText + "\"");
            return;
        }
        p.nameHash = NameHash(p.name);
        for (const Parameter& other : parameters) {
            // Lookups go by hash alone, so a second parameter with the same hash could not be
            // reached, whether its name is a repeat or only collides.
            if (other.nameHash == p.nameHash) {
                reader.Error(other.name == p.name ? "the parameter \"" + p.name + "\" is declared twice"
                                                  : "the parameter names \"" + p.name + "\" and \"" + other.name +
                                                        "\" have the same hash; rename one");
                return;
            }
        }
        // Reads only the default that belongs to the parameter's kind; the others keep their
        // initial values.
        switch (p.type) {
            case ParameterType::Float:
                reader.Optional(item, "default", p.defaultFloat);
                break;
            case ParameterType::Int:
                reader.Optional(item, "default", p.defaultInt);
                break;
            case ParameterType::Bool:
                reader.Optional(item, "default", p.defaultBool);
                break;
            case ParameterType::Trigger:
                if (item.contains("default"))
                    reader.Warning("a trigger starts cleared; its \"default\" is ignored");
                break;
        }
        parameters.push_back(std::move(p));
    });
}

void AnimatorController::ReadLayer(const Json& json, int index, AnimationJsonReader& reader) {
    if (!json.is_object()) {
        reader.Error("expected a layer {\"name\": ..., \"states\": [...], \"transitions\": [...]}");
        return;
    }
    WarnUnknownMembers(json, {"name", "weight", "defaultState", "states", "transitions"}, reader);
    Layer layer;
    // The fallback name: index 0 gives "Base Layer", index 2 gives "Layer 2". The name must be
    // settled before the states are read, because their full path hashes contain it.
    layer.name = index == 0 ? "Base Layer" : "Layer " + std::to_string(index);
    reader.Optional(json, "name", layer.name);
    // The negated range test refuses NaN as well as values such as 1.5.
    if (reader.Optional(json, "weight", layer.defaultWeight) &&
        !(layer.defaultWeight >= 0.0f && layer.defaultWeight <= 1.0f)) {
        ReadPathScope scope(reader, "weight");
        reader.Error("expected a weight from 0 to 1");
        layer.defaultWeight = 1.0f;
    }
    ForEachItem(json, "states", reader, [&](const Json& item, int) { ReadState(item, layer, reader); });
    if (layer.states.empty())
        reader.Warning("the layer \"" + layer.name + "\" has no states; it animates nothing");

    std::string defaultName;
    if (reader.Optional(json, "defaultState", defaultName)) {
        // State names are unique within a layer, so at most one matches.
        int found = -1;
        for (std::size_t i = 0; i < layer.states.size(); ++i) {
            if (layer.states[i].name == defaultName)
                found = static_cast<int>(i);
        }
        if (found < 0) {
            ReadPathScope scope(reader, "defaultState");
            reader.Error("there is no state \"" + defaultName + "\" in this layer; the first state is the default");
        } else {
            layer.defaultState = found;
        }
    }
    // Comes after the states, since transitions turn state names into indexes and register with
    // the state they leave.
    ForEachItem(json, "transitions", reader, [&](const Json& item, int) { ReadTransition(item, layer, reader); });
    // A layer without states is added too, so the layers after it keep their indexes.
    layers.push_back(std::move(layer));
}

// A state without a usable name is dropped, but one with a faulty clip or speed is kept, because
// transitions that name it would be lost with it.
void AnimatorController::ReadState(const Json& json, Layer& layer, AnimationJsonReader& reader) {
    if (!json.is_object()) {
        reader.Error("expected a state {\"name\": ..., \"clip\": ...}");
        return;
    }
    WarnUnknownMembers(json, {"name", "clip", "speed", "loop"}, reader);
    State state;
    if (!reader.Required(json, "name", state.name))
        return;
    if (state.name.empty() || state.name == kAnyStateName) {
        ReadPathScope scope(reader, "name");
        reader.Error("a state needs a name other than \"\" and \"Any State\"");
        return;
    }
    for (const State& other : layer.states) {
        if (other.name == state.name) {
            reader.Error("the layer already has a state \"" + state.name + "\"");
            return;
        }
    }
    state.nameHash = NameHash(state.name);
    state.fullPathHash = NameHash(layer.name + "." + state.name);

    std::shared_ptr<const AnimationClip> clip;
    // A missing member and null both mean a state without a clip. A string is a resource path; an
    // object is a clip written in place, which is given a label such as "hero.json#Base
    // Layer.Run".
    if (auto it = json.find("clip"); it != json.end() && !it->is_null()) {
        ReadPathScope scope(reader, "clip");
        if (it->is_string()) {
            const std::string path = it->get<std::string>();
            clip = AnimationClip::Load(path);
            if (clip == nullptr)
                reader.Error("the clip \"" + path + "\" could not be loaded; the state holds its pose");
        } else if (it->is_object()) {
            clip = AnimationClip::Read(*it, reader, reader.Source() + "#" + layer.name + "." + state.name);
        } else {
            reader.Error("expected a clip's resource path or a clip object");
        }
    }
    state.clip = clip != nullptr ? AddClip(clip) : -1;
    // The clip's own setting is the default and the state's "loop" overrides it, so one clip can
    // loop in one state and play once in another.
    state.loop = clip != nullptr && clip->Loop();
    reader.Optional(json, "loop", state.loop);
    if (reader.Optional(json, "speed", state.speed) && !(state.speed >= 0.0f && std::isfinite(state.speed))) {
        ReadPathScope scope(reader, "speed");
        reader.Error("expected a speed of 0 or more; 1 is used");
        state.speed = 1.0f;
    }
    layer.states.push_back(std::move(state));
}

void AnimatorController::ReadTransition(const Json& json, Layer& layer, AnimationJsonReader& reader) {
    if (!json.is_object()) {
        reader.Error("expected a transition {\"from\": ..., \"to\": ..., \"conditions\": [...]}");
        return;
    }
    WarnUnknownMembers(json, {"from", "to", "conditions", "exitTime", "duration", "offset", "canTransitionToSelf"},
                       reader);
    // Gives -2 for an unknown name, apart from kAnyState, so a misspelt "from" is not taken for a
    // transition from any state.
    auto findState = [&](const std::string& stateName) {
        for (std::size_t i = 0; i < layer.states.size(); ++i) {
            if (layer.states[i].name == stateName)
                return static_cast<int>(i);
        }
        return -2;
    };
    Transition t;
    std::string fromName;
    std::string toName;
    if (!reader.Required(json, "from", fromName) || !reader.Required(json, "to", toName))
        return;
    // "Any State" works only as a source. As a target it goes through findState(), which cannot
    // find it because no state may have that name.
    t.from = fromName == kAnyStateName ? kAnyState : findState(fromName);
    t.to = findState(toName);
    if (t.from == -2 || t.to < 0) {
        ReadPathScope scope(reader, t.to < 0 ? "to" : "from");
        reader.Error("there is no state \"" + (t.to < 0 ? toName : fromName) +
                     "\" in this layer; the transition is left out");
        return;
    }

    // The callback can only leave its own item, so the flag carries a failure out of the loop.
    // With a valid test on Speed and a misspelt one on Grounded, dropping just the second would
    // let the transition fire on speed alone.
    bool conditionsOk = true;
    ForEachItem(json, "conditions", reader, [&](const Json& item, int) {
        Condition c;
        if (ReadCondition(item, c, reader)) {
            t.conditions.push_back(c);
        } else {
            conditionsOk = false;
        }
    });
    if (!conditionsOk) {
        reader.Error("a condition is wrong; the transition is left out rather than taken too early");
        return;
    }

    // There is no upper limit, so 2.5 is accepted. A negative exit time costs the transition
    // because it decides when it is taken; a bad duration or offset only shapes the blend and
    // falls back to 0.
    t.hasExitTime = reader.Optional(json, "exitTime", t.exitTime);
    if (t.hasExitTime && !(t.exitTime >= 0.0f && std::isfinite(t.exitTime))) {
        ReadPathScope scope(reader, "exitTime");
        reader.Error("expected a normalised exit time of 0 or more; the transition is left out");
        return;
    }
    if (reader.Optional(json, "duration", t.duration) && !(t.duration >= 0.0f && std::isfinite(t.duration))) {
        ReadPathScope scope(reader, "duration");
        reader.Error("expected a blend duration of 0 seconds or more; 0 is used");
        t.duration = 0.0f;
    }
    if (reader.Optional(json, "offset", t.offset) && !(t.offset >= 0.0f && t.offset <= 1.0f)) {
        ReadPathScope scope(reader, "offset");
        reader.Error("expected a normalised offset from 0 to 1; 0 is used");
        t.offset = 0.0f;
    }
    reader.Optional(json, "canTransitionToSelf", t.canTransitionToSelf);
    if (t.conditions.empty() && !t.hasExitTime) {
        reader.Error("a transition needs conditions or an exit time (it would be taken at once); it is left out");
        return;
    }

    // Taken before the push at the end, so it is the slot that t will get: with two transitions
    // stored, it is 2. States and the any-state list keep such indexes in file order, so
    // layer.transitions must not be reordered later.
    int index = static_cast<int>(layer.transitions.size());
    if (t.from == kAnyState) {
        layer.anyStateTransitions.push_back(index);
    } else {
        layer.states[t.from].transitions.push_back(index);
    }
    layer.transitions.push_back(std::move(t));
}

// On false the caller gives up the whole transition, so it does not matter that out may be partly
// filled.
bool AnimatorController::ReadCondition(const Json& json, Condition& out, AnimationJsonReader& reader) {
    if (!json.is_object()) {
        reader.Error("expected a condition {\"parameter\": ..., \"mode\": ..., \"threshold\": ...}");
        return false;
    }
    WarnUnknownMembers(json, {"parameter", "mode", "threshold"}, reader);
    std::string parameterName;
    if (!reader.Required(json, "parameter", parameterName))
        return false;
    // Stored as an index, so the order of parameters must not change from here on.
    out.parameter = FindParameter(NameHash(parameterName));
    if (out.parameter < 0) {
        ReadPathScope scope(reader, "parameter");
        reader.Error("the parameter \"" + parameterName + "\" is not declared in \"parameters\"");
        return false;
    }
    const Parameter& p = parameters[out.parameter];

    std::string modeText;
    if (json.contains("mode")) {
        if (!reader.Required(json, "mode", modeText))
            return false;
        // ModeFits() needs the mode that ParseConditionMode() fills in, so the order of the two
        // tests matters. "Equals" passes the first test, but for a Float parameter it fails the
        // second.
        if (!ParseConditionMode(modeText, out.mode) || !ModeFits(out.mode, p.type)) {
            ReadPathScope scope(reader, "mode");
            reader.Error("\"" + modeText + "\" does not test the " + TypeName(p.type) + " parameter \"" + p.name +
                         "\"; expected " + ModesOf(p.type));
            return false;
        }
    } else if (p.type == ParameterType::Bool || p.type == ParameterType::Trigger) {
        out.mode = ConditionMode::If;
    } else {
        reader.Error(std::string("the member \"mode\" is missing; expected ") + ModesOf(p.type));
        return false;
    }

    if (p.type == ParameterType::Float || p.type == ParameterType::Int) {
        if (!reader.Required(json, "threshold", out.threshold))
            return false;
    } else if (json.contains("threshold")) {
        reader.Warning("a " + std::string(TypeName(p.type)) + " condition has no threshold; it is ignored");
    }
    return true;
}

// Gives the index of the clip's binding and adds one if needed. Clips are compared by pointer, so
// two equal clips written in place get separate bindings. The clip must not be null, which
// ReadState() checks.
int AnimatorController::AddClip(std::shared_ptr<const AnimationClip> clip) {
    for (std::size_t i = 0; i < clips.size(); ++i) {
        if (clips[i].clip == clip)
            return static_cast<int>(i);
    }
    ClipBinding binding;
    // Makes trackBones parallel to the clip's tracks. If bonePaths holds Hips and Spine, a clip
    // with tracks for Spine and Head gets 1 and 2, and Head is added as index 2.
    for (const AnimationClip::Track& track : clip->Tracks()) {
        auto it = std::find(bonePaths.begin(), bonePaths.end(), track.path);
        if (it == bonePaths.end()) {
            bonePaths.push_back(track.path);
            // The push may reallocate the vector and invalidate the iterator.
            it = bonePaths.end() - 1;
        }
        binding.trackBones.push_back(static_cast<int>(it - bonePaths.begin()));
    }
    // Moved only now, as the loop reads the tracks through this pointer.
    binding.clip = std::move(clip);
    clips.push_back(std::move(binding));
    return static_cast<int>(clips.size() - 1);
}

void AnimatorController::BindLayerBones() {
    for (Layer& layer : layers) {
        // One entry for each path of the whole controller, not just this layer's, so that Animator
        // can merge the layers index by index.
        layer.boneChannels.assign(bonePaths.size(), 0);
        for (const State& state : layer.states) {
            if (state.clip < 0)
                continue;
            const ClipBinding& binding = clips[state.clip];
            const std::vector<AnimationClip::Track>& tracks = binding.clip->Tracks();
            for (std::size_t t = 0; t < tracks.size(); ++t) {
                // A track without keys sets no bit. Bits are merged over the layer's states: if
                // one clip rotates bone 4 and another moves it, bone 4 has both.
                std::uint8_t channels = 0;
                channels |= tracks[t].position.empty() ? 0 : kChannelPosition;
                channels |= tracks[t].rotation.empty() ? 0 : kChannelRotation;
                channels |= tracks[t].scale.empty() ? 0 : kChannelScale;
                layer.boneChannels[binding.trackBones[t]] |= channels;
            }
        }
        // Lists the animated bones in ascending order: channels at 0 and 2 but none at 1 give the
        // list 0, 2.
        layer.bones.clear();
        for (std::size_t b = 0; b < bonePaths.size(); ++b) {
            if (layer.boneChannels[b] != 0)
                layer.bones.push_back(static_cast<int>(b));
        }
    }
}

}  // namespace engine
