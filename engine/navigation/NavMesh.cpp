/*
 * Bakes a navigation mesh from box colliders and answers point and path queries on it through
 * Detour. Baking walks the scene tree for sources, then Install takes a cached or freshly built
 * mesh and hands it to NavWorld, which holds the mesh the queries read. Nothing is stored here, so
 * a mesh must be installed before SamplePosition or CalculatePath can succeed.
 */
#include "engine/navigation/NavMesh.h"

#include <cmath>
#include <string>

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include "engine/core/Log.h"
#include "engine/navigation/NavMeshBakeCache.h"
#include "engine/navigation/NavMeshBuilder.h"
#include "engine/navigation/NavWorld.h"
#include "engine/navigation/NavigationStatic.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace engine {

namespace {

// Keeps the low 16 bits of the mask, since Detour's polygon flags are 16 bits wide: -1 becomes
// 0xFFFF, 5 admits bits 0 and 2, and 0 matches no polygon.
dtQueryFilter FilterFor(int areaMask) {
    dtQueryFilter filter;
    filter.setIncludeFlags(static_cast<unsigned short>(areaMask & 0xFFFF));
    filter.setExcludeFlags(0);
    return filter;
}

// Passes the marker in force down the tree: an enabled marker on an object replaces the inherited
// one for its subtree, while a disabled one leaves the inherited marker in place. An inactive
// object ends the walk for its whole branch.
void Visit(GameObject* go, const NavigationStatic* marker, std::vector<NavMeshBuildSource>& out) {
    if (!go->ActiveSelf())
        return;
    if (auto* own = go->GetComponent<NavigationStatic>(); own != nullptr && own->Enabled())
        marker = own;
    // A rigid body excludes only this object's own boxes; the children are still visited with the
    // same marker.
    if (marker != nullptr && go->GetComponent<Rigidbody>() == nullptr) {
        for (Component* c : go->Components()) {
            auto* box = dynamic_cast<BoxCollider*>(c);
            if (box == nullptr || !box->Enabled() || box->isTrigger || box->IsDestroying())
                continue;
            const ColliderShape s = box->WorldShape();
            out.push_back(NavMeshBuildSource{s.center, s.rotation, s.halfExtents * 2.0f, marker->walkable});
        }
    }
    Transform* t = go->GetTransform();
    for (int i = 0; i < t->ChildCount(); ++i)
        Visit(t->GetChild(i)->GetGameObject(), marker, out);
}

bool Install(const std::vector<NavMeshBuildSource>& sources, const NavMeshBuildSettings& settings, Scene owner,
             const std::string& what) {
    int size = 0;
    const char* error = nullptr;
    // A bake found for the same sources and settings skips the build; either way size describes
    // the returned data.
    unsigned char* data = NavMeshBakeCache::Find(sources, settings, size);
    if (data == nullptr) {
        data = NavMeshBuilder::Build(sources, settings, size, error);
        if (data != nullptr)
            NavMeshBakeCache::Keep(sources, settings, data, size);
    }
    if (data == nullptr) {
        Log::Warning("navigation mesh of " + what + " was not made: " + (error != nullptr ? error : "unknown error"));
        if (NavWorld* w = NavWorld::Current())
            w->SetMesh(nullptr, 0, Scene());
        return false;
    }
    NavWorld::Get().SetMesh(data, size, owner);
    return NavWorld::Get().HasMesh();
}

}  // namespace

bool NavMesh::Bake(const std::vector<NavMeshBuildSource>& sources, const NavMeshBuildSettings& settings) {
    return Install(sources, settings, Scene(), "the given sources");
}

void NavMesh::CollectSources(Scene scene, std::vector<NavMeshBuildSource>& outSources) {
    std::vector<GameObject*> roots;
    scene.GetRootGameObjects(roots);
    for (GameObject* root : roots)
        Visit(root, nullptr, outSources);
}

