/*
 * Keeps at most one picture stream current per slot. The slot holds only a weak reference, so a
 * stream whose routine has finished drops out by itself and the cancel flag is then read from
 * idleCancelled.
 */
#include "game/kit/randomuser/KelPictureStream.h"

#include "engine/platform/http/HttpRequest.h"

void KelPictureStream::Stop() {
    stopped = true;
    if (inFlight != nullptr)
        inFlight->Abort();
}

void KelPictureStreamSlot::Begin(const std::shared_ptr<KelPictureStream>& stream) {
    if (auto previous = running.lock(); previous != nullptr && previous != stream)
        previous->Stop();
    running = stream;
    idleCancelled = false;
}

bool KelPictureStreamSlot::IsCancelled() const {
    if (auto stream = running.lock())
        return stream->cancelled;
    return idleCancelled;
}

void KelPictureStreamSlot::SetCancelled(bool value) {
    // Both flags are written, so the value set is still read after the stream ends.
    idleCancelled = value;
    if (auto stream = running.lock())
        stream->cancelled = value;
}

void KelPictureStreamSlot::StopRunning() {
    if (auto stream = running.lock())
        stream->Stop();
    running.reset();
}

bool KelPictureStreamSlot::FirstOf(Failure failure) {
    bool& seen = warned[static_cast<int>(failure)];
    bool first = !seen;
    seen = true;
    return first;
}
