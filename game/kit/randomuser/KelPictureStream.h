#pragma once

#include <memory>

namespace engine {
class HttpRequest;
}

/// The state of one running picture stream, shared by its routine and the source that made it. The cancel
/// flag belongs to the stream, so that a later stream of the same source starts with its own.
class KelPictureStream {
public:
    /// Set to end the stream at its next check.
    bool cancelled = false;
    /// Set when a newer stream of the same source started, or the source went away.
    bool stopped = false;
    /// The transfer the routine waits for, or null; Stop() aborts it.
    engine::HttpRequest* inFlight = nullptr;

    /// True once the stream must not go on.
    bool Ended() const { return cancelled || stopped; }
    /// Ends the stream for good and aborts the transfer it waits for.
    void Stop();
};

/// The streams of one picture source: at most one runs; starting a new one stops the old.
class KelPictureStreamSlot {
public:
    /// The kinds of failure that are warned about once each when a stream has no error callback.
    enum class Failure { Answer, AnswerContent, Picture, PictureContent, NoAvatars, Count };

    /// Makes `stream` the running stream, stopping the previous one.
    void Begin(const std::shared_ptr<KelPictureStream>& stream);
    /// The running stream's cancel flag (before any stream started, or after it ended, the last value set).
    bool IsCancelled() const;
    /// Sets the running stream's cancel flag (and the value read while none runs).
    void SetCancelled(bool value);
    /// Stops the running stream (its source is going away).
    void StopRunning();
    /// True the first time `failure` is reported, false afterwards.
    bool FirstOf(Failure failure);

private:
    std::weak_ptr<KelPictureStream> running;
    bool idleCancelled = false;
    bool warned[static_cast<int>(Failure::Count)] = {};
};
