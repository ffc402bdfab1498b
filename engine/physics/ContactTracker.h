#pragma once

// Private to engine/physics: finds the pairs of colliders that start touching and delivers their hooks.

#include <cstdint>
#include <vector>

#include "engine/core/Object.h"
#include "engine/math/Vector3.h"

class btDispatcher;

namespace engine {

class Collider;
struct ColliderProxy;

/// Keeps the set of touching collider pairs of the last step and of the current one and delivers begin
/// hooks for the pairs that are new. Pairs are keyed by the colliders' registration serials and delivered in
/// key order, so the dispatch order never depends on memory addresses.
///
/// A step's pairs are the union over its substeps: a fast ball that touches a wall and leaves it again
/// within one step still reports the contact. Nothing here allocates once the tables have grown to the
/// scene's size.
class ContactTracker {
public:
    ContactTracker();

    /// Adds the touching pairs of Bullet's current manifolds to this step's set.
    void Collect(btDispatcher& dispatcher);
    /// Closes the step: delivers trigger hooks, then contact hooks, for the pairs that were not touching in
    /// the previous step. Hooks may disable, deactivate or destroy anything; each pair is checked again
    /// before its delivery.
    void Dispatch();
    /// Forgets every pair (a world reset).
    void Clear();

private:
    struct Record {
        std::uint64_t low = 0, high = 0;  // serials, low < high
        ObjectHandle lowHandle, highHandle;
        int count = 0;
        Vector3 points[4];
        Vector3 normals[4];  // from high toward low
        float separations[4] = {};
        Vector3 impulseOnLow;
        Vector3 velocityLow, velocityHigh;
    };
    class Table {
    public:
        Record* FindOrAdd(std::uint64_t low, std::uint64_t high, bool& added);
        bool Contains(std::uint64_t low, std::uint64_t high) const;
        void Clear();
        std::vector<Record> records;

    private:
        struct Slot {
            std::uint64_t low = 0, high = 0;
            std::uint32_t stamp = 0;
            int record = -1;
        };
        std::size_t Find(std::uint64_t low, std::uint64_t high) const;
        void Grow();
        std::vector<Slot> slots = std::vector<Slot>(64);
        std::uint32_t stamp = 1;
    };

    void Deliver(const Record& r, bool triggers);
    static void DeliverTo(Collider& receiver, Collider& other, const Record& r, bool receiverIsLow);
    static void DeliverTrigger(Collider& receiver, Collider& other);

    Table tables[2];
    int current = 0;
    std::vector<int> fresh;
};

}  // namespace engine
