/*
 * Holds one animator's parameter values in a vector parallel to the controller's Parameters(), so
 * one index serves both. Bind() fills it, conditions are tested by Holds(), and taken transitions
 * pass through MarkConsumed() until ApplyConsumed() ends the evaluation.
 */
#include "engine/animation/AnimatorParameters.h"

namespace engine {

void AnimatorParameters::Bind(const AnimatorController* newController) {
    controller = newController;
    values.clear();
    anyConsumed = false;
    if (controller == nullptr)
        return;
    for (const AnimatorController::Parameter& p : controller->Parameters()) {
        Value v;
        v.f = p.defaultFloat;
        v.i = p.defaultInt;
        // A trigger starts cleared even if its `defaultBool` is true.
        v.b = p.type == AnimatorController::ParameterType::Bool && p.defaultBool;
        values.push_back(v);
    }
}

int AnimatorParameters::Find(std::int32_t nameHash) const {
    return controller != nullptr ? controller->FindParameter(nameHash) : -1;
}

// Needs a bound controller and a valid index; Find() gives -1 otherwise.
AnimatorController::ParameterType AnimatorParameters::Type(int index) const {
    return controller->Parameters()[index].type;
}

const std::string& AnimatorParameters::Name(int index) const {
    return controller->Parameters()[index].name;
}

// An empty condition list is the caller's concern; this tests one condition, with strict limits:
// threshold 0.1 fails Greater at exactly 0.1.
bool AnimatorParameters::Holds(const AnimatorController::Condition& c) const {
    using Mode = AnimatorController::ConditionMode;
    const Value& v = values[c.parameter];
    // Ints compare as floats, which is exact for every count a game keeps in a parameter.
    float number = Type(c.parameter) == AnimatorController::ParameterType::Int ? static_cast<float>(v.i) : v.f;
    switch (c.mode) {
        case Mode::If:
            return v.b;
        case Mode::IfNot:
            return !v.b;
        case Mode::Greater:
            return number > c.threshold;
        case Mode::Less:
            return number < c.threshold;
        case Mode::Equals:
            return number == c.threshold;
        case Mode::NotEqual:
            return number != c.threshold;
    }
    return false;
}

void AnimatorParameters::MarkConsumed(const std::vector<AnimatorController::Condition>& conditions) {
    for (const AnimatorController::Condition& c : conditions) {
        if (Type(c.parameter) == AnimatorController::ParameterType::Trigger) {
            // `b` stays true here, so Holds() still passes for layers evaluated later.
            values[c.parameter].consumed = true;
            anyConsumed = true;
        }
    }
}

void AnimatorParameters::ApplyConsumed() {
    if (!anyConsumed)
        return;
    for (Value& v : values) {
        // SetTrigger() may have removed the mark since, in which case the trigger survives
        // although `anyConsumed` is true.
        if (v.consumed) {
            v.b = false;
            v.consumed = false;
        }
    }
    anyConsumed = false;
}

}  // namespace engine
