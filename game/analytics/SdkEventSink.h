#pragma once

#include <string_view>

/// Where an outside service's stand-in SDK writes its calls: one JSON line per call.
class SdkEventSink {
public:
    /// Sinks are held through this interface.
    virtual ~SdkEventSink() = default;

    /// Takes one call as a JSON line without its line break. Never throws.
    virtual void WriteLine(std::string_view line) = 0;
};
