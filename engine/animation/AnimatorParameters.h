#pragma once

#include <cstdint>
#include <vector>

#include "engine/animation/AnimatorController.h"

namespace engine {

/// The current values of a controller's parameters for one animator. Triggers are bools that transitions
/// consume: a transition marks the triggers it used, and ApplyConsumed() clears them once every layer has had
/// its turn, so that several layers can react to the same trigger in one evaluation.
class AnimatorParameters {
public:
    /// Starts from the defaults of `controller` (none when it is null). The controller must outlive the binding.
    void Bind(const AnimatorController* controller);
    /// Number of parameters.
    int Count() const { return static_cast<int>(values.size()); }
    /// The index of the parameter whose name hashes to `nameHash`, or -1.
    int Find(std::int32_t nameHash) const;
    /// The kind of parameter `index`.
    AnimatorController::ParameterType Type(int index) const;
    /// The declared name of parameter `index`.
    const std::string& Name(int index) const;

    /// A float by index; the index must be valid and of the matching kind (so for the calls below).
    float Float(int index) const { return values[index].f; }
    /// An int by index.
    int Int(int index) const { return values[index].i; }
    /// A bool, or whether a trigger is set, by index.
    bool Bool(int index) const { return values[index].b; }
    /// Sets a float by index.
    void SetFloat(int index, float value) { values[index].f = value; }
    /// Sets an int by index.
    void SetInt(int index, int value) { values[index].i = value; }
    /// Sets a bool, or sets or clears a trigger, by index.
    void SetBool(int index, bool value) { values[index].b = value; }
    /// Sets a trigger; one set again after a transition used it in this evaluation stays set for the next.
    void SetTrigger(int index) {
        values[index].b = true;
        values[index].consumed = false;
    }

    /// True when `condition` holds for the current values.
    bool Holds(const AnimatorController::Condition& condition) const;
    /// Notes that a taken transition used the triggers among `conditions`.
    void MarkConsumed(const std::vector<AnimatorController::Condition>& conditions);
    /// Clears the triggers noted by MarkConsumed().
    void ApplyConsumed();

private:
    struct Value {
        float f = 0.0f;
        int i = 0;
        bool b = false;
        bool consumed = false;
    };
    const AnimatorController* controller = nullptr;
    std::vector<Value> values;
    bool anyConsumed = false;
};

}  // namespace engine
