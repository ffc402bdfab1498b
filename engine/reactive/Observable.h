#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <utility>

#include "engine/reactive/Disposable.h"
#include "engine/reactive/Observer.h"

namespace engine {

/// A stream of values of type T that can be subscribed to: a subject's stream, a broker channel, a timer, a
/// watched value. The handle is cheap to copy; copies share the same source. Everything runs on the main
/// thread, and a subscriber is called on the stack of whatever produces the value.
///
/// Subscribing returns a Disposable; disposing it stops further notifications (a value already being
/// delivered to a snapshot that includes this subscriber still arrives, see Subject).
template <class T>
class Observable {
public:
    /// What a stream subscribes its observers to.
    class Source {
    public:
        virtual ~Source() = default;
        /// Registers `observer`; returns the handle that ends the subscription.
        virtual Disposable Subscribe(Observer<T> observer) = 0;
    };

    /// A stream with no source: subscribing does nothing and returns an empty handle.
    Observable() = default;
    /// A stream over `source`.
    explicit Observable(std::shared_ptr<Source> source) : source(std::move(source)) {}

    /// Subscribes a value handler; an error on the stream is rethrown to its producer.
    Disposable Subscribe(std::function<void(const T&)> onNext) const {
        return Subscribe(Observer<T>{std::move(onNext), nullptr, nullptr});
    }
    /// Subscribes a value handler and a completion handler.
    Disposable Subscribe(std::function<void(const T&)> onNext, std::function<void()> onCompleted) const {
        return Subscribe(Observer<T>{std::move(onNext), nullptr, std::move(onCompleted)});
    }
    /// Subscribes all three handlers.
    Disposable Subscribe(std::function<void(const T&)> onNext, std::function<void(std::exception_ptr)> onError,
                         std::function<void()> onCompleted) const {
        return Subscribe(Observer<T>{std::move(onNext), std::move(onError), std::move(onCompleted)});
    }
    /// Subscribes an observer.
    Disposable Subscribe(Observer<T> observer) const {
        if (source == nullptr)
            return Disposable();
        return source->Subscribe(std::move(observer));
    }

    /// True when the stream has a source.
    explicit operator bool() const { return source != nullptr; }

    /// A stream that gives `value` and completes, synchronously, to each subscriber.
    static Observable Return(T value) { return Observable(std::make_shared<ReturnSource>(std::move(value))); }
    /// A stream that completes at once for each subscriber.
    static Observable Empty() { return Observable(std::make_shared<EmptySource>()); }

private:
    class ReturnSource final : public Source {
    public:
        explicit ReturnSource(T value) : value(std::move(value)) {}
        Disposable Subscribe(Observer<T> observer) override {
            observer.Next(value);
            observer.Completed();
            return Disposable();
        }

    private:
        T value;
    };
    class EmptySource final : public Source {
    public:
        Disposable Subscribe(Observer<T> observer) override {
            observer.Completed();
            return Disposable();
        }
    };

    std::shared_ptr<Source> source;
};

}  // namespace engine
