#pragma once

#include <exception>
#include <stdexcept>
#include <string>

/// An ad that could not be loaded; for ad network adapters (the stand-by manager never makes one).
class KelAdLoadException : public std::runtime_error {
public:
    /// An exception without a message.
    KelAdLoadException() : std::runtime_error("") {}
    /// An exception with a message.
    explicit KelAdLoadException(const std::string& message) : std::runtime_error(message) {}
    /// An exception with a message and the failure that caused it.
    KelAdLoadException(const std::string& message, std::exception_ptr innerException)
        : std::runtime_error(message), innerException(std::move(innerException)) {}

    /// The failure that caused this one, or null.
    const std::exception_ptr& InnerException() const { return innerException; }

private:
    std::exception_ptr innerException;
};
