/*
 * Keeps warnings and errors in a ring of fixed capacity that is shared by the whole process. Add
 * fills the ring and then overwrites the oldest slot, while At translates an age-ordered index
 * into a slot.
 */
#include "engine/core/LogHistory.h"

#include <vector>

namespace engine {
namespace {

struct History {
    std::vector<LogRecord> ring;  // grows to kCapacity, then reused from the oldest slot
    std::size_t oldest = 0;
    std::uint64_t total = 0;
    LogHistory::Clock clock = nullptr;
};

History& State() {
    static History history;
    return history;
}

}  // namespace

void LogHistory::SetClock(Clock clock) {
    State().clock = clock;
}

void LogHistory::Add(const LogEntry& entry) {
    if (entry.level == LogLevel::Info)
        return;
    History& h = State();
    LogRecord* slot = nullptr;
    if (h.ring.size() < kCapacity) {
        // Reserving everything at once means records do not move while the ring fills.
        if (h.ring.capacity() < kCapacity)
            h.ring.reserve(kCapacity);
        slot = &h.ring.emplace_back();
    } else {
        slot = &h.ring[h.oldest];
        // With 64 records and oldest at 0, the new one takes slot 0 and oldest becomes 1; At(63)
        // then reads (1 + 63) % 64 = 0, the newest.
        h.oldest = (h.oldest + 1) % kCapacity;
    }
    slot->level = entry.level;
    slot->message.assign(entry.message);
    slot->context.assign(entry.context);
    slot->time = 0.0f;
    slot->frame = 0;
    if (h.clock != nullptr)
        h.clock(slot->time, slot->frame);
    ++h.total;
}

std::size_t LogHistory::Count() {
    return State().ring.size();
}

const LogRecord& LogHistory::At(std::size_t index) {
    static const LogRecord none;
    History& h = State();
    if (h.ring.empty())
        return none;
    if (index >= h.ring.size())
        index = h.ring.size() - 1;
    return h.ring[(h.oldest + index) % h.ring.size()];
}

std::uint64_t LogHistory::Total() {
    return State().total;
}

// total and the clock are kept, so a viewer comparing totals does not see the count go back.
void LogHistory::Clear() {
    History& h = State();
    h.ring.clear();
    h.oldest = 0;
}

}  // namespace engine
