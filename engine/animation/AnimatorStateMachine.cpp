/*
 * Plays each layer's states over time and turns the result into one pose. Advance moves a layer's
 * playback through Step, which fires the events passed, and then either carries a running fade
 * forward or asks ChooseTransition for a new one over the same stretch of time. SamplePose is a
 * separate, read-only pass over the playback times that Advance, Play or CrossFade left behind.
 * Bind has to come first, because it creates the per-layer records that the other methods index.
 * Playback times are kept in seconds; normalised values are converted on the way in and out.
 */
#include "engine/animation/AnimatorStateMachine.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// An event or exit time exactly at the moment a state is entered belongs to that state's first step.
constexpr double kEntryEpsilon = 1e-6;
// A tiny looping clip under a long frame would otherwise fire its events thousands of times in one step.
constexpr double kMaxLoopsPerStep = 64.0;

bool ExitTimePassed(const AnimatorController::Transition& t, const AnimatorController::State& state, double from,
                    double to, double length) {
    double e = t.exitTime;
    double p = from / length;
    double n = to / length;
    if (state.loop && e < 1.0) {
        // The first crossing point e + k (k = 0, 1, ...) after p.
        double k = std::max(0.0, std::floor(p - e) + 1.0);
        return e + k <= n;
    }
    // One crossing only: a state that does not loop, or an exit time of 1 or more. An exit time of
    // 1.5 on a looping state passes once, halfway through the second loop.
    return p < e && e <= n;
}

}  // namespace

void AnimatorStateMachine::Bind(const AnimatorController* newController) {
    controller = newController;
    layers.clear();
    if (controller == nullptr)
        return;
    for (const AnimatorController::Layer& layer : controller->Layers()) {
        LayerRuntime rt;
        // A state of -1 marks a layer with nothing to play; CrossFade, SamplePose and Info test
        // for it before they index the states.
        rt.current.state = layer.states.empty() ? -1 : layer.defaultState;
        rt.weight = layer.defaultWeight;
        layers.push_back(rt);
    }
}

// Callers divide by this length, so it must not be zero. With the fallback of 1, normalised time
// equals seconds for a state without a usable clip.
double AnimatorStateMachine::StateLength(const AnimatorController::State& state) const {
    if (state.clip >= 0) {
        float length = controller->Clips()[state.clip].clip->Length();
        if (length > 0.0f)
            return length;
    }
    return 1.0;
}

bool AnimatorStateMachine::Advance(float deltaTime, AnimatorParameters& parameters, EventSink& sink) {
    if (controller == nullptr)
        return true;
    for (int l = 0; l < static_cast<int>(layers.size()); ++l) {
        const AnimatorController::Layer& layer = controller->Layers()[l];
        if (layer.states.empty())
            continue;
        double from = 0.0;
        // A false result must leave at once: the handler may have rebound the machine, and `layer`
        // and the layer records could then refer to freed data.
        if (!Step(l, layers[l].current, deltaTime, sink, from))
            return false;
        // Both states keep moving and firing events during a fade. The fade itself runs on plain
        // `deltaTime`, not scaled by either state's speed.
        if (layers[l].inTransition) {
            double ignored = 0.0;
            if (!Step(l, layers[l].next, deltaTime, sink, ignored))
                return false;
            LayerRuntime& rt = layers[l];
            rt.elapsed += deltaTime;
            if (rt.elapsed >= rt.duration) {
                // The incoming playback is copied with its time, so it carries on without a jump.
                // The layer looks for its next transition in the following Advance at the
                // earliest.
                rt.current = rt.next;
                rt.inTransition = false;
            }
            continue;
        }
        int taken = ChooseTransition(l, from, parameters);
        if (taken >= 0) {
            const AnimatorController::Transition& transition = layer.transitions[taken];
            // ChooseTransition only reads the parameters, so marking is left to this point and
            // covers the taken transition alone.
            parameters.MarkConsumed(transition.conditions);
            StartTransition(l, transition);
        }
    }
    return true;
}

