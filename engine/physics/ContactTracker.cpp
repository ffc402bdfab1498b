/*
 * Turns Bullet's contact manifolds into one begin event per pair of colliders. Collect can run
 * several times before a Dispatch and adds touching pairs to the table at `current`. Dispatch
 * lists the pairs absent from the other table, sorts them, swaps the roles of the tables and only
 * then calls hooks. Deliver finds both colliders again from their handles, decides between trigger
 * and contact, and addresses the low serial's side first.
 */
#include "engine/physics/ContactTracker.h"

#include <algorithm>

#include <btBulletDynamicsCommon.h>

#include "engine/core/HandleSnapshot.h"
#include "engine/physics/BodyProxy.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ColliderProxy.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace engine {

namespace {

// A point counts as touching at zero distance or deeper; Bullet keeps points a little apart too.
constexpr float kTouchDistance = 0.0f;

// Mixes both serials so that neighbouring values spread out; the last step folds high bits into
// the low ones, because Find keeps only the low bits.
std::size_t Hash(std::uint64_t low, std::uint64_t high) {
    std::uint64_t h = low * 0x9E3779B97F4A7C15ull ^ (high + 0x632BE59BD9B4E019ull + (low << 6) + (low >> 2));
    h ^= h >> 29;
    return static_cast<std::size_t>(h);
}

Vector3 VelocityOf(const ColliderProxy& p) {
    return p.body != nullptr ? p.body->velocityBefore : Vector3::Zero();
}

// The live collider behind a record's handle, if it is still the registration the record was made for.
Collider* Live(ObjectHandle handle, std::uint64_t serial) {
    auto* c = static_cast<Collider*>(Object::Resolve(handle));
    if (c == nullptr)
        return nullptr;
    const ColliderProxy* p = PhysicsWorld::ProxyOf(*c);
    return p != nullptr && p->serial == serial ? c : nullptr;
}

}  // namespace

// --- table --------------------------------------------------------------------------------------------------

std::size_t ContactTracker::Table::Find(std::uint64_t low, std::uint64_t high) const {
    // The mask works only for a power of two: the table starts at 64 slots (mask 63) and Grow
    // doubles it.
    const std::size_t mask = slots.size() - 1;
    std::size_t i = Hash(low, high) & mask;
    // Walks past slots held by other keys to the key's own slot or the first one with an old
    // stamp, which counts as free. FindOrAdd keeps at least half the slots free, so the walk ends.
    while (slots[i].stamp == stamp && (slots[i].low != low || slots[i].high != high))
        i = (i + 1) & mask;
    return i;
}

ContactTracker::Record* ContactTracker::Table::FindOrAdd(std::uint64_t low, std::uint64_t high, bool& added) {
    // Growing comes first because it replaces the array that `s` refers to. With 64 slots the 32nd
    // record still fits (64 > 64 is false) and the 33rd doubles the table (66 > 64).
    if ((records.size() + 1) * 2 > slots.size())
        Grow();
    Slot& s = slots[Find(low, high)];
    if (s.stamp == stamp) {
        added = false;
        return &records[static_cast<std::size_t>(s.record)];
    }
    added = true;
    s.stamp = stamp;
    s.low = low;
    s.high = high;
    s.record = static_cast<int>(records.size());
    records.emplace_back();
    Record& r = records.back();
    r.low = low;
    r.high = high;
    return &r;
}

bool ContactTracker::Table::Contains(std::uint64_t low, std::uint64_t high) const {
    return slots[Find(low, high)].stamp == stamp;
}

void ContactTracker::Table::Clear() {
    records.clear();
    // A new stamp makes all slots stale without a pass over the array. When the counter wraps to
    // 0, the mark of an unused slot, the stamps are wiped, or very old slots could match again.
    if (++stamp == 0) {
        for (Slot& s : slots)
            s.stamp = 0;
        stamp = 1;
    }
}

void ContactTracker::Table::Grow() {
    std::vector<Slot> old = std::move(slots);
    // New slots carry stamp 0 and read as free while Find places the live ones again; the larger
    // mask changes their home positions, and stale slots are dropped.
    slots.assign(old.size() * 2, Slot{});
    const std::uint32_t keep = stamp;
    for (const Slot& s : old) {
        if (s.stamp == keep)
            slots[Find(s.low, s.high)] = s;
    }
}

// --- tracking -----------------------------------------------------------------------------------------------

