#pragma once

#include <cmath>
#include <exception>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

#include "engine/core/Ref.h"
#include "engine/reactive/FrameChecks.h"
#include "engine/reactive/Observable.h"

namespace engine {

namespace detail {

// Exact equality: component-wise for vectors and colours (their == is tolerance-based), and a NaN equals a
// NaN so that a value stuck at NaN is not reported every frame.
template <class V>
bool SameValue(const V& a, const V& b) {
    if constexpr (std::is_floating_point_v<V>) {
        return a == b || (std::isnan(a) && std::isnan(b));
    } else if constexpr (requires { a.Equals(b); }) {
        return a.Equals(b);
    } else {
        return a == b;
    }
}

template <class Value, class Resolve, class Select>
class ValueWatch final : public FrameChecks::Check {
public:
    ValueWatch(Resolve resolve, Select select, Value first, Observer<Value> observer)
        : resolve(std::move(resolve)),
          select(std::move(select)),
          last(std::move(first)),
          observer(std::move(observer)) {}

    bool Run() override {
        auto target = resolve();
        if (!target) {
            observer.Completed();
            return false;
        }
        std::optional<Value> now;
        try {
            now.emplace(select(*target));
        } catch (...) {
            observer.Error(std::current_exception());
            return false;
        }
        if (!SameValue(*now, last)) {
            last = std::move(*now);
            observer.Next(last);
        }
        return true;
    }

private:
    Resolve resolve;
    Select select;
    Value last;
    Observer<Value> observer;
};

template <class Value, class Resolve, class Select>
class ValueWatchSource final : public Observable<Value>::Source {
public:
    ValueWatchSource(Resolve resolve, Select select) : resolve(std::move(resolve)), select(std::move(select)) {}

    Disposable Subscribe(Observer<Value> observer) override {
        auto target = resolve();
        if (!target) {
            observer.Completed();
            return Disposable();
        }
        std::optional<Value> first;
        try {
            first.emplace(select(*target));
        } catch (...) {
            observer.Error(std::current_exception());
            return Disposable();
        }
        observer.Next(*first);
        return FrameChecks::Add(std::make_shared<ValueWatch<Value, Resolve, Select>>(resolve, select, std::move(*first),
                                                                                     std::move(observer)));
    }

private:
    Resolve resolve;
    Select select;
};

template <class Value, class Resolve, class Select>
Observable<Value> MakeValueWatch(Resolve resolve, Select select) {
    return Observable<Value>(
        std::make_shared<ValueWatchSource<Value, Resolve, Select>>(std::move(resolve), std::move(select)));
}

}  // namespace detail

/// A stream of `selector(owner)`: the current value at once, inside Subscribe, then the new value whenever it
/// differs (exactly) from the last one given, checked once per frame after the frame hooks. The stream
/// completes at the first check after the engine object is destroyed (at once if it already is). A selector
/// that throws ends the stream with that error.
///
/// The watch belongs to the subscription, not to the object's hooks: it keeps running while the object is
/// inactive or its components are disabled.
template <class TOwner, class Selector>
auto ObserveEveryValueChanged(Ref<TOwner> owner, Selector selector) {
    using Value = std::decay_t<std::invoke_result_t<Selector&, TOwner&>>;
    auto resolve = [owner] { return owner.Get(); };
    return detail::MakeValueWatch<Value>(std::move(resolve), std::move(selector));
}

/// ObserveEveryValueChanged() of an engine object given by pointer (null gives a completed stream).
template <class TOwner, class Selector>
requires std::is_base_of_v<Object, TOwner>
auto ObserveEveryValueChanged(TOwner* owner, Selector selector) {
    return ObserveEveryValueChanged(Ref<TOwner>(owner), std::move(selector));
}

/// ObserveEveryValueChanged() of a plain object held weakly: the stream completes once it is gone.
template <class TOwner, class Selector>
auto ObserveEveryValueChanged(std::weak_ptr<TOwner> owner, Selector selector) {
    using Value = std::decay_t<std::invoke_result_t<Selector&, TOwner&>>;
    auto resolve = [owner] { return owner.lock(); };
    return detail::MakeValueWatch<Value>(std::move(resolve), std::move(selector));
}

}  // namespace engine
