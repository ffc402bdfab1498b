#pragma once

/// Something that is set up once after it was made: services and settings assets.
class IKelInitializable {
public:
    /// Implementations are destroyed through the interface.
    virtual ~IKelInitializable() = default;

    /// True once Initialize() has run.
    virtual bool IsInitialized() const = 0;
    /// Sets the object up; afterwards IsInitialized() is true.
    virtual void Initialize() = 0;
};
