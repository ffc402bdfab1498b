#pragma once

#include <array>
#include <cstddef>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

/// The handles of a list of objects as it was at one moment, for walking that list while the hooks it calls
/// add, remove or destroy entries: an entry destroyed meanwhile resolves to null, one added meanwhile is not in
/// it, and none is skipped because the list shifted. Short lists stay on the stack (no allocation per walk).
class HandleSnapshot {
public:
    HandleSnapshot() = default;
    /// Takes the handles of every object of `objects` (a range of pointers to Object or a subclass).
    template <class Range>
    explicit HandleSnapshot(const Range& objects) {
        for (const auto* o : objects)
            Add(o->Handle());
    }
    HandleSnapshot(const HandleSnapshot&) = delete;
    HandleSnapshot& operator=(const HandleSnapshot&) = delete;

    /// Appends one handle.
    void Add(ObjectHandle handle) {
        if (count < kInline)
            inlineHandles[count] = handle;
        else
            more.push_back(handle);
        ++count;
    }
    /// Number of entries taken.
    std::size_t Size() const { return count; }
    /// The handle of entry `i`.
    ObjectHandle At(std::size_t i) const { return i < kInline ? inlineHandles[i] : more[i - kInline]; }
    /// Entry `i` if it still exists, else null. T must be the entry's type or a base of it.
    template <class T>
    T* Get(std::size_t i) const {
        return static_cast<T*>(Object::Resolve(At(i)));
    }

private:
    static constexpr std::size_t kInline = 16;
    std::array<ObjectHandle, kInline> inlineHandles{};
    std::vector<ObjectHandle> more;
    std::size_t count = 0;
};

}  // namespace engine
