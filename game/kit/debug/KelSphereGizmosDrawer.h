#pragma once

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "game/kit/debug/KelGizmosDrawerBase.h"

/// Draws a sphere of Radius() around its object (a wire sphere unless IsWireframe() is false); nothing for a
/// radius of 0 or less. The centre follows the object: a value set through SetCenter() lasts until the next draw.
class KelSphereGizmosDrawer : public KelGizmosDrawerBase {
    ENGINE_TYPE(KelSphereGizmosDrawer, KelGizmosDrawerBase)
public:
    /// Made when the component is added; its settings come from the scene file.
    KelSphereGizmosDrawer() = default;

    /// Whether the sphere is drawn as three circles (true) or filled.
    bool IsWireframe() const { return _isWireframe; }
    /// Sets whether the sphere is drawn as three circles.
    void SetIsWireframe(bool value) { _isWireframe = value; }
    /// The sphere's colour.
    engine::Color GetColor() const { return _color; }
    /// Sets the sphere's colour.
    void SetColor(const engine::Color& value) { _color = value; }
    /// The sphere's radius in world units.
    float Radius() const { return _radius; }
    /// Sets the radius.
    void SetRadius(float value) { _radius = value; }
    /// The centre of the last draw.
    engine::Vector3 Center() const { return _center; }
    /// Sets the centre (the next draw puts it back on the object).
    void SetCenter(const engine::Vector3& value) { _center = value; }

protected:
    void OnGizmos() override;
    /// Draws the sphere at `center` with `radius`.
    virtual void DrawSphere(const engine::Vector3& center, float radius);

private:
    bool _isWireframe = true;
    engine::Color _color = engine::Color(0, 1, 0, 1);
    engine::Vector3 _center;
    float _radius = 0.0f;
};
