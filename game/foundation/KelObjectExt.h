#pragma once

#include <type_traits>

/// Type tests on objects.
class KelObjectExt {
public:
    /// Holds only static members.
    KelObjectExt() = delete;

    /// True when `obj` is a T (or of a type derived from T); false for none.
    template <class T, class U>
    requires std::is_polymorphic_v<U>
    static bool Is(const U* obj) { return dynamic_cast<const T*>(obj) != nullptr; }
    /// The negation of Is: true for none.
    template <class T, class U>
    requires std::is_polymorphic_v<U>
    static bool IsNot(const U* obj) { return !Is<T>(obj); }
};
