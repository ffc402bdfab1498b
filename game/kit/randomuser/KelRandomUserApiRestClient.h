#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/assets/Texture.h"
#include "engine/platform/http/HttpOptions.h"
#include "engine/routine/Routine.h"
#include "game/kit/randomuser/KelPictureStream.h"

/// Random avatar pictures from a random-user web service: each pass asks the service's address for a user,
/// then downloads the user's large picture and hands it to the caller.
///
///     client.GetRandomUserPictureRoutine(onGet, onError, 5.0f)  ->  start it on a component's routine runner
///
/// One stream runs per client: starting another stops the first (its transfer is aborted, it delivers nothing
/// more). The cancel flag belongs to the running stream; setting it ends that stream at its next check (right
/// after a delivery, or when the picture arrives, which is then not delivered); starting a stream clears it.
/// Stopping the routine (or destroying the component that runs it) aborts the transfer it waits for and no
/// callback runs afterwards. Destroying the client stops its stream the same way.
///
/// Every failure goes to `onError` with a text naming the address and what went wrong (without `onError`,
/// one warning per kind of failure) and the stream goes on after its pause: an unreachable or failing service,
/// an HTTP status of 400 or more, an answer that is not JSON or has no picture address, a picture address that
/// is not https (or http to this machine), a picture that does not decode or is larger than kMaxPictureSide.
/// After a failure the pause is at least 1 second, doubling while failures go on, up to 60 seconds.
class KelRandomUserApiRestClient {
public:
    /// What receives each picture.
    using PictureCallback = std::function<void(std::shared_ptr<engine::Texture>)>;
    /// What receives each failure's text.
    using ErrorCallback = std::function<void(const std::string&)>;

    /// The public random-user service, used when no address is set.
    static constexpr const char* kDefaultUrl = "https://randomuser.me/api/";
    /// Widest and tallest picture accepted, in pixels.
    static constexpr int kMaxPictureSide = 2048;

    /// A client of the public service.
    KelRandomUserApiRestClient();
    /// A client of the service at `url` (its "/api" address).
    explicit KelRandomUserApiRestClient(std::string url);
    /// Stops the running stream.
    ~KelRandomUserApiRestClient();
    KelRandomUserApiRestClient(const KelRandomUserApiRestClient&) = delete;
    KelRandomUserApiRestClient& operator=(const KelRandomUserApiRestClient&) = delete;

    /// The service's address.
    const std::string& Url() const { return shared->url; }
    /// True when the running stream was told to stop (false on construction).
    bool IsGetRandomUserPictureRoutineCancelled() const { return shared->slot.IsCancelled(); }
    /// Tells the running stream to stop at its next check.
    void SetIsGetRandomUserPictureRoutineCancelled(bool value) { shared->slot.SetCancelled(value); }

    /// A stream of pictures, `waitSeconds` of game time apart (-1: no pause); none is waited before the first.
    engine::Routine GetRandomUserPictureRoutine(PictureCallback onGet, ErrorCallback onError, float waitSeconds);

    /// Limits of the service's answer (64 KiB of JSON by default).
    void SetAnswerOptions(const engine::HttpOptions& options) { shared->answerOptions = options; }
    /// Limits of the picture download (4 MiB by default).
    void SetPictureOptions(const engine::HttpOptions& options) { shared->pictureOptions = options; }

private:
    struct Shared {
        std::string url;
        engine::HttpOptions answerOptions = engine::HttpOptions::Text();
        engine::HttpOptions pictureOptions = engine::HttpOptions::Picture();
        KelPictureStreamSlot slot;
    };

    static engine::Routine Stream(std::shared_ptr<Shared> shared, PictureCallback onGet, ErrorCallback onError,
                                  float waitSeconds);
    static void Report(Shared& shared, const ErrorCallback& onError, KelPictureStreamSlot::Failure kind,
                       const std::string& text);

    std::shared_ptr<Shared> shared;
};
