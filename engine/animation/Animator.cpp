/*
 * Runs animators once per frame: a phase callback walks the list of live animators and calls
 * Evaluate() with the clock each one follows. Evaluate() binds the controller and bones if needed,
 * advances the state machine, sends clip events as messages and then writes the sampled pose to
 * the transforms. Handlers can change things in the middle of this, so a generation counter,
 * object handles and null holes in the live list reveal a swap, a state jump or a destroyed
 * object. Parameter, layer and state calls go through EnsureBound() first, which loads or adopts
 * the controller on demand.
 */
#include "engine/animation/Animator.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Systems.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"

namespace engine {

// Fields are written straight into the members, so a controller named in a file bypasses
// SetController(); EnsureBound() picks it up at first use.
ENGINE_REGISTER(Animator, "engine.animation") {
    Field("controller", &Animator::controller);
    Field("avatar", &Animator::avatar);
    Field("speed", &Animator::speed);
    Field("updateMode", &Animator::updateMode);
}

/// The list of live animators that the animation phase evaluates, in the order they became live.
struct AnimatorSystem {
    static std::vector<Animator*>& Live() {
        static std::vector<Animator*> live;
        return live;
    }
    static bool& Walking() {
        static bool walking = false;
        return walking;
    }

    // A set liveIndex means the animator is already listed; a second entry would evaluate it twice
    // per frame.
    static void Add(Animator* a) {
        if (a->liveIndex >= 0)
            return;
        a->liveIndex = static_cast<int>(Live().size());
        Live().push_back(a);
    }

    // Finds the entry through liveIndex instead of searching. OnDisable() and the destructor both
    // come here, so a repeated call must do nothing: the first one leaves liveIndex at -1, which
    // the range check turns away.
    static void Remove(Animator* a) {
        std::vector<Animator*>& live = Live();
        int index = a->liveIndex;
        a->liveIndex = -1;
        if (index < 0 || index >= static_cast<int>(live.size()) || live[index] != a)
            return;
        // During the walk only a hole is left; Compact() closes it afterwards.
        live[index] = nullptr;
        if (!Walking())
            Compact();
    }

    // Closes the holes, keeps the order and renumbers: [A, null, C] becomes [A, C], and the
    // liveIndex of C goes from 2 to 1. Without renumbering, a later Remove() of C would miss its
    // slot and leave a dangling pointer.
    static void Compact() {
        std::vector<Animator*>& live = Live();
        std::erase(live, nullptr);
        for (std::size_t i = 0; i < live.size(); ++i)
            live[i]->liveIndex = static_cast<int>(i);
    }

    static void EvaluateAll() {
        std::vector<Animator*>& live = Live();
        Walking() = true;
        // Animators that become live during the walk (made by an event handler) wait for the next frame.
        const std::size_t count = live.size();
        // Entries are reached by index, since a handler may enable an animator and make the vector
        // reallocate. One that is disabled and enabled again during the walk loses its slot, joins
        // the end and waits for the next frame.
        for (std::size_t i = 0; i < count; ++i) {
            Animator* a = live[i];
            if (a == nullptr)
                continue;
            float dt =
                a->updateMode == AnimatorUpdateMode::UnscaledTime ? Time::UnscaledDeltaTime() : Time::DeltaTime();
            a->Evaluate(dt);
        }
        Walking() = false;
        Compact();
    }

