#pragma once

#include <functional>
#include <memory>

namespace engine {

class CompositeDisposable;

/// A handle that ends something: a subscription, a pending timer, a per-frame watch. Copies share the same
/// target, and disposing through any copy disposes it once; later calls do nothing. An empty handle (default
/// constructed) has nothing to end and reads as disposed.
class Disposable {
public:
    /// What a handle ends; Dispose() runs OnDispose() at most once.
    class Body {
    public:
        virtual ~Body() = default;
        /// Ends the target the first time; later calls do nothing.
        void Dispose();
        /// True once Dispose() ran.
        bool IsDisposed() const { return disposed; }

    protected:
        /// The actual ending; runs once, after IsDisposed() already reads true (so re-entrant calls are no-ops).
        virtual void OnDispose() = 0;

    private:
        bool disposed = false;
    };

    /// An empty handle.
    Disposable() = default;
    /// A handle to `body` (null makes an empty handle).
    explicit Disposable(std::shared_ptr<Body> body) : body(std::move(body)) {}

    /// A handle that runs `action` once when disposed (an empty action is allowed and does nothing).
    static Disposable Create(std::function<void()> action);
    /// A handle with nothing to end.
    static Disposable Empty() { return {}; }

    /// Ends the target; idempotent, and harmless on an empty handle.
    void Dispose() const;
    /// True once disposed, and always for an empty handle.
    bool IsDisposed() const { return body == nullptr || body->IsDisposed(); }
    /// True when the handle refers to something (disposed or not).
    explicit operator bool() const { return body != nullptr; }
    /// Puts this handle into `composite` (disposed with it); returns the handle for chaining.
    const Disposable& AddTo(CompositeDisposable& composite) const;

    /// Two handles are equal when they end the same target.
    friend bool operator==(const Disposable& a, const Disposable& b) { return a.body == b.body; }

private:
    std::shared_ptr<Body> body;
};

}  // namespace engine
