#pragma once

#include <atomic>
#include <exception>
#include <functional>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <utility>

/// A value computed on first use by a factory that runs at most once.
///
/// Several threads asking at the same moment wait for the one that runs the factory and all receive its
/// result. What the factory throws is kept and thrown again to every later caller, so it is never re-run.
/// Asking for the value from inside the factory (on the thread that runs it) is a programming error and
/// throws std::logic_error instead of deadlocking.
template <class T>
class KelLazy {
public:
    /// The function that makes the value.
    using Factory = std::function<T()>;

    /// A lazy value made by `factory` on first use.
    explicit KelLazy(Factory factory) : factory(std::move(factory)) {}
    KelLazy(const KelLazy&) = delete;
    KelLazy& operator=(const KelLazy&) = delete;

    /// The value; runs the factory on the first call. Once the value exists, reading it takes no lock.
    const T& Value() {
        if (ready.load(std::memory_order_acquire))
            return *value;
        std::lock_guard lock(mutex);
        if (value)
            return *value;
        if (failure)
            std::rethrow_exception(failure);
        if (evaluating)
            throw std::logic_error("a lazily made value was asked for while its factory was running");
        evaluating = true;
        // Hold the lock across the factory: that is what makes concurrent callers wait for the one result.
        try {
            value.emplace(factory());
            ready.store(true, std::memory_order_release);
        } catch (...) {
            failure = std::current_exception();
        }
        evaluating = false;
        if (failure)
            std::rethrow_exception(failure);
        return *value;
    }

    /// True once the factory has delivered the value.
    bool IsValueCreated() const { return ready.load(std::memory_order_acquire); }

private:
    // Recursive: a Value() from inside the factory, on the thread that runs it, must reach the logic_error
    // rather than deadlock.
    mutable std::recursive_mutex mutex;
    Factory factory;
    std::optional<T> value;
    std::atomic<bool> ready = false;
    std::exception_ptr failure;
    bool evaluating = false;
};