    // Clears each liveIndex before dropping the list; with an old index left in place Add() would
    // take the animator for listed and skip it.
    static void Reset() {
        for (Animator* a : Live()) {
            if (a != nullptr)
                a->liveIndex = -1;
        }
        Live().clear();
        Walking() = false;
    }
};

namespace {

// The initialiser is run for its side effects at static initialisation; the value itself carries
// no information.
[[maybe_unused]] const bool kAnimationPhaseRegistered = [] {
    Systems::Register(SystemPhase::Animation, 0, &AnimatorSystem::EvaluateAll);
    Systems::RegisterReset(&AnimatorSystem::Reset);
    return true;
}();

// Kinds of report, so that a parameter and an event with the same hash are reported separately.
enum ReportKind { kReportParameter = 1, kReportEvent, kReportPath, kReportLayer, kReportState, kReportController };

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

std::string Label(std::int32_t id, std::string_view name) {
    std::string label;
    if (name.empty()) {
        label.append("with id ").append(std::to_string(id));
    } else {
        label.append("\"").append(name).append("\"");
    }
    return label;
}

// Receives the clip events of one evaluation and sends them as messages to the animator's object.
class EventDispatcher final : public AnimatorStateMachine::EventSink {
public:
    using Report = bool (*)(const Animator&, std::int32_t);
    // The generation is held by reference and startGeneration copies its present value, so the two
    // differ once a handler rebinds the controller or jumps to a state. FirstReport() is private
    // to Animator, hence the function passed in.
    EventDispatcher(Animator& animator, const std::uint32_t& generation, Report firstReport)
        : animator(animator),
          handle(animator.Handle()),
          generation(generation),
          startGeneration(generation),
          firstReport(firstReport) {}

