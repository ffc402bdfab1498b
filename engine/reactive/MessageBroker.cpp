#include "engine/reactive/MessageBroker.h"

#include <atomic>

#include "engine/scene/Systems.h"

namespace engine {
namespace {

void InstallReset() {
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    Systems::RegisterReset([] { MessageBroker::Default().Reset(); });
}

[[maybe_unused]] const bool kResetInstalled = (InstallReset(), true);

}  // namespace

MessageBroker* MessageBroker::MakeDefault() {
    // Never destroyed: subscriptions held by static objects may still be disposed at exit.
    auto* broker = new MessageBroker();
    InstallReset();
    return broker;
}

MessageBroker::~MessageBroker() = default;

std::size_t MessageBroker::NextChannelIndex() {
    // Two threads may meet their first message types at once.
    static std::atomic<std::size_t> next{0};
    return next.fetch_add(1);
}

void MessageBroker::Reset() {
    for (ChannelBase* channel : TakeChannels(false))
        channel->Clear();
}

void MessageBroker::Dispose() {
    for (ChannelBase* channel : TakeChannels(true))
        channel->Clear();
}

std::vector<MessageBroker::ChannelBase*> MessageBroker::TakeChannels(bool dispose) {
    // Clearing runs the dropped handlers' teardown, which may come back to the broker: do it without the lock.
    std::lock_guard<std::mutex> guard(tableLock);
    std::vector<ChannelBase*> taken;
    if (dispose && disposed)
        return taken;
    disposed = dispose;
    for (auto& channel : channels) {
        if (channel != nullptr)
            taken.push_back(channel.get());
    }
    return taken;
}

}  // namespace engine
