#pragma once

#include <cstddef>
#include <functional>
#include <type_traits>

#include "engine/core/Object.h"

namespace engine {

/// A handle to an engine object (or to an interface implemented by one) that tests false once the object is
/// destroyed. Copying is cheap; a default-constructed Ref is null. Every null test goes through the registry,
/// so a destroyed target reads as null even though the Ref itself still exists.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : ptr(target) {
        if (target != nullptr)
            handle = AsObject(target)->Handle();
    }
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : ptr(other.Get()) {
        if (ptr != nullptr)
            handle = AsObject(ptr)->Handle();
    }

    /// The target, or null when there is none or it was destroyed.
    T* Get() const { return ptr != nullptr && Object::Resolve(handle) != nullptr ? ptr : nullptr; }
    /// True while the target exists.
    explicit operator bool() const { return Get() != nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }

    /// The raw identity, which stays comparable after the target is gone.
    ObjectHandle Handle() const { return handle; }

    friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.Get() == nullptr; }
    friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

private:
    template <class U>
    static const Object* AsObject(U* p) {
        if constexpr (std::is_base_of_v<Object, U>) {
            return p;
        } else {
            return dynamic_cast<const Object*>(p);
        }
    }

    T* ptr = nullptr;
    ObjectHandle handle;
};

}  // namespace engine

// Containers key on identity (the handle), like a dictionary keyed by object reference: a destroyed key
// still finds its own entry.
template <class T>
struct std::equal_to<engine::Ref<T>> {
    bool operator()(const engine::Ref<T>& a, const engine::Ref<T>& b) const noexcept {
        return a.Handle() == b.Handle();
    }
};

template <class T>
struct std::hash<engine::Ref<T>> {
    std::size_t operator()(const engine::Ref<T>& r) const noexcept {
        engine::ObjectHandle h = r.Handle();
        return (static_cast<std::size_t>(h.slot) << 32) ^ h.generation;
    }
};
