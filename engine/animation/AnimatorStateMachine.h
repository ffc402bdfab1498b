#pragma once

#include <cstdint>
#include <vector>

#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimatorController.h"
#include "engine/animation/AnimatorParameters.h"
#include "engine/animation/AnimatorStateInfo.h"
#include "engine/animation/BonePose.h"

namespace engine {

/// The playback of every layer of one animator: which state plays, how far it is, the transition under way,
/// the events passed, and the pose that results. It owns no transforms; the Animator feeds it time and
/// parameters and writes the pose it samples to the bones.
///
/// Per layer and Advance(): the playing state (and, during a transition, the incoming one) moves on by the
/// time step times the state's speed and fires the events it passed; a finished transition hands over to its
/// target; otherwise the first transition whose conditions hold is taken, "Any State" ones first, each group in
/// file order, one per layer and evaluation. A transition with an exit time is only taken in the step in which
/// the state's normalised time passes that point (again on each loop when the time is below 1 and the state
/// loops). A transition under way is not interrupted; triggers wait meanwhile.
class AnimatorStateMachine {
public:
    /// Receives the events passed during Advance().
    class EventSink {
    public:
        /// Sinks are used through this interface.
        virtual ~EventSink() = default;
        /// Delivers one event; returns false to end the evaluation at once (the animator was destroyed or
        /// changed its controller or state meanwhile), after which the machine must not be touched again
        /// unless it is still bound.
        virtual bool FireEvent(const AnimationClip::Event& event) = 0;
    };

    /// Starts every layer in its default state at time 0 with its default weight. The controller must outlive
    /// the binding; null unbinds.
    void Bind(const AnimatorController* controller);
    /// Moves every layer on by `deltaTime` seconds (see the class comment) and marks the triggers the taken
    /// transitions used on `parameters`. Returns false when the sink ended the evaluation.
    bool Advance(float deltaTime, AnimatorParameters& parameters, EventSink& sink);
    /// Computes the pose of every bone of the controller: starts from `rest`, then each layer's state (blended
    /// with the incoming one during a transition) overrides the channels it animates by the layer's weight.
    /// All four arrays hold one entry per bone; `scratchA` and `scratchB` are working space.
    void SamplePose(const BonePose* rest, BonePose* scratchA, BonePose* scratchB, BonePose* out) const;

    /// Number of layers of the bound controller.
    int LayerCount() const { return static_cast<int>(layers.size()); }
    /// The state `layer` plays (the outgoing one during a transition).
    AnimatorStateInfo CurrentStateInfo(int layer) const;
    /// The incoming state of a transition under way on `layer`, or an all-zero record.
    AnimatorStateInfo NextStateInfo(int layer) const;
    /// True while `layer` blends from one state to another.
    bool InTransition(int layer) const { return layers[layer].inTransition; }
    /// Jumps `layer` to `state` at `normalizedTime`, ending any transition.
    void Play(int layer, int state, float normalizedTime);
    /// Blends `layer` from its current state to `state` over `duration` seconds (a jump when it is 0 or less).
    void CrossFade(int layer, int state, float duration, float normalizedTime);
    /// The weight by which `layer` overrides the layers before it (the first layer always counts fully).
    float LayerWeight(int layer) const { return layers[layer].weight; }
    /// Sets the weight of `layer`.
    void SetLayerWeight(int layer, float weight) { layers[layer].weight = weight; }

private:
    struct Playback {
        int state = -1;
        double time = 0.0;
        bool fresh = true;  // entered since the last step: an event or exit time at the entry time still counts
    };
    struct LayerRuntime {
        Playback current;
        Playback next;
        bool inTransition = false;
        float elapsed = 0.0f;
        float duration = 0.0f;
        float weight = 1.0f;
    };

    double StateLength(const AnimatorController::State& state) const;
    bool Step(int layer, Playback& playback, float deltaTime, EventSink& sink, double& outFrom);
    bool FireEvents(const AnimatorController::State& state, double from, double to, EventSink& sink) const;
    int ChooseTransition(int layer, double from, const AnimatorParameters& parameters) const;
    void StartTransition(int layer, const AnimatorController::Transition& transition);
    void SampleState(const AnimatorController::Layer& layer, const Playback& playback, BonePose* pose) const;
    AnimatorStateInfo Info(int layer, const Playback& playback) const;

    const AnimatorController* controller = nullptr;
    std::vector<LayerRuntime> layers;
};

}  // namespace engine