ContactTracker::ContactTracker() {
    for (Table& t : tables)
        t.records.reserve(64);
    fresh.reserve(64);
}

// Pairs that still touch afterwards count as new at the next Dispatch, because neither table
// remembers them.
void ContactTracker::Clear() {
    tables[0].Clear();
    tables[1].Clear();
    fresh.clear();
}

void ContactTracker::Collect(btDispatcher& dispatcher) {
    Table& now = tables[current];
    const int n = dispatcher.getNumManifolds();
    for (int i = 0; i < n; ++i) {
        btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const int points = m->getNumContacts();
        if (points == 0)
            continue;
        bool touching = false;
        for (int j = 0; j < points && !touching; ++j)
            touching = m->getContactPoint(j).getDistance() <= kTouchDistance;
        if (!touching)
            continue;
        const ColliderProxy* a = PhysicsWorld::ProxyOf(m->getBody0());
        const ColliderProxy* b = PhysicsWorld::ProxyOf(m->getBody1());
        if (a == nullptr || b == nullptr)
            continue;
        // Bullet's normal points from body 1 toward body 0; records keep it from high toward low.
        const bool aLow = a->serial < b->serial;
        // Ordering by serial gives a pair one key whichever body Bullet lists first. If `a` has
        // serial 7 and `b` has 3, `b` is low and the sign is -1, which turns Bullet's normal from
        // b toward a into one from a toward b.
        const ColliderProxy& low = aLow ? *a : *b;
        const ColliderProxy& high = aLow ? *b : *a;
        const float sign = aLow ? 1.0f : -1.0f;
        bool added = false;
        Record* r = now.FindOrAdd(low.serial, high.serial, added);
        // Points, normals and velocities come from the first call that finds the pair touching;
        // later calls in the same step add only impulse. Points still slightly apart are copied
        // too.
        if (added) {
            r->lowHandle = low.collider->Handle();
            r->highHandle = high.collider->Handle();
            r->velocityLow = VelocityOf(low);
            r->velocityHigh = VelocityOf(high);
            r->impulseOnLow = Vector3::Zero();
            r->count = 0;
            for (int j = 0; j < points && r->count < 4; ++j) {
                const btManifoldPoint& pt = m->getContactPoint(j);
                const int k = r->count++;
                r->points[k] = BulletConvert::FromBt((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f);
                r->normals[k] = BulletConvert::FromBt(pt.m_normalWorldOnB) * sign;
                r->separations[k] = pt.getDistance();
            }
        }
        // Sums the push along the normal over each call that finds the pair touching; friction
        // impulse is not part of it.
        for (int j = 0; j < points; ++j) {
            const btManifoldPoint& pt = m->getContactPoint(j);
            r->impulseOnLow += BulletConvert::FromBt(pt.m_normalWorldOnB) * (pt.getAppliedImpulse() * sign);
        }
    }
}

void ContactTracker::Dispatch() {
    Table& now = tables[current];
    Table& before = tables[1 - current];
    fresh.clear();
    for (std::size_t i = 0; i < now.records.size(); ++i) {
        const Record& r = now.records[i];
        if (!before.Contains(r.low, r.high))
            fresh.push_back(static_cast<int>(i));
    }
    std::sort(fresh.begin(), fresh.end(), [&](int x, int y) {
        const Record& a = now.records[static_cast<std::size_t>(x)];
        const Record& b = now.records[static_cast<std::size_t>(y)];
        return a.low != b.low ? a.low < b.low : a.high < b.high;
    });
    // This step's set becomes the one the next step compares against; hooks may step nothing in between.
    before.Clear();
    // From here `current` names the emptied table, so the records being delivered sit at `1 -
    // current`.
    current = 1 - current;
    const std::vector<Record>& records = tables[1 - current].records;
    // Each new pair is offered in both passes and Deliver turns away the kind that is not due, so
    // triggers come before contacts and each pass keeps the key order.
    for (int pass = 0; pass < 2; ++pass) {
        for (int i : fresh)
            Deliver(records[static_cast<std::size_t>(i)], pass == 0);
    }
}

// --- delivery -----------------------------------------------------------------------------------------------

void ContactTracker::Deliver(const Record& r, bool triggers) {
    Collider* low = Live(r.lowHandle, r.low);
    Collider* high = Live(r.highHandle, r.high);
    if (low == nullptr || high == nullptr)
        return;
    const ColliderProxy& pl = *PhysicsWorld::ProxyOf(*low);
    const ColliderProxy& ph = *PhysicsWorld::ProxyOf(*high);
    const bool isTrigger = pl.isTrigger || ph.isTrigger;
    if (isTrigger != triggers)
        return;
    if (isTrigger) {
        if (pl.body == nullptr && ph.body == nullptr)
            return;
        DeliverTrigger(*low, *high);
        // The first side's hooks may have removed either collider, so both are looked up again
        // before the second side is told; `pl` and `ph` are not read past the first delivery.
        if ((low = Live(r.lowHandle, r.low)) != nullptr && (high = Live(r.highHandle, r.high)) != nullptr)
            DeliverTrigger(*high, *low);
        return;
    }
    const bool dynamicLow = pl.body != nullptr && !pl.body->isKinematic;
    const bool dynamicHigh = ph.body != nullptr && !ph.body->isKinematic;
    if (!dynamicLow && !dynamicHigh)
        return;
    DeliverTo(*low, *high, r, true);
    if ((low = Live(r.lowHandle, r.low)) != nullptr && (high = Live(r.highHandle, r.high)) != nullptr)
        DeliverTo(*high, *low, r, false);
}

namespace {

// Calls `call` for every component of the receiver's object and, when different, of its body's object (each
// once), disabled components included, while the object stays active and alive.
template <class F>
void ForEachReceiver(Collider& receiver, F&& call) {
    GameObject* objects[2] = {receiver.GetGameObject(), nullptr};
    if (Rigidbody* rb = receiver.AttachedRigidbody(); rb != nullptr && rb->GetGameObject() != objects[0])
        objects[1] = rb->GetGameObject();
    const ObjectHandle handles[2] = {objects[0]->Handle(),
                                     objects[1] != nullptr ? objects[1]->Handle() : ObjectHandle{}};
    for (int k = 0; k < 2; ++k) {
        if (objects[k] == nullptr)
            continue;
        // A hook may destroy components of the object at once: the rest still get this contact.
        const HandleSnapshot components(objects[k]->Components());
        for (std::size_t i = 0; i < components.Size(); ++i) {
            // Asked before each component, because the hook just called may have deactivated or
            // destroyed the object; its remaining components are then passed over.
            auto* go = static_cast<GameObject*>(Object::Resolve(handles[k]));
            if (go == nullptr || !go->ActiveInHierarchy())
                break;
            Component* c = components.Get<Component>(i);
            if (c != nullptr && !c->IsDestroying())
                call(*c);
        }
    }
}

}  // namespace

void ContactTracker::DeliverTo(Collider& receiver, Collider& other, const Record& r, bool receiverIsLow) {
    Collision collision;
    collision.collider = &other;
    collision.rigidbody = other.AttachedRigidbody();
    collision.gameObject = other.GetGameObject();
    collision.transform = other.GetTransform();
    // Stored normals and impulse point toward the low side, so the high side gets them negated.
    const float sign = receiverIsLow ? 1.0f : -1.0f;
    collision.contactCount = r.count;
    for (int k = 0; k < r.count; ++k) {
        ContactPoint& cp = collision.contacts[static_cast<std::size_t>(k)];
        cp.point = r.points[k];
        cp.normal = r.normals[k] * sign;
        cp.separation = r.separations[k];
        cp.thisCollider = &receiver;
        cp.otherCollider = &other;
    }
    collision.impulse = r.impulseOnLow * sign;
    // The other side's velocity minus the receiver's. With low falling at (0, -5, 0) onto a still
    // high, low gets (0, 5, 0) and high gets (0, -5, 0).
    collision.relativeVelocity = receiverIsLow ? r.velocityHigh - r.velocityLow : r.velocityLow - r.velocityHigh;
    ForEachReceiver(receiver, [&](Component& c) { HookCaller::Contact(c, collision); });
}

void ContactTracker::DeliverTrigger(Collider& receiver, Collider& other) {
    // `other` is looked up for each component, since an earlier hook may have destroyed it; the
    // remaining components then hear nothing.
    const ObjectHandle otherHandle = other.Handle();
    ForEachReceiver(receiver, [&](Component& c) {
        if (auto* o = static_cast<Collider*>(Object::Resolve(otherHandle)))
            HookCaller::TriggerEnter(c, *o);
    });
}

}  // namespace engine