bool AnimatorStateMachine::Step(int layer, Playback& playback, float deltaTime, EventSink& sink, double& outFrom) {
    const AnimatorController::State& state = controller->Layers()[layer].states[playback.state];
    // Intervals exclude their start, so a fresh state begins slightly earlier: entered at 0, it
    // steps from -0.000001, and an event at time 0 is included. This works even when `deltaTime`
    // is 0.
    double from = playback.fresh ? playback.time - kEntryEpsilon : playback.time;
    playback.time += static_cast<double>(deltaTime) * state.speed;
    playback.fresh = false;
    outFrom = from;
    // Past this call `playback` may be gone: an event handler may have rebound the animator.
    return FireEvents(state, from, playback.time, sink);
}

// Fires events in the interval (from, to]. Leaving out the start and including the end means that
// an event on the border of two steps fires once. A step that stands still or runs backwards fires
// nothing.
bool AnimatorStateMachine::FireEvents(const AnimatorController::State& state, double from, double to,
                                      EventSink& sink) const {
    if (state.clip < 0 || !(to > from))
        return true;
    const AnimationClip& clip = *controller->Clips()[state.clip].clip;
    const std::vector<AnimationClip::Event>& events = clip.Events();
    if (events.empty())
        return true;
    double length = clip.Length();
    // A zero length is handled here as well, which keeps it out of the divisions below.
    if (!state.loop || length <= 0.0) {
        for (const AnimationClip::Event& e : events) {
            if (from < e.time && e.time <= to && !sink.FireEvent(e))
                return false;
        }
        return true;
    }
    double lastLoop = std::floor(to / length);
    // Visits each loop the step touches. With length 2 and a step from 1.9 to 4.1, loops 0 to 2
    // are tried, and an event at 0.05 fires at 2.05 and 4.05. The 0 covers a fresh entry, where
    // `from` is just negative; the cap drops the oldest loops and keeps the latest.
    double firstLoop = std::max({0.0, std::floor(from / length), lastLoop - kMaxLoopsPerStep});
    for (double k = firstLoop; k <= lastLoop; k += 1.0) {
        double base = k * length;
        for (const AnimationClip::Event& e : events) {
            double t = base + e.time;
            if (from < t && t <= to && !sink.FireEvent(e))
                return false;
        }
    }
    return true;
}

// Returns an index into the layer's transitions, or -1 when none holds. `from` must be the start
// of the step just made, since exit times are judged against that step.
int AnimatorStateMachine::ChooseTransition(int layer, double from, const AnimatorParameters& parameters) const {
    const AnimatorController::Layer& l = controller->Layers()[layer];
    const Playback& current = layers[layer].current;
    const AnimatorController::State& state = l.states[current.state];
    double length = StateLength(state);
    auto holds = [&](const AnimatorController::Transition& t) {
        if (t.hasExitTime && !ExitTimePassed(t, state, from, current.time, length))
            return false;
        // An empty condition list counts as true, so a transition with only an exit time is taken
        // as soon as that time is passed.
        return std::all_of(t.conditions.begin(), t.conditions.end(),
                           [&](const AnimatorController::Condition& c) { return parameters.Holds(c); });
    };
    for (int index : l.anyStateTransitions) {
        const AnimatorController::Transition& t = l.transitions[index];
        // Without this test, a condition that stays true would restart the state again and again.
        if (!t.canTransitionToSelf && t.to == current.state)
            continue;
        if (holds(t))
            return index;
    }
    for (int index : state.transitions) {
        if (holds(l.transitions[index]))
            return index;
    }
    return -1;
}

void AnimatorStateMachine::StartTransition(int layer, const AnimatorController::Transition& transition) {
    CrossFade(layer, transition.to, transition.duration, transition.offset);
}

void AnimatorStateMachine::Play(int layer, int state, float normalizedTime) {
    const AnimatorController::State& s = controller->Layers()[layer].states[state];
    LayerRuntime& rt = layers[layer];
    // Half of a 2 second clip becomes 1.0 seconds. Marking the playback fresh lets an event
    // exactly at that time fire in the next step.
    rt.current = Playback{state, static_cast<double>(normalizedTime) * StateLength(s), true};
    rt.inTransition = false;
}

