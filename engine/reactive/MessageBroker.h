#pragma once

#include <cstddef>
#include <memory>
#include <mutex>
#include <type_traits>
#include <vector>

#include "engine/reactive/ObjectDisposedError.h"
#include "engine/reactive/Observable.h"
#include "engine/reactive/Subject.h"

namespace engine {

/// A type-keyed publish/subscribe hub. Publish<T> calls, at once and on the publisher's stack, every handler
/// subscribed to exactly T (the static type at the call site: a handler for a base class receives nothing),
/// in subscription order, with the same message object. Without subscribers the message is dropped; nothing
/// is queued or replayed.
///
/// The channel of T is made by the first Receive<T>() and kept for the life of the broker. A handler may
/// publish again: the nested delivery runs to completion before the outer one moves on to its next handler.
/// A handler that throws stops the delivery: the exception reaches the publisher and later handlers miss the
/// message. Delivery follows the snapshot rules of Subject and does not allocate.
///
/// The table of channels is guarded by a lock, held only while a channel is looked up or made, so threads may
/// make channels at once. Delivery itself stays single-threaded: publish and subscribe to one channel from one
/// thread at a time.
class MessageBroker {
public:
    /// The process-wide broker every game system talks through; it lives until the process ends.
    static MessageBroker& Default() {
        // A function-local static is made once even when two threads ask first at the same moment.
        static MessageBroker* const broker = MakeDefault();
        return *broker;
    }

    MessageBroker() = default;
    ~MessageBroker();
    MessageBroker(const MessageBroker&) = delete;
    MessageBroker& operator=(const MessageBroker&) = delete;

    /// Delivers `message` to the subscribers of T; a no-op without any, or once the broker is disposed.
    template <class T>
    void Publish(const T& message) {
        using Key = std::remove_cvref_t<T>;
        const std::size_t index = ChannelIndex<Key>();
        void* core = nullptr;
        {
            std::lock_guard<std::mutex> guard(tableLock);
            if (disposed || index >= cores.size() || cores[index] == nullptr)
                return;
            core = cores[index];
        }
        static_cast<typename Subject<Key>::Core*>(core)->Next(message);
    }

    /// The stream of T, making its channel on first use; throws ObjectDisposedError once disposed.
    template <class T>
    Observable<T> Receive() {
        using Key = std::remove_cvref_t<T>;
        const std::size_t index = ChannelIndex<Key>();
        std::lock_guard<std::mutex> guard(tableLock);
        if (disposed)
            throw ObjectDisposedError("the message broker");
        if (index >= channels.size()) {
            channels.resize(index + 1);
            cores.resize(index + 1, nullptr);
        }
        if (channels[index] == nullptr) {
            auto channel = std::make_unique<Channel<Key>>();
            cores[index] = channel->core.get();
            channels[index] = std::move(channel);
        }
        return Observable<T>(static_cast<Channel<Key>*>(channels[index].get())->core);
    }

    /// Number of handlers subscribed to T now (0 when its channel does not exist).
    template <class T>
    std::size_t SubscriberCount() const {
        const std::size_t index = ChannelIndex<std::remove_cvref_t<T>>();
        std::lock_guard<std::mutex> guard(tableLock);
        if (index >= channels.size() || channels[index] == nullptr)
            return 0;
        return static_cast<const Channel<std::remove_cvref_t<T>>*>(channels[index].get())->core->ObserverCount();
    }

    /// Drops every subscriber of every channel and undoes Dispose(); channels stay. The runtime calls this on
    /// the default broker when it resets (between tests), because the handlers of the objects it drops would
    /// otherwise dangle.
    void Reset();
    /// Drops every subscriber; later publications are ignored and Receive throws. Idempotent.
    void Dispose();
    /// True once disposed (until Reset).
    bool IsDisposed() const { return disposed; }

private:
    class ChannelBase {
    public:
        virtual ~ChannelBase() = default;
        virtual void Clear() = 0;
    };
    template <class T>
    class Channel final : public ChannelBase {
    public:
        void Clear() override { core->Reset(); }
        std::shared_ptr<typename Subject<T>::Core> core = std::make_shared<typename Subject<T>::Core>();
    };

    // A small number per message type, shared by all brokers, so that finding a channel is an array lookup.
    static std::size_t NextChannelIndex();
    template <class T>
    static std::size_t ChannelIndex() {
        static const std::size_t index = NextChannelIndex();
        return index;
    }

    static MessageBroker* MakeDefault();
    // Sets the disposed flag and lists the channels to clear; nothing when disposing an already disposed broker.
    std::vector<ChannelBase*> TakeChannels(bool dispose);

    std::vector<std::unique_ptr<ChannelBase>> channels;
    std::vector<void*> cores;  // each channel's core, one hop closer for Publish
    bool disposed = false;
    mutable std::mutex tableLock;  // guards channels, cores and disposed; never held while delivering
};

}  // namespace engine
