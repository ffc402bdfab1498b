#pragma once

/// The two steering axes of a kit character, each -1..1.
class IVexCharacterInputController {
public:
    virtual ~IVexCharacterInputController() = default;

    /// The horizontal axis value.
    virtual float HorizontalAxisValue() = 0;
    /// Stores a horizontal axis value.
    virtual void SetHorizontalAxisValue(float value) = 0;
    /// The vertical axis value.
    virtual float VerticalAxisValue() = 0;
    /// Stores a vertical axis value.
    virtual void SetVerticalAxisValue(float value) = 0;
};