void AnimatorStateMachine::CrossFade(int layer, int state, float duration, float normalizedTime) {
    // Written as a negation so that a NaN duration also jumps. A layer that plays nothing has no
    // pose to fade from.
    if (!(duration > 0.0f) || layers[layer].current.state < 0) {
        Play(layer, state, normalizedTime);
        return;
    }
    const AnimatorController::State& s = controller->Layers()[layer].states[state];
    LayerRuntime& rt = layers[layer];
    // During a running fade this replaces the incoming state and restarts the fade, while the
    // outgoing state plays on untouched.
    rt.next = Playback{state, static_cast<double>(normalizedTime) * StateLength(s), true};
    rt.inTransition = true;
    rt.elapsed = 0.0f;
    rt.duration = duration;
}

void AnimatorStateMachine::SampleState(const AnimatorController::Layer& layer, const Playback& playback,
                                       BonePose* pose) const {
    const AnimatorController::State& state = layer.states[playback.state];
    if (state.clip < 0)
        return;
    const AnimatorController::ClipBinding& binding = controller->Clips()[state.clip];
    const AnimationClip& clip = *binding.clip;
    double length = clip.Length();
    float t = 0.0f;
    if (length > 0.0)
        t = static_cast<float>(state.loop ? std::fmod(playback.time, length) : std::min(playback.time, length));
    const std::vector<AnimationClip::Track>& tracks = clip.Tracks();
    for (std::size_t i = 0; i < tracks.size(); ++i) {
        BonePose& bone = pose[binding.trackBones[i]];
        const AnimationClip::Track& track = tracks[i];
        if (!track.position.empty())
            bone.position = AnimationClip::Sample(track.position, t);
        if (!track.rotation.empty())
            bone.rotation = AnimationClip::Sample(track.rotation, t);
        if (!track.scale.empty())
            bone.scale = AnimationClip::Sample(track.scale, t);
    }
}

void AnimatorStateMachine::SamplePose(const BonePose* rest, BonePose* scratchA, BonePose* scratchB,
                                      BonePose* out) const {
    if (controller == nullptr)
        return;
    const std::size_t boneCount = controller->BonePaths().size();
    std::copy(rest, rest + boneCount, out);
    for (std::size_t l = 0; l < layers.size(); ++l) {
        const AnimatorController::Layer& layer = controller->Layers()[l];
        const LayerRuntime& rt = layers[l];
        if (rt.current.state < 0)
            continue;
        // Resetting to the rest pose keeps the previous layer's values out of bones that this
        // state has no track for.
        for (int b : layer.bones)
            scratchA[b] = rest[b];
        SampleState(layer, rt.current, scratchA);
        if (rt.inTransition) {
            for (int b : layer.bones)
                scratchB[b] = rest[b];
            SampleState(layer, rt.next, scratchB);
            // 0.1 seconds into a fade of 0.4 gives a weight of 0.25 for the incoming state.
            float w = rt.duration > 0.0f ? Mathf::Clamp01(rt.elapsed / rt.duration) : 1.0f;
            for (int b : layer.bones)
                scratchA[b] = BonePose::Blend(scratchA[b], scratchB[b], w, layer.boneChannels[b]);
        }
        float weight = l == 0 ? 1.0f : Mathf::Clamp01(rt.weight);
        // Channels outside the bone's mask keep what the earlier layers produced.
        for (int b : layer.bones)
            out[b] = BonePose::Blend(out[b], scratchA[b], weight, layer.boneChannels[b]);
    }
}

AnimatorStateInfo AnimatorStateMachine::Info(int layer, const Playback& playback) const {
    AnimatorStateInfo info;
    if (playback.state < 0)
        return info;
    const AnimatorController::State& state = controller->Layers()[layer].states[playback.state];
    double length = StateLength(state);
    info.fullPathHash = state.fullPathHash;
    info.shortNameHash = state.nameHash;
    info.normalizedTime = static_cast<float>(playback.time / length);
    info.length = static_cast<float>(length);
    info.speed = state.speed;
    info.loop = state.loop;
    return info;
}

AnimatorStateInfo AnimatorStateMachine::CurrentStateInfo(int layer) const {
    return Info(layer, layers[layer].current);
}

AnimatorStateInfo AnimatorStateMachine::NextStateInfo(int layer) const {
    return layers[layer].inTransition ? Info(layer, layers[layer].next) : AnimatorStateInfo{};
}

}  // namespace engine
