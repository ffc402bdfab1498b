/*
 * Type-erases a callable behind one pointer to a table of functions. The constructor picks the
 * table: InlineOps when the callable lives in the object's own buffer, HeapOps when the buffer
 * holds only a pointer to it. Calling, copying, moving and destroying then go through that table
 * without knowing the type. A null table pointer marks the empty state, in which the buffer holds
 * nothing.
 */
#pragma once

#include <cstddef>
#include <functional>
#include <new>
#include <type_traits>
#include <utility>

namespace engine {

template <class Signature, std::size_t Capacity = 48>
class InlineFunction;

/// A copyable callable like std::function that keeps callables of up to `Capacity` bytes inside itself
/// (std::function keeps only about two pointers' worth): a lambda capturing a few handles is stored without a
/// heap allocation. Larger callables still work; they are kept on the heap.
template <class R, class... Args, std::size_t Capacity>
class InlineFunction<R(Args...), Capacity> {
public:
    InlineFunction() noexcept = default;
    InlineFunction(std::nullptr_t) noexcept {}

    // The is_same test leaves InlineFunction arguments to the copy and move constructors; without
    // it a non-const lvalue would match F&& better and be wrapped inside itself.
    template <class F, class D = std::decay_t<F>,
              class = std::enable_if_t<!std::is_same_v<D, InlineFunction> && std::is_invocable_r_v<R, D&, Args...>>>
    InlineFunction(F&& f) {
        // Only these kinds are tested for null, since a lambda need not support operator! at all.
        if constexpr (std::is_pointer_v<D> || std::is_member_pointer_v<D> || IsStdFunction<D>::value) {
            if (!f)
                return;  // an empty function or null pointer stays empty, as with std::function
        }
        // Decided at compile time. With 8-byte pointers and the default capacity, a lambda
        // capturing six pointers (48 bytes) is stored inline and one capturing seven (56 bytes)
        // goes to the heap.
        if constexpr (FitsInline<D>()) {
            ::new (static_cast<void*>(storage)) D(std::forward<F>(f));
            ops = &InlineOps<D>::table;
        } else {
            *reinterpret_cast<D**>(storage) = new D(std::forward<F>(f));
            ops = &HeapOps<D>::table;
        }
    }

    InlineFunction(const InlineFunction& other) {
        if (other.ops != nullptr) {
            other.ops->copy(storage, other.storage);
            ops = other.ops;
        }
    }

    // Can be noexcept because inline callables must have a non-throwing move and heap ones only
    // hand over a pointer.
    InlineFunction(InlineFunction&& other) noexcept {
        if (other.ops != nullptr) {
            other.ops->move(storage, other.storage);
            ops = other.ops;
            other.Reset();
        }
    }

    // The copy is made first, so if it throws, this function still holds its old callable.
    InlineFunction& operator=(const InlineFunction& other) {
        if (this != &other) {
            InlineFunction copy(other);
            *this = std::move(copy);
        }
        return *this;
    }

    // The old callable must be destroyed before the buffer is reused; the self test keeps that
    // from destroying the source.
    InlineFunction& operator=(InlineFunction&& other) noexcept {
        if (this != &other) {
            Reset();
            if (other.ops != nullptr) {
                other.ops->move(storage, other.storage);
                ops = other.ops;
                other.Reset();
            }
        }
        return *this;
    }

    InlineFunction& operator=(std::nullptr_t) noexcept {
        Reset();
        return *this;
    }

    ~InlineFunction() { Reset(); }

    explicit operator bool() const noexcept { return ops != nullptr; }

    /// Calls the callable; calling an empty function throws std::bad_function_call.
    R operator()(Args... args) const {
        if (ops == nullptr)
            throw std::bad_function_call();
        // The const_cast lets a const InlineFunction run a mutable callable, whose state then
        // changes in place.
        return ops->call(const_cast<unsigned char*>(storage), std::forward<Args>(args)...);
    }

private:
    // The copy and move entries construct into raw storage, so `to` must not hold a live callable.
    struct Ops {
        R (*call)(void* storage, Args&&... args);
        void (*copy)(void* to, const void* from);
        void (*move)(void* to, void* from);
        void (*destroy)(void* storage);
    };

    template <class T>
    struct IsStdFunction : std::false_type {};
    template <class S>
    struct IsStdFunction<std::function<S>> : std::true_type {};

    // Storage is aligned for max_align_t only, and a throwing move would break the noexcept moves
    // above, so such types go to the heap.
    template <class D>
    static constexpr bool FitsInline() {
        return sizeof(D) <= Capacity && alignof(D) <= alignof(std::max_align_t) &&
               std::is_nothrow_move_constructible_v<D>;
    }

    template <class D>
    struct InlineOps {
        static D& Get(void* s) { return *std::launder(reinterpret_cast<D*>(s)); }
        static R Call(void* s, Args&&... args) { return std::invoke(Get(s), std::forward<Args>(args)...); }
        static void Copy(void* to, const void* from) { ::new (to) D(*std::launder(reinterpret_cast<const D*>(from))); }
        // The source stays alive in its moved-from state; the caller still has to destroy it,
        // which Reset does.
        static void Move(void* to, void* from) { ::new (to) D(std::move(Get(from))); }
        static void Destroy(void* s) { Get(s).~D(); }
        static constexpr Ops table{&Call, &Copy, &Move, &Destroy};
    };

    template <class D>
    struct HeapOps {
        static D*& Get(void* s) { return *reinterpret_cast<D**>(s); }
        static R Call(void* s, Args&&... args) { return std::invoke(*Get(s), std::forward<Args>(args)...); }
        static void Copy(void* to, const void* from) {
            *reinterpret_cast<D**>(to) = new D(**reinterpret_cast<D* const*>(from));
        }
        static void Move(void* to, void* from) {
            *reinterpret_cast<D**>(to) = Get(from);
            // Without this the source's Reset would delete the callable that the target now owns.
            Get(from) = nullptr;
        }
        static void Destroy(void* s) { delete Get(s); }
        static constexpr Ops table{&Call, &Copy, &Move, &Destroy};
    };

    // ops is cleared before the destructor runs, so code reached from that destructor sees an
    // empty function and cannot destroy the callable twice.
    void Reset() noexcept {
        if (ops != nullptr) {
            const Ops* current = ops;
            ops = nullptr;
            current->destroy(storage);
        }
    }

    // Never smaller than a pointer, so the heap case fits even with a Capacity of 1.
    alignas(std::max_align_t) unsigned char storage[Capacity < sizeof(void*) ? sizeof(void*) : Capacity];
    const Ops* ops = nullptr;
};

}  // namespace engine
