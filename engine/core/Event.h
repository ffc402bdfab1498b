#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <utility>

namespace engine {

template <class Signature>
class Event;

/// A multicast callback list. Adding the same handler twice makes it run twice. Raising walks the list as it
/// was when the raise began: a handler added meanwhile waits for the next raise, one removed meanwhile is
/// skipped.
template <class... Args>
class Event<void(Args...)> {
public:
    using Handler = std::function<void(Args...)>;
    /// Identifies one added handler, for Remove.
    using Id = std::uint64_t;

    /// Adds a handler; returns its id.
    Id Add(Handler handler) {
        Id id = ++lastId;
        entries.push_back(Entry{id, std::move(handler)});
        return id;
    }
    /// Removes the handler with `id` (no-op when absent).
    void Remove(Id id) {
        for (auto& e : entries) {
            if (e.id == id)
                e.id = 0;
        }
        if (raising == 0)
            Compact();
    }
    /// Removes every handler.
    void Clear() {
        for (auto& e : entries)
            e.id = 0;
        if (raising == 0)
            Compact();
    }
    /// Number of handlers.
    std::size_t Count() const {
        std::size_t n = 0;
        for (const auto& e : entries)
            n += e.id != 0 ? 1 : 0;
        return n;
    }
    /// Calls every handler in the order they were added.
    void Invoke(Args... args) {
        ++raising;
        const std::size_t n = entries.size();
        for (std::size_t i = 0; i < n; ++i) {
            if (entries[i].id != 0)
                entries[i].handler(args...);
        }
        if (--raising == 0)
            Compact();
    }

private:
    struct Entry {
        Id id;
        Handler handler;
    };
    void Compact() {
        std::erase_if(entries, [](const Entry& e) { return e.id == 0; });
    }

    std::deque<Entry> entries;  // stable element addresses while a handler adds another
    Id lastId = 0;
    int raising = 0;
};

}  // namespace engine
