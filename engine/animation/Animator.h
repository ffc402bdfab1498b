#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/animation/AnimatorController.h"
#include "engine/animation/AnimatorControllerRef.h"
#include "engine/animation/AnimatorParameters.h"
#include "engine/animation/AnimatorStateInfo.h"
#include "engine/animation/AnimatorStateMachine.h"
#include "engine/animation/AnimatorUpdateMode.h"
#include "engine/animation/BonePose.h"
#include "engine/animation/HumanBodyBones.h"
#include "engine/animation/HumanBoneMap.h"
#include "engine/math/NameHash.h"
#include "engine/scene/Component.h"

namespace engine {

/// Plays an AnimatorController on the bones below its object: keeps the parameter values, runs the state
/// machine and writes the blended pose to the child transforms the clips name, and calls clip events as
/// messages on its own object.
///
/// Evaluation happens once per frame in the animation phase, after frame hooks and routines and before late
/// hooks, so parameter writes from frame hooks count in the same frame. Only live animators evaluate; a disabled
/// animator or one on an inactive object keeps its state and parameter writes and carries on when live again.
///
/// Clip events call GameObject::SendMessage(function, argument) on the animator's object, which reaches every
/// component (disabled ones too) that answers the method. Handlers may change parameters, play states, swap the
/// controller or destroy the object; after a swap, a state change or a destroy the rest of that evaluation is
/// skipped. The bones are looked up by path the first time the animator evaluates (or after Rebind()), and
/// their pose at that moment is the rest pose that states without a track for a bone fall back to.
///
/// Unknown parameters, parameters of another kind, and events nobody answers are reported once per animator
/// and name, so a per-frame call with a typo does not flood the log.
class Animator final : public Component {
    ENGINE_TYPE(Animator, Component)
public:
    /// An animator without a controller.
    Animator() = default;
    /// Leaves the animation phase's list.
    ~Animator() override;

    /// The id of a parameter or state name, as the by-id calls take it (NameHash).
    static std::int32_t StringToHash(std::string_view name) { return NameHash(name); }

    /// The controller played, or null.
    const std::shared_ptr<const AnimatorController>& Controller() const;
    /// Plays `controller` from its default states and parameter values.
    void SetController(std::shared_ptr<const AnimatorController> controller);
    /// Plays the controller at a resource path (loaded once and shared); a failed load leaves no controller.
    void SetController(std::string_view resourcePath);

    // Parameters are addressed by name or by id (NameHash of the name). An unknown parameter, or one of another
    // kind, is reported and has no effect; reads then give 0 or false.

    /// Sets a float parameter.
    void SetFloat(std::string_view name, float value) { SetFloat(NameHash(name), value, name); }
    /// Sets a float parameter by id.
    void SetFloat(std::int32_t id, float value) { SetFloat(id, value, {}); }
    /// A float parameter's value.
    float GetFloat(std::string_view name) const { return GetFloat(NameHash(name), name); }
    /// A float parameter's value by id.
    float GetFloat(std::int32_t id) const { return GetFloat(id, {}); }
    /// Sets an int parameter.
    void SetInteger(std::string_view name, int value) { SetInteger(NameHash(name), value, name); }
    /// Sets an int parameter by id.
    void SetInteger(std::int32_t id, int value) { SetInteger(id, value, {}); }
    /// An int parameter's value.
    int GetInteger(std::string_view name) const { return GetInteger(NameHash(name), name); }
    /// An int parameter's value by id.
    int GetInteger(std::int32_t id) const { return GetInteger(id, {}); }
    /// Sets a bool parameter.
    void SetBool(std::string_view name, bool value) { SetBool(NameHash(name), value, name); }
    /// Sets a bool parameter by id.
    void SetBool(std::int32_t id, bool value) { SetBool(id, value, {}); }
    /// A bool's value, or whether a trigger is set.
    bool GetBool(std::string_view name) const { return GetBool(NameHash(name), name); }
    /// GetBool() by id.
    bool GetBool(std::int32_t id) const { return GetBool(id, {}); }
    /// Sets a trigger; it stays set until a transition uses it or ResetTrigger() clears it.
    void SetTrigger(std::string_view name) { SetTrigger(NameHash(name), name); }
    /// SetTrigger() by id.
    void SetTrigger(std::int32_t id) { SetTrigger(id, {}); }
    /// Clears a trigger.
    void ResetTrigger(std::string_view name) { ResetTrigger(NameHash(name), name); }
    /// ResetTrigger() by id.
    void ResetTrigger(std::int32_t id) { ResetTrigger(id, {}); }
    /// True when the controller declares a parameter with this id (no report either way).
    bool HasParameter(std::int32_t id) const;
    /// Number of parameters of the controller.
    int ParameterCount() const;