bool NavMesh::BakeScene(Scene scene) {
    std::vector<NavMeshBuildSource> sources;
    CollectSources(scene, sources);
    // Returns before Install, so a scene without sources leaves the current mesh in place, whereas
    // a failed build drops it.
    if (sources.empty())
        return false;
    return Install(sources, NavMeshBuildSettings::FromProject(), scene, "scene \"" + scene.Name() + "\"");
}

long long NavMesh::PathsPlanned() {
    return NavWorld::pathsPlanned;
}

void NavMesh::Clear() {
    if (NavWorld* w = NavWorld::Current())
        w->SetMesh(nullptr, 0, Scene());
}

bool NavMesh::HasMesh() {
    NavWorld* w = NavWorld::Current();
    return w != nullptr && w->HasMesh();
}

bool NavMesh::SamplePosition(const Vector3& source, NavMeshHit& outHit, float maxDistance, int areaMask) {
    outHit = NavMeshHit();
    NavWorld* w = NavWorld::Current();
    // The negated comparison refuses NaN along with negative distances.
    if (w == nullptr || !w->HasMesh() || !(maxDistance >= 0.0f))
        return false;
    // An infinite distance would give the search box infinite extents, so it is replaced by a
    // large finite one.
    const float reach = std::isfinite(maxDistance) ? maxDistance : 1e6f;
    Vector3 point;
    const dtPolyRef ref = w->Nearest(source, Vector3(reach, reach, reach), FilterFor(areaMask), point);
    if (ref == 0)
        return false;
    const float distance = Vector3::Distance(source, point);
    // The search box reaches farther at its corners than along its axes: with maxDistance 2 a
    // corner lies about 3.46 away, so the real distance is checked too.
    if (distance > maxDistance)
        return false;
    unsigned char area = 0;
    w->Query()->getAttachedNavMesh()->getPolyArea(ref, &area);
    outHit.position = point;
    outHit.distance = distance;
    outHit.normal = Vector3::Up();
    outHit.mask = 1 << area;
    outHit.hit = true;
    return true;
}

bool NavMesh::CalculatePath(const Vector3& from, const Vector3& to, NavMeshPath& outPath, int areaMask) {
    // Cleared first, so each early return leaves an invalid path without corners.
    outPath.corners.clear();
    outPath.status = NavMeshPathStatus::PathInvalid;
    NavWorld* w = NavWorld::Current();
    if (w == nullptr || !w->HasMesh())
        return false;
    const dtQueryFilter filter = FilterFor(areaMask);
    const Vector3 reach(2.0f, 2.0f, 2.0f);
    Vector3 start, end;
    const dtPolyRef startRef = w->Nearest(from, reach, filter, start);
    const dtPolyRef endRef = w->Nearest(to, reach, filter, end);
    if (startRef == 0 || endRef == 0)
        return false;
    dtPolyRef path[NavWorld::kMaxPath];
    int count = 0;
    const float s[3] = {start.x, start.y, start.z};
    float e[3] = {end.x, end.y, end.z};
    const dtStatus status = w->Query()->findPath(startRef, endRef, s, e, &filter, path, &count, NavWorld::kMaxPath);
    if (dtStatusFailed(status) || count == 0)
        return false;
    // A path cut off at kMaxPath polygons also ends short of endRef and counts as partial.
    const bool partial = dtStatusDetail(status, DT_PARTIAL_RESULT) || path[count - 1] != endRef;
    // Pulls the end point onto the last polygon reached, because the corners are computed only
    // through the polygons in path.
    if (partial)
        w->Query()->closestPointOnPoly(path[count - 1], e, e, nullptr);
    float corners[NavWorld::kMaxPath * 3];
    int cornerCount = 0;
    w->Query()->findStraightPath(s, e, path, count, corners, nullptr, nullptr, &cornerCount, NavWorld::kMaxPath, 0);
    for (int i = 0; i < cornerCount; ++i)
        outPath.corners.emplace_back(corners[i * 3], corners[i * 3 + 1], corners[i * 3 + 2]);
    outPath.status = partial ? NavMeshPathStatus::PathPartial : NavMeshPathStatus::PathComplete;
    return true;
}

}  // namespace engine
