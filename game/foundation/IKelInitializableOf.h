#pragma once

/// The one-argument form of IKelInitializable: set up once with a value of T.
///
/// C++ cannot give a class and a class template the same name, so the generic form carries the suffix "Of";
/// nothing in the game implements it.
template <class T>
class IKelInitializableOf {
public:
    /// Implementations are destroyed through the interface.
    virtual ~IKelInitializableOf() = default;

    /// True once Initialize(value) has run.
    virtual bool IsInitialized() const = 0;
    /// Sets the object up with `value`.
    virtual void Initialize(T value) = 0;
};
