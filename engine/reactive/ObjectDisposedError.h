#pragma once

#include <stdexcept>
#include <string>

namespace engine {

/// Thrown when a disposed subject or broker is used again (a programming error in the caller).
class ObjectDisposedError : public std::logic_error {
public:
    /// `what` names the object that was used after disposal.
    explicit ObjectDisposedError(const std::string& what)
        : std::logic_error(what + " was used after it was disposed") {}
};

}  // namespace engine