    /// Number of layers of the controller.
    int LayerCount() const;
    /// The index of the layer called `layerName`, or -1.
    int GetLayerIndex(std::string_view layerName) const;
    /// The weight of a layer over the ones before it (the first layer always counts fully).
    float GetLayerWeight(int layer) const;
    /// Sets a layer's weight, limited to 0..1.
    void SetLayerWeight(int layer, float weight);
    /// The state `layer` plays (during a transition, the one it leaves). An invalid layer is reported and gives
    /// an all-zero record.
    AnimatorStateInfo GetCurrentStateInfo(int layer) const;
    /// The state a transition on `layer` goes to, or an all-zero record outside transitions.
    AnimatorStateInfo GetNextStateInfo(int layer) const;
    /// True while `layer` blends between two states.
    bool IsInTransition(int layer) const;
    /// Jumps to a state (by name or id) at a normalised time, at once; `layer` -1 means the first layer that
    /// has the state. An unknown state is reported and changes nothing.
    void Play(std::string_view stateName, int layer = -1, float normalizedTime = 0.0f);
    /// Play() by state id (NameHash of the name or of "Layer.State").
    void Play(std::int32_t stateId, int layer = -1, float normalizedTime = 0.0f);
    /// Blends to a state over `duration` seconds, like a transition.
    void CrossFade(std::string_view stateName, float duration, int layer = -1, float normalizedTime = 0.0f);
    /// CrossFade() by state id.
    void CrossFade(std::int32_t stateId, float duration, int layer = -1, float normalizedTime = 0.0f);

    /// The transform mapped to a humanoid bone, or null when the bone is not mapped (the rig is not humanoid)
    /// or its path is not found. The animator's own `avatar` map wins over the controller's.
    Transform* GetBoneTransform(HumanBodyBones bone) const;
    /// True when a humanoid bone map is present.
    bool IsHuman() const;
    /// Looks the bones up again and takes their current pose as the rest pose (after the rig changed).
    void Rebind();

    /// Playback speed factor of the whole animator; 0 or less holds the pose.
    float Speed() const { return speed; }
    /// Sets the playback speed factor.
    void SetSpeed(float value) { speed = value; }
    /// The clock the animator follows.
    AnimatorUpdateMode UpdateMode() const { return updateMode; }
    /// Chooses the clock.
    void SetUpdateMode(AnimatorUpdateMode mode) { updateMode = mode; }

    /// Advances by `deltaTime` seconds (before Speed()) and writes the pose now; the frame loop calls this for
    /// every live animator. Events fire from inside this call.
    void Evaluate(float deltaTime);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend struct AnimatorSystem;

    // Settings read from scene and prefab files.
    AnimatorControllerRef controller;
    HumanBoneMap avatar;
    float speed = 1.0f;
    AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;

    Animator& Mutable() const { return const_cast<Animator&>(*this); }
    bool EnsureBound();
    void BindController(std::shared_ptr<const AnimatorController> asset, std::string path);
    void BindBones();
    void ApplyPose();
    int Parameter(std::int32_t id, std::string_view name, AnimatorController::ParameterType wanted,
                  bool triggerAsBool) const;
    bool FirstReport(int kind, std::int32_t id) const;
    bool ValidLayer(int layer) const;
    void PlayState(std::int32_t stateId, std::string_view name, int layer, float normalizedTime, float duration);
    void SetFloat(std::int32_t id, float value, std::string_view name);
    float GetFloat(std::int32_t id, std::string_view name) const;
    void SetInteger(std::int32_t id, int value, std::string_view name);
    int GetInteger(std::int32_t id, std::string_view name) const;
    void SetBool(std::int32_t id, bool value, std::string_view name);
    bool GetBool(std::int32_t id, std::string_view name) const;
    void SetTrigger(std::int32_t id, std::string_view name);
    void ResetTrigger(std::int32_t id, std::string_view name);

    // Runtime state, bound lazily because files set `controller` directly; read-only calls may bind too.
    const AnimatorController* bound = nullptr;
    bool loadTried = false;
    AnimatorParameters parameters;
    AnimatorStateMachine machine;
    std::uint32_t generation = 0;  // bumped by every rebind and state jump, so event handlers' changes are seen
    mutable std::vector<std::int64_t> reported;
    bool bonesBound = false;
    std::vector<Ref<Transform>> bones;
    std::vector<std::uint8_t> boneChannels;
    std::vector<BonePose> restPose;
    std::vector<BonePose> pose;
    std::vector<BonePose> scratchA;
    std::vector<BonePose> scratchB;
    int liveIndex = -1;
};

}  // namespace engine
