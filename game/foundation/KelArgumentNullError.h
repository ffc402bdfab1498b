#pragma once

#include <stdexcept>
#include <string>

/// An argument that must be given was missing; names the parameter.
class KelArgumentNullError : public std::invalid_argument {
public:
    /// The error for the parameter `paramName`.
    explicit KelArgumentNullError(std::string paramName)
        : std::invalid_argument("Value cannot be null. (Parameter '" + paramName + "')"),
          paramName(std::move(paramName)) {}

    /// The name of the missing parameter.
    const std::string& ParamName() const { return paramName; }

private:
    std::string paramName;
};
