#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/AnimationClip.h"
#include "engine/animation/HumanBoneMap.h"
#include "engine/reflect/FieldIO.h"

namespace engine {

class AnimationJsonReader;

/// The asset behind an Animator: parameters with defaults, layers of states with clips, the transitions
/// between them, and optionally the humanoid bone map of the rig it is made for. Immutable once loaded and
/// shared by every animator that uses it. The file form:
///
///     { "parameters": [ { "name": "Velocity", "type": "Float", "default": 0 },
///                       { "name": "HaveBall", "type": "Bool" }, { "name": "Throw", "type": "Trigger" } ],
///       "bones": { "LeftHand": "Body/ArmL/HandL", "RightHand": "Body/ArmR/HandR" },
///       "layers": [ { "name": "Base Layer", "defaultState": "Idle",
///         "states": [ { "name": "Idle", "clip": "Animation/Clips/Idle" },
///                     { "name": "Throw", "clip": { "length": 0.5, "events": [...] }, "speed": 1.5, "loop": false } ],
///         "transitions": [
///           { "from": "Idle", "to": "Throw", "conditions": [ { "parameter": "Throw" } ], "duration": 0.1 },
///           { "from": "Throw", "to": "Idle", "exitTime": 0.9, "duration": 0.25 },
///           { "from": "Any State", "to": "Hit", "conditions": [ { "parameter": "Hit" } ] },
///           { "from": "Idle", "to": "Run",
///             "conditions": [ { "parameter": "Velocity", "mode": "Greater", "threshold": 0.1 } ] } ] } ] }
///
/// A clip is a resource path or a clip written in place. Condition modes: If / IfNot (bool; If is the default
/// for bools and the only mode of triggers), Greater / Less (float, int), Equals / NotEqual (int). A
/// transition's exit time is a normalised state time, its duration and offset are seconds and a normalised
/// start time of the target.
class AnimatorController {
public:
    /// The kinds of parameter.
    enum class ParameterType { Float, Int, Bool, Trigger };
    /// One parameter and its starting value.
    struct Parameter {
        /// The declared name.
        std::string name;
        /// NameHash(name).
        std::int32_t nameHash = 0;
        /// The kind.
        ParameterType type = ParameterType::Float;
        /// Starting value of a float.
        float defaultFloat = 0.0f;
        /// Starting value of an int.
        int defaultInt = 0;
        /// Starting value of a bool (triggers start cleared).
        bool defaultBool = false;
    };
    /// How a condition compares its parameter.
    enum class ConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };
    /// One test of a transition; `parameter` indexes Parameters().
    struct Condition {
        /// The comparison.
        ConditionMode mode = ConditionMode::If;
        /// Index into Parameters().
        int parameter = 0;
        /// The value floats and ints are compared with.
        float threshold = 0.0f;
    };
    /// `from` is a state index of the layer, or kAnyState.
    struct Transition {
        /// The source state, or kAnyState.
        int from = 0;
        /// The target state.
        int to = 0;
        /// Tests that must all hold.
        std::vector<Condition> conditions;
        /// Whether the transition waits for `exitTime`.
        bool hasExitTime = false;
        /// Normalised time of the source state at which the transition may be taken.
        float exitTime = 0.0f;
        /// Seconds of the cross-fade (0 jumps).
        float duration = 0.0f;
        /// Normalised time at which the target starts.
        float offset = 0.0f;
        /// For "Any State" transitions: whether the target may restart while it plays.
        bool canTransitionToSelf = true;
    };
    /// One state; `clip` indexes Clips(), or is -1 for a state that holds the pose.
    struct State {
        /// The state's name.
        std::string name;
        /// NameHash(name).
        std::int32_t nameHash = 0;
        /// NameHash("Layer.State").
        std::int32_t fullPathHash = 0;
        /// Index into Clips(), or -1.
        int clip = -1;
        /// Playback speed factor (0 or more).
        float speed = 1.0f;
        /// Whether the clip repeats.
        bool loop = false;
        /// Indices into the layer's transitions that leave this state, in file order.
        std::vector<int> transitions;
    };
    /// One layer: a state machine whose pose overrides the layers before it by `defaultWeight`.
    struct Layer {
        /// The layer's name, the first part of its states' paths.
        std::string name;
        /// Starting weight over the layers before it.
        float defaultWeight = 1.0f;
        /// The state the layer starts in.
        int defaultState = 0;
        /// The states in file order.
        std::vector<State> states;
        /// Every transition of the layer in file order.
        std::vector<Transition> transitions;
        /// Indices into `transitions` of those from "Any State", in file order.
        std::vector<int> anyStateTransitions;
        /// For every bone of BonePaths(): which channels (kChannel bits) some state of this layer animates.
        std::vector<std::uint8_t> boneChannels;
        /// The bones with a non-zero entry in `boneChannels`.
        std::vector<int> bones;
    };
    /// A clip used by the states, with each of its tracks bound to an index into BonePaths().
    struct ClipBinding {
        /// The clip.
        std::shared_ptr<const AnimationClip> clip;
        /// For each of its tracks, the index into BonePaths().
        std::vector<int> trackBones;
    };

