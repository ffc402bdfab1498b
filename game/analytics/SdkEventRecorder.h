#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "game/analytics/SdkEventSink.h"

/// Keeps the lines an SDK stand-in writes in memory, for tests and tools.
class SdkEventRecorder final : public SdkEventSink {
public:
    /// A recorder with no lines.
    SdkEventRecorder() = default;

    /// Appends the line.
    void WriteLine(std::string_view line) override { lines.emplace_back(line); }
    /// Every line written since construction or the last Clear(), in order.
    const std::vector<std::string>& Lines() const { return lines; }
    /// Forgets the lines.
    void Clear() { lines.clear(); }

private:
    std::vector<std::string> lines;
};
