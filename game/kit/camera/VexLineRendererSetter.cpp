/*
 * Keeps a two-point line stretched between two transforms. Update settles what can be drawn in a
 * fixed order: the renderer first, then the target, then the start point, and only then are
 * positions written. The flags limit warnings to one each and stop the line being cleared again
 * while the target stays missing.
 */
#include "game/kit/camera/VexLineRendererSetter.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"

ENGINE_REGISTER(VexLineRendererSetter, "game.kit") {
    Field("startPoint", &VexLineRendererSetter::startPoint);
    Field("targetPoint", &VexLineRendererSetter::targetPoint);
}

engine::LineRenderer* VexLineRendererSetter::Line() {
    // The lookup repeats while the reference is empty, so a renderer added later is picked up even
    // after the warning.
    if (!lineRenderer)
        lineRenderer = GetComponent<engine::LineRenderer>();
    if (!lineRenderer && !lineWarned) {
        lineWarned = true;
        engine::Log::Warning(Name() + ": VexLineRendererSetter has no LineRenderer on its object; it draws nothing",
                             this);
    }
    return lineRenderer.Get();
}

void VexLineRendererSetter::SetPositions() {
    if (engine::LineRenderer* line = Line())
        line->SetPositionCount(2);
}

void VexLineRendererSetter::Start() {
    SetPositions();
}

void VexLineRendererSetter::SetTarget(engine::Transform* target) {
    SetPositions();
    targetPoint = target;
    // Re-arms the hiding step, so losing this target clears the line again.
    isTargetNulled = false;
}

engine::Vector3 VexLineRendererSetter::ToLineSpace(const engine::LineRenderer& line,
                                                   const engine::Vector3& world) const {
    // A renderer in local space reads points relative to its own transform: with that at (5, 0,
    // 0), unrotated and unscaled, world (7, 0, 0) becomes (2, 0, 0).
    return line.UseWorldSpace() ? world : line.GetTransform()->InverseTransformPoint(world);
}

void VexLineRendererSetter::Update() {
    engine::LineRenderer* line = Line();
    if (line == nullptr)
        return;
    engine::Transform* target = targetPoint.Get();
    if (target == nullptr) {
        if (!isTargetNulled) {
            line->SetPositionCount(0);
            isTargetNulled = true;
        }
        return;
    }
    engine::Transform* start = startPoint.Get();
    if (start == nullptr) {
        if (!startWarned) {
            startWarned = true;
            engine::Log::Warning(Name() + ": VexLineRendererSetter has no startPoint; the line stays hidden", this);
        }
        line->SetPositionCount(0);
        return;
    }
    // Restores the two slots after a hidden spell left the count at 0; the indices written below
    // need them.
    if (line->PositionCount() != 2)
        line->SetPositionCount(2);
    line->SetPosition(0, ToLineSpace(*line, start->Position()));
    line->SetPosition(1, ToLineSpace(*line, target->Position()));
}
