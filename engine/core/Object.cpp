#include "engine/core/Object.h"

#include <algorithm>
#include <functional>
#include <vector>

namespace engine {

detail::ObjectSlots detail::objectSlots;

namespace {

using Slot = detail::ObjectSlot;

// Slot 0 is never handed out, so a zero handle is always null.
struct Registry {
    std::vector<Slot> slots{1};
    std::vector<std::uint32_t> freeSlots;
    std::size_t live = 0;

    // Points the handles' view at the table, which may have moved.
    void Publish() const { detail::objectSlots = detail::ObjectSlots{slots.data(), slots.size()}; }
};

Registry& TheRegistry() {
    static Registry* registry = [] {
        auto* made = new Registry();  // outlives every static object that may still be destroyed
        made->Publish();
        return made;
    }();
    return *registry;
}

}  // namespace

Object::Object() {
    Registry& r = TheRegistry();
    std::uint32_t slot;
    if (!r.freeSlots.empty()) {
        slot = r.freeSlots.back();
        r.freeSlots.pop_back();
    } else {
        slot = static_cast<std::uint32_t>(r.slots.size());
        r.slots.push_back(Slot{});
        r.Publish();
    }
    r.slots[slot].object = this;
    handle = ObjectHandle{slot, r.slots[slot].generation};
    ++r.live;
}

Object::~Object() {
    Registry& r = TheRegistry();
    Slot& s = r.slots[handle.slot];
    s.object = nullptr;
    ++s.generation;
    r.freeSlots.push_back(handle.slot);
    --r.live;
}

void Object::NumberLikeAFreshProcess() {
    // Free slots are reused last freed first; here the stack is sorted so the lowest comes off next, then the
    // one above it, which is the order a fresh process hands out new slots in.
    std::vector<std::uint32_t>& free = TheRegistry().freeSlots;
    std::sort(free.begin(), free.end(), std::greater<>());
}

std::size_t Object::LiveCount() {
    return TheRegistry().live;
}

}  // namespace engine
