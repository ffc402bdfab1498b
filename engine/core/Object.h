#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace engine {

/// A generation-checked identity of an engine object. Zero-initialised means "no object".
struct ObjectHandle {
    std::uint32_t slot = 0;
    std::uint32_t generation = 0;
    friend bool operator==(const ObjectHandle&, const ObjectHandle&) = default;
};

class Object;

namespace detail {
/// One slot of the object registry: the object holding it and the generation its handles carry.
struct ObjectSlot {
    Object* object = nullptr;
    std::uint32_t generation = 1;
};
/// The registry's slots as handles read them; the registry points it at its table whenever the table grows, so
/// resolving a handle (done for every reference, many times a frame) is a few loads inline.
struct ObjectSlots {
    const ObjectSlot* data = nullptr;
    std::size_t size = 0;
};
extern ObjectSlots objectSlots;
}  // namespace detail

/// Base of every engine-owned object (scene objects, components, assets).
///
/// Each object holds one slot of the process-wide registry while it exists; destroying it bumps the slot's
/// generation, so every handle to it resolves to null from then on (a destroyed object counts as missing).
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    /// The object's name (a component answers with its scene object's name).
    virtual const std::string& Name() const { return name; }
    /// Renames the object (a component renames its scene object).
    virtual void SetName(std::string newName) { name = std::move(newName); }

    /// This object's handle; stays valid to copy after destruction and then resolves to null.
    ObjectHandle Handle() const { return handle; }
    /// A number unique among the objects alive at the same time.
    std::uint32_t InstanceId() const { return handle.slot; }

    /// The live object behind `h`, or null once it was destroyed.
    static Object* Resolve(ObjectHandle h);
    /// Makes the next objects take slots in the order a fresh process would give them, whatever died before.
    /// Physics queries order what they find by instance id, so a second run in one process (a test, a new game)
    /// that inherited the last run's order of freed slots found its balls in another order and played another
    /// match; the runtime's reset calls this after it has deleted the last run's objects.
    static void NumberLikeAFreshProcess();
    /// Number of engine objects currently alive (for leak checks in tests).
    static std::size_t LiveCount();

protected:
    std::string name;

private:
    ObjectHandle handle;
};

inline Object* Object::Resolve(ObjectHandle h) {
    const detail::ObjectSlots& slots = detail::objectSlots;
    if (h.slot == 0 || h.slot >= slots.size)
        return nullptr;
    const detail::ObjectSlot& s = slots.data[h.slot];
    return s.generation == h.generation ? s.object : nullptr;
}

}  // namespace engine
