#pragma once

#include <stdexcept>
#include <string>

/// An argument outside the range its operation allows; names the parameter, and what() is the message alone.
class KelArgumentOutOfRangeError : public std::out_of_range {
public:
    /// The error for the parameter `paramName`, with `message`.
    KelArgumentOutOfRangeError(std::string paramName, const std::string& message)
        : std::out_of_range(message), paramName(std::move(paramName)) {}

    /// The name of the parameter that was out of range.
    const std::string& ParamName() const { return paramName; }

private:
    std::string paramName;
};
