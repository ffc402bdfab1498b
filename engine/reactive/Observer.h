#pragma once

#include <exception>
#include <functional>

namespace engine {

/// The three handlers of one subscriber. Any may be empty: a missing next or completion handler ignores that
/// notification, a missing error handler rethrows the error to whoever produced it.
template <class T>
struct Observer {
    /// Called for every value.
    std::function<void(const T&)> onNext;
    /// Called once if the stream fails.
    std::function<void(std::exception_ptr)> onError;
    /// Called once when the stream ends normally.
    std::function<void()> onCompleted;

    /// Delivers a value.
    void Next(const T& value) const {
        if (onNext)
            onNext(value);
    }
    /// Delivers a failure; without an error handler the failure is rethrown to the producer.
    void Error(std::exception_ptr error) const {
        if (onError)
            onError(error);
        else
            std::rethrow_exception(error);
    }
    /// Delivers the end of the stream.
    void Completed() const {
        if (onCompleted)
            onCompleted();
    }
};

}  // namespace engine