    // Returns false to end the evaluation. If the counter stood at 7 and the handler calls Play(),
    // PlayState() makes it 8, and the comparison at the end fails.
    bool FireEvent(const AnimationClip::Event& event) override {
        bool handled = animator.GetGameObject()->SendMessage(event.function, event.Argument());
        // The handler may have destroyed the animator, so the handle is resolved before either
        // reference is used again.
        if (Object::Resolve(handle) == nullptr)
            return false;
        if (!handled && firstReport(animator, NameHash(event.function))) {
            Log::Error("animation event \"" + event.function + "\" has no receiver on \"" + animator.Name() +
                           "\" (no component answers the method)",
                       &animator);
        }
        return generation == startGeneration;
    }

private:
    Animator& animator;
    ObjectHandle handle;
    const std::uint32_t& generation;
    std::uint32_t startGeneration;
    Report firstReport;
};

}  // namespace

Animator::~Animator() {
    AnimatorSystem::Remove(this);
}

void Animator::OnEnable() {
    AnimatorSystem::Add(this);
}

void Animator::OnDisable() {
    AnimatorSystem::Remove(this);
}

// Packs the kind into the upper 32 bits and the id into the lower ones. The id passes through
// uint32_t because a negative one would be sign-extended over the kind: kind 1 with id -1 gives
// 0x1FFFFFFFF instead of -1. Keys are not removed, so an id stays silent after a controller swap
// too.
bool Animator::FirstReport(int kind, std::int32_t id) const {
    std::int64_t key = (static_cast<std::int64_t>(kind) << 32) | static_cast<std::uint32_t>(id);
    if (std::find(reported.begin(), reported.end(), key) != reported.end())
        return false;
    reported.push_back(key);
    return true;
}

// ---- controller ---------------------------------------------------------------------------------------------

const std::shared_ptr<const AnimatorController>& Animator::Controller() const {
    Mutable().EnsureBound();
    return controller.asset;
}

void Animator::SetController(std::shared_ptr<const AnimatorController> asset) {
    BindController(std::move(asset), {});
}

void Animator::SetController(std::string_view resourcePath) {
    BindController(resourcePath.empty() ? nullptr : AnimatorController::Load(resourcePath), std::string(resourcePath));
}

// Takes its arguments by value, so EnsureBound() can pass copies of the very members that are
// assigned here. Setting loadTried keeps EnsureBound() from repeating a load that gave null.
void Animator::BindController(std::shared_ptr<const AnimatorController> asset, std::string path) {
    controller.asset = std::move(asset);
    controller.path = std::move(path);
    loadTried = true;
    bound = controller.asset.get();
    parameters.Bind(bound);
    machine.Bind(bound);
    // Tells a running EventDispatcher that its remaining events belong to the previous binding.
    ++generation;
    // The bone arrays are indexed by the controller's own bone list, so another controller needs
    // new ones.
    bonesBound = false;
}

// A path is loaded at most once, an asset other than the bound one is bound, and otherwise nothing
// happens, so frequent calls are cheap. After a failed load both pointers are null, the result is
// false and the file is not tried again.
bool Animator::EnsureBound() {
    if (controller.asset == nullptr && !controller.path.empty() && !loadTried) {
        loadTried = true;
        controller.asset = AnimatorController::Load(controller.path);
    }
    if (controller.asset.get() != bound)
        BindController(controller.asset, controller.path);
    return bound != nullptr;
}

// ---- parameters ---------------------------------------------------------------------------------------------

int Animator::Parameter(std::int32_t id, std::string_view name, AnimatorController::ParameterType wanted,
                        bool triggerAsBool) const {
    // Turns an id into the slot index for the typed setters and getters; -1 makes them do nothing
    // or give a zero value. The name is used only in the message.
    Mutable().EnsureBound();
    int index = parameters.Find(id);
    if (index < 0) {
        if (FirstReport(kReportParameter, id)) {
            Log::Warning("Animator on \"" + Name() + "\": parameter " + Label(id, name) + " does not exist" +
                             (bound == nullptr ? " (the animator has no controller)" : ""),
                         this);
        }
        return -1;
    }
    AnimatorController::ParameterType type = parameters.Type(index);
    // Only GetBool() passes triggerAsBool, so a trigger can be read as a bool but not written with
    // SetBool().
    if (type == wanted || (triggerAsBool && type == AnimatorController::ParameterType::Trigger))
        return index;
    if (FirstReport(kReportParameter, id)) {
        Log::Warning("Animator on \"" + Name() + "\": parameter \"" + parameters.Name(index) + "\" is a " +
                         TypeName(type) + ", not a " + TypeName(wanted) + "; the call has no effect",
                     this);
    }
    return -1;
}

void Animator::SetFloat(std::int32_t id, float value, std::string_view name) {
    if (int i = Parameter(id, name, AnimatorController::ParameterType::Float, false); i >= 0)
        parameters.SetFloat(i, value);
}

float Animator::GetFloat(std::int32_t id, std::string_view name) const {
    int i = Parameter(id, name, AnimatorController::ParameterType::Float, false);
    return i >= 0 ? parameters.Float(i) : 0.0f;
}

void Animator::SetInteger(std::int32_t id, int value, std::string_view name) {
    if (int i = Parameter(id, name, AnimatorController::ParameterType::Int, false); i >= 0)
        parameters.SetInt(i, value);
}

int Animator::GetInteger(std::int32_t id, std::string_view name) const {
    int i = Parameter(id, name, AnimatorController::ParameterType::Int, false);
    return i >= 0 ? parameters.Int(i) : 0;
}

void Animator::SetBool(std::int32_t id, bool value, std::string_view name) {
    if (int i = Parameter(id, name, AnimatorController::ParameterType::Bool, false); i >= 0)
        parameters.SetBool(i, value);
}

bool Animator::GetBool(std::int32_t id, std::string_view name) const {
    int i = Parameter(id, name, AnimatorController::ParameterType::Bool, true);
    return i >= 0 && parameters.Bool(i);
}

void Animator::SetTrigger(std::int32_t id, std::string_view name) {
    if (int i = Parameter(id, name, AnimatorController::ParameterType::Trigger, false); i >= 0)
        parameters.SetTrigger(i);
}

void Animator::ResetTrigger(std::int32_t id, std::string_view name) {
    if (int i = Parameter(id, name, AnimatorController::ParameterType::Trigger, false); i >= 0)
        parameters.SetBool(i, false);
}

// Asks the table directly, because Parameter() would log an unknown id.
bool Animator::HasParameter(std::int32_t id) const {
    Mutable().EnsureBound();
    return parameters.Find(id) >= 0;
}

int Animator::ParameterCount() const {
    Mutable().EnsureBound();
    return parameters.Count();
}

// ---- layers and states --------------------------------------------------------------------------------------

int Animator::LayerCount() const {
    Mutable().EnsureBound();
    return machine.LayerCount();
}

// Layer names may repeat, and the first match wins. An unknown name gives -1 without a report;
// Play() and CrossFade() take that -1 as a search through the layers, while SetLayerWeight()
// reports it as out of range.
int Animator::GetLayerIndex(std::string_view layerName) const {
    if (!Mutable().EnsureBound())
        return -1;
    const std::vector<AnimatorController::Layer>& layers = bound->Layers();
    for (std::size_t i = 0; i < layers.size(); ++i) {
        if (layers[i].name == layerName)
            return static_cast<int>(i);
    }
    return -1;
}

bool Animator::ValidLayer(int layer) const {
    Mutable().EnsureBound();
    if (layer >= 0 && layer < machine.LayerCount())
        return true;
    if (FirstReport(kReportLayer, layer)) {
        Log::Error("Animator on \"" + Name() + "\": layer index " + std::to_string(layer) +
                       " is out of range (the controller has " + std::to_string(machine.LayerCount()) + " layers)",
                   this);
    }
    return false;
}

float Animator::GetLayerWeight(int layer) const {
    return ValidLayer(layer) ? machine.LayerWeight(layer) : 0.0f;
}

void Animator::SetLayerWeight(int layer, float weight) {
    if (ValidLayer(layer))
        machine.SetLayerWeight(layer, Mathf::Clamp01(weight));
}

AnimatorStateInfo Animator::GetCurrentStateInfo(int layer) const {
    return ValidLayer(layer) ? machine.CurrentStateInfo(layer) : AnimatorStateInfo{};
}

AnimatorStateInfo Animator::GetNextStateInfo(int layer) const {
    return ValidLayer(layer) ? machine.NextStateInfo(layer) : AnimatorStateInfo{};
}

bool Animator::IsInTransition(int layer) const {
    return ValidLayer(layer) && machine.InTransition(layer);
}

void Animator::Play(std::string_view stateName, int layer, float normalizedTime) {
    PlayState(NameHash(stateName), stateName, layer, normalizedTime, 0.0f);
}

void Animator::Play(std::int32_t stateId, int layer, float normalizedTime) {
    PlayState(stateId, {}, layer, normalizedTime, 0.0f);
}

void Animator::CrossFade(std::string_view stateName, float duration, int layer, float normalizedTime) {
    PlayState(NameHash(stateName), stateName, layer, normalizedTime, duration);
}

void Animator::CrossFade(std::int32_t stateId, float duration, int layer, float normalizedTime) {
    PlayState(stateId, {}, layer, normalizedTime, duration);
}

// A negative layer starts a search that stops with layer at the first one that has the state. If
// none has it, layer ends one past the last, but state is still -1 and the function returns before
// using it.
void Animator::PlayState(std::int32_t stateId, std::string_view name, int layer, float normalizedTime, float duration) {
    EnsureBound();
    int state = -1;
    if (layer < 0) {
        for (layer = 0; layer < machine.LayerCount(); ++layer) {
            state = bound->FindState(layer, stateId);
            if (state >= 0)
                break;
        }
    } else if (ValidLayer(layer)) {
        state = bound->FindState(layer, stateId);
    } else {
        return;
    }
    if (state < 0) {
        if (FirstReport(kReportState, stateId)) {
            Log::Warning("Animator on \"" + Name() + "\": state " + Label(stateId, name) + " could not be found" +
                             (bound == nullptr ? " (the animator has no controller)" : ""),
                         this);
        }
        return;
    }
    // Negative times start at 0, and so does NaN, for which the comparison is false.
    float start = normalizedTime > 0.0f ? normalizedTime : 0.0f;
    machine.CrossFade(layer, state, duration, start);
    ++generation;
}

// ---- bones --------------------------------------------------------------------------------------------------

Transform* Animator::GetBoneTransform(HumanBodyBones bone) const {
    // A non-empty avatar answers alone: a bone it lacks is not looked up in the controller's map.
    // Paths start at the animator's own transform.
    const HumanBoneMap* map = &avatar;
    if (map->Empty()) {
        Mutable().EnsureBound();
        if (bound == nullptr)
            return nullptr;
        map = &bound->HumanBones();
    }
    const std::string& path = map->Path(bone);
    if (path.empty() || GetTransform() == nullptr)
        return nullptr;
    return GetTransform()->Find(path);
}

bool Animator::IsHuman() const {
    if (!avatar.Empty())
        return true;
    Mutable().EnsureBound();
    return bound != nullptr && !bound->HumanBones().Empty();
}

// The lookup waits for the next Evaluate(), so rig changes made until then are included.
void Animator::Rebind() {
    bonesBound = false;
}

// Builds the per-bone arrays, which share the index order of BonePaths(). Without a controller
// they become empty and ApplyPose() has nothing to do.
void Animator::BindBones() {
    bonesBound = true;
    const std::size_t count = bound != nullptr ? bound->BonePaths().size() : 0;
    bones.assign(count, Ref<Transform>());
    boneChannels.assign(count, 0);
    restPose.assign(count, BonePose{});
    pose.assign(count, BonePose{});
    scratchA.assign(count, BonePose{});
    scratchB.assign(count, BonePose{});
    if (count == 0)
        return;
    // A channel counts if some layer animates it: position on bone 3 in one layer and rotation on
    // it in another set both bits. ApplyPose() writes only these channels and leaves the others to
    // different code.
    for (const AnimatorController::Layer& layer : bound->Layers()) {
        for (std::size_t b = 0; b < count; ++b)
            boneChannels[b] |= layer.boneChannels[b];
    }
    Transform* self = GetTransform();
    for (std::size_t b = 0; b < count; ++b) {
        const std::string& path = bound->BonePaths()[b];
        Transform* t = path.empty() ? self : self->Find(path);
        if (t == nullptr) {
            if (FirstReport(kReportPath, NameHash(path))) {
                Log::Warning("Animator on \"" + Name() + "\": the animated path \"" + path +
                                 "\" is not found below the object; its tracks are ignored",
                             this);
            }
            // The slot stays null, so the other bones keep their indexes and ApplyPose() passes
            // over this one.
            continue;
        }
        bones[b] = t;
        restPose[b] = BonePose{t->LocalPosition(), t->LocalRotation(), t->LocalScale()};
    }
}

void Animator::ApplyPose() {
    if (bound == nullptr || bones.empty())
        return;
    machine.SamplePose(restPose.data(), scratchA.data(), scratchB.data(), pose.data());
    for (std::size_t b = 0; b < bones.size(); ++b) {
        Transform* t = bones[b].Get();
        if (t == nullptr)
            continue;
        // A bone the pose leaves where it is is not touched: moving it would mark its whole subtree moved.
        std::uint8_t channels = boneChannels[b];
        if ((channels & AnimatorController::kChannelPosition) != 0 && !t->LocalPosition().Equals(pose[b].position))
            t->SetLocalPosition(pose[b].position);
        // Compared in normalised form, so a blended quaternion that differs only in length does
        // not count as a change.
        if ((channels & AnimatorController::kChannelRotation) != 0 &&
            !t->LocalRotation().Equals(Quaternion::Normalize(pose[b].rotation)))
            t->SetLocalRotation(pose[b].rotation);
        if ((channels & AnimatorController::kChannelScale) != 0 && !t->LocalScale().Equals(pose[b].scale))
            t->SetLocalScale(pose[b].scale);
    }
}

// ---- evaluation ---------------------------------------------------------------------------------------------

void Animator::Evaluate(float deltaTime) {
    if (!EnsureBound())
        return;
    // Done before the state machine runs, so the rest pose is taken before an event handler can
    // move the bones.
    if (!bonesBound)
        BindBones();
    // Keeps the clips alive while event handlers run, even if one of them swaps the controller.
    std::shared_ptr<const AnimatorController> keep = controller.asset;
    ObjectHandle self = Handle();
    EventDispatcher dispatcher(*this, generation,
                               [](const Animator& a, std::int32_t id) { return a.FirstReport(kReportEvent, id); });
    // A speed or time of 0 or less gives a step of 0, so playback does not run backwards but the
    // pose is still written. Speed 0.5 with 0.02 seconds gives 0.01.
    float step = speed > 0.0f && deltaTime > 0.0f ? deltaTime * speed : 0.0f;
    machine.Advance(step, parameters, dispatcher);
    // Members, parameters included, may be touched only after this check, since a handler can have
    // destroyed the animator.
    if (Object::Resolve(self) == nullptr)
        return;
    parameters.ApplyConsumed();
    // A handler may have swapped the controller; the new one needs its own bone arrays before
    // sampling, as the old ones can have the wrong size.
    if (!EnsureBound())
        return;
    if (!bonesBound)
        BindBones();
    ApplyPose();
}

}  // namespace engine
