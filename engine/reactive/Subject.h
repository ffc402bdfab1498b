#pragma once

#include <algorithm>
#include <cstdint>
#include <exception>
#include <memory>
#include <utility>
#include <vector>

#include "engine/reactive/Disposable.h"
#include "engine/reactive/ObjectDisposedError.h"
#include "engine/reactive/Observable.h"
#include "engine/reactive/Observer.h"

namespace engine {

/// A stream that the owner feeds by hand: OnNext fans a value out to the current subscribers, synchronously,
/// in subscription order.
///
/// Delivery walks the subscriber list as it was when the call began: a subscriber added meanwhile is first
/// called at the next value; one removed meanwhile still gets the current value when it comes later in that
/// list, and nothing after. The list is copied only when it changes during a delivery, so steady-state
/// delivery does not allocate.
///
/// OnCompleted and OnError end the stream once: subscribers are detached and later calls are ignored; a late
/// subscriber at once receives the completion or the stored error. After Dispose(), any further use throws
/// ObjectDisposedError. A subscriber without an error handler makes OnError rethrow to the caller (later
/// subscribers then miss the error). Main thread only.
template <class T>
class Subject {
public:
    class Core;

    /// A fresh subject with no subscribers.
    Subject() : core(std::make_shared<Core>()) {}
    Subject(const Subject&) = delete;
    Subject& operator=(const Subject&) = delete;
    Subject(Subject&&) noexcept = default;
    Subject& operator=(Subject&&) noexcept = default;

    /// Delivers `value` to every current subscriber (ignored once ended).
    void OnNext(const T& value) {
        std::shared_ptr<Core> keep = core;  // a handler may destroy the subject that is delivering
        keep->Next(value);
    }
    /// Ends the stream normally (ignored once ended).
    void OnCompleted() {
        std::shared_ptr<Core> keep = core;
        keep->Completed();
    }
    /// Ends the stream with `error` (ignored once ended).
    void OnError(std::exception_ptr error) {
        std::shared_ptr<Core> keep = core;
        keep->Fail(std::move(error));
    }
    /// Drops every subscriber without notifying them; later use throws. Idempotent.
    void Dispose() { core->Dispose(); }

    /// The subject as a stream to hand out.
    Observable<T> AsObservable() const { return Observable<T>(core); }
    /// Subscribes a value handler (see Observable::Subscribe).
    Disposable Subscribe(std::function<void(const T&)> onNext) const {
        return AsObservable().Subscribe(std::move(onNext));
    }
    /// Subscribes a value and a completion handler.
    Disposable Subscribe(std::function<void(const T&)> onNext, std::function<void()> onCompleted) const {
        return AsObservable().Subscribe(std::move(onNext), std::move(onCompleted));
    }

    /// True while someone is subscribed.
    bool HasObservers() const { return core->HasObservers(); }
    /// True once completed or failed.
    bool IsEnded() const { return core->IsEnded(); }
    /// True once disposed.
    bool IsDisposed() const { return core->IsDisposed(); }

    /// The shared state behind a subject, its streams and their subscriptions (the message broker's channels
    /// are bare cores).
    class Core final : public Observable<T>::Source, public std::enable_shared_from_this<Core> {
    public:
        Core() : current(new List()) {}
        ~Core() override { delete current; }
        Core(const Core&) = delete;
        Core& operator=(const Core&) = delete;

        /// See Subject::OnNext.
        void Next(const T& value) {
            if (disposed || ended) [[unlikely]] {
                if (disposed)
                    throw ObjectDisposedError("a subject");
                return;
            }
            List* list = current;
            ++list->pins;
            Unpin guard{this, list};
            for (const Entry& e : list->entries) {
                if (e.observer.onNext)
                    e.observer.onNext(value);
            }
        }
        /// See Subject::OnCompleted.
        void Completed() {
            if (disposed)
                throw ObjectDisposedError("a subject");
            if (ended)
                return;
            ended = true;
            Walk(Detach(), [](const Observer<T>& o) { o.Completed(); });
        }
        /// See Subject::OnError.
        void Fail(std::exception_ptr failure) {
            if (disposed)
                throw ObjectDisposedError("a subject");
            if (ended)
                return;
            ended = true;
            error = std::move(failure);
            std::exception_ptr e = error;
            Walk(Detach(), [&e](const Observer<T>& o) { o.Error(e); });
        }
        /// See Subject::Dispose.
        void Dispose() {
            if (disposed)
                return;
            disposed = true;
            Release(Detach());
        }
        /// Drops every subscriber silently and forgets disposal and ending (the broker's reset between tests).
        void Reset() {
            disposed = false;
            ended = false;
            error = nullptr;
            Release(Detach());
        }

        Disposable Subscribe(Observer<T> observer) override {
            if (disposed)
                throw ObjectDisposedError("a subject");
            if (ended) {
                if (error)
                    observer.Error(error);
                else
                    observer.Completed();
                return Disposable();
            }
            std::uint64_t id = ++lastId;
            Writable()->entries.push_back(Entry{id, std::move(observer)});
            return Disposable(std::make_shared<Subscription>(this->weak_from_this(), id));
        }

        /// True while someone is subscribed.
        bool HasObservers() const { return !current->entries.empty(); }
        /// Number of subscribers.
        std::size_t ObserverCount() const { return current->entries.size(); }
        /// True once completed or failed.
        bool IsEnded() const { return ended; }
        /// True once disposed.
        bool IsDisposed() const { return disposed; }

    private:
        struct Entry {
            std::uint64_t id;
            Observer<T> observer;
        };
        // A delivery pins the list it walks; changes made meanwhile go to a copy, and the pinned list is freed
        // by the last delivery that leaves it.
        struct List {
            std::vector<Entry> entries;
            int pins = 0;
        };
        struct Unpin {
            Core* core;
            List* list;
            ~Unpin() {
                if (--list->pins == 0 && list != core->current)
                    delete list;
            }
        };
        class Subscription final : public Disposable::Body {
        public:
            Subscription(std::weak_ptr<Core> core, std::uint64_t id) : core(std::move(core)), id(id) {}

        protected:
            void OnDispose() override {
                if (std::shared_ptr<Core> c = core.lock())
                    c->Remove(id);
            }

        private:
            std::weak_ptr<Core> core;
            std::uint64_t id;
        };

        template <class F>
        void Walk(List* list, F&& deliver) {
            ++list->pins;
            Unpin guard{this, list};
            for (const Entry& e : list->entries)
                deliver(e.observer);
        }
        List* Writable() {
            if (current->pins > 0)
                current = new List{current->entries, 0};
            return current;
        }
        // Swaps in an empty list and returns the old one, which the caller walks or releases.
        List* Detach() {
            List* old = current;
            current = new List();
            return old;
        }
        void Release(List* old) {
            if (old->pins == 0)
                delete old;
        }
        void Remove(std::uint64_t id) {
            const auto& entries = current->entries;
            if (std::none_of(entries.begin(), entries.end(), [id](const Entry& e) { return e.id == id; }))
                return;
            List* list = Writable();
            std::erase_if(list->entries, [id](const Entry& e) { return e.id == id; });
        }

        List* current;
        std::uint64_t lastId = 0;
        std::exception_ptr error;
        bool ended = false;
        bool disposed = false;
    };

private:
    std::shared_ptr<Core> core;
};

}  // namespace engine
