#include "engine/reactive/MessageBroker.h"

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

void MessageBroker::MakeDefault() {
    // Never destroyed: subscriptions held by static objects may still be disposed at exit.
    defaultBroker = new MessageBroker();
    InstallReset();
}

MessageBroker::~MessageBroker() = default;

std::size_t MessageBroker::NextChannelIndex() {
    static std::size_t next = 0;
    return next++;
}

void MessageBroker::Reset() {
    disposed = false;
    for (auto& channel : channels) {
        if (channel != nullptr)
            channel->Clear();
    }
}

void MessageBroker::Dispose() {
    if (disposed)
        return;
    disposed = true;
    for (auto& channel : channels) {
        if (channel != nullptr)
            channel->Clear();
    }
}

}  // namespace engine
