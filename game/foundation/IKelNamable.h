#pragma once

#include <string>

/// Something with a display name that may be read and changed.
class IKelNamable {
public:
    /// Implementations are destroyed through the interface.
    virtual ~IKelNamable() = default;

    /// The display name (empty when none was given).
    virtual const std::string& Name() const = 0;
    /// Replaces the display name.
    virtual void SetName(std::string value) = 0;
};