    /// The pseudo state of transitions that may start from any state.
    static constexpr int kAnyState = -1;
    /// Channel bits of Layer::boneChannels.
    static constexpr std::uint8_t kChannelPosition = 1;
    /// See kChannelPosition.
    static constexpr std::uint8_t kChannelRotation = 2;
    /// See kChannelPosition.
    static constexpr std::uint8_t kChannelScale = 4;

    /// Reads a controller from its JSON form; `sourceName` names it in reports. Problems are logged with their
    /// JSON path and the bad entries are left out (a state whose clip is missing holds the pose); only JSON that
    /// is not an object gives null.
    static std::shared_ptr<const AnimatorController> LoadFromJson(const Json& json, std::string_view sourceName);
    /// Reads a controller file; null (with the problem logged) when it is missing, malformed or not an object.
    static std::shared_ptr<const AnimatorController> FromFile(const std::filesystem::path& file);
    /// The controller at a resource path ("Animation/Character"), read once and shared afterwards; a failed
    /// load is remembered too, so it is reported only once.
    static std::shared_ptr<const AnimatorController> Load(std::string_view resourcePath);
    /// Forgets the cache of Load().
    static void ClearCache();

    /// The name the controller was loaded under.
    const std::string& Name() const { return name; }
    /// The parameters in file order.
    const std::vector<Parameter>& Parameters() const { return parameters; }
    /// The index of the parameter whose name hashes to `nameHash`, or -1.
    int FindParameter(std::int32_t nameHash) const;
    /// The layers in file order.
    const std::vector<Layer>& Layers() const { return layers; }
    /// The index of the state of `layer` whose name or "Layer.State" path hashes to `hash`, or -1.
    int FindState(int layer, std::int32_t hash) const;
    /// The distinct clips of the states.
    const std::vector<ClipBinding>& Clips() const { return clips; }
    /// Every transform path some clip animates, each once.
    const std::vector<std::string>& BonePaths() const { return bonePaths; }
    /// The humanoid bone map given with the controller (empty when it has none).
    const HumanBoneMap& HumanBones() const { return humanBones; }

private:
    static std::shared_ptr<const AnimatorController> Build(const Json& json, AnimationJsonReader& reader,
                                                           std::string controllerName);
    void Read(const Json& json, AnimationJsonReader& reader);
    void ReadParameters(const Json& json, AnimationJsonReader& reader);
    void ReadLayer(const Json& json, int index, AnimationJsonReader& reader);
    void ReadState(const Json& json, Layer& layer, AnimationJsonReader& reader);
    void ReadTransition(const Json& json, Layer& layer, AnimationJsonReader& reader);
    bool ReadCondition(const Json& json, Condition& out, AnimationJsonReader& reader);
    int AddClip(std::shared_ptr<const AnimationClip> clip);
    void BindLayerBones();

    std::string name;
    std::vector<Parameter> parameters;
    std::vector<Layer> layers;
    std::vector<ClipBinding> clips;
    std::vector<std::string> bonePaths;
    HumanBoneMap humanBones;
};

}  // namespace engine
