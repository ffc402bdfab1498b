#pragma once

/// The pause at the head of a picture stream's loop: the caller's wait between deliveries, stretched after
/// failures so that a failing or offline source is not asked again every frame.
///
/// After a failure the pause is at least 1 second, doubling with every further failure up to 60 seconds; a
/// success brings back the caller's wait. A wait of -1 means no pause; other negative or non-finite waits
/// count as 0 (the next frame).
class KelStreamPause {
public:
    /// The first pause after a failure.
    static constexpr float kFirstBackOffSeconds = 1.0f;
    /// The longest pause after failures.
    static constexpr float kMaxBackOffSeconds = 60.0f;

    /// A pause of `waitSeconds` between deliveries.
    explicit KelStreamPause(float waitSeconds);

    /// True when the next loop head waits at all.
    bool Waits() const;
    /// Seconds the next loop head waits (meaningful when Waits()).
    float Seconds() const;
    /// Records a failed attempt.
    void Failed();
    /// Records a delivery.
    void Succeeded();

private:
    float wait;
    float backOff = 0.0f;
};
