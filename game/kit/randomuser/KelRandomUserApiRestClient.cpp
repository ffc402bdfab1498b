/*
 * Streams pictures from a web service: each pass fetches a JSON answer, takes the picture address
 * from it, downloads that picture, decodes it and passes the texture to the callback. A failed
 * transfer or unusable content goes through Report, is noted by the pause and leads to the next
 * pass, so it does not end the stream. The routine owns its stream state and a share of Shared, so
 * both can outlast the client, whose destructor stops the stream and aborts the transfer in
 * flight.
 */
#include "game/kit/randomuser/KelRandomUserApiRestClient.h"

#include <utility>

#include "engine/core/Log.h"
#include "engine/platform/http/HttpAddress.h"
#include "engine/platform/http/HttpRequest.h"
#include "engine/routine/Wait.h"
#include "game/kit/randomuser/KelRandomUserApiResponse.h"
#include "game/kit/randomuser/KelStreamPause.h"

namespace {

using Failure = KelPictureStreamSlot::Failure;

// Runs `request` to its end while the stream waits; a stream stopped meanwhile aborts it through inFlight.
struct InFlight {
    KelPictureStream& stream;
    InFlight(KelPictureStream& stream, engine::HttpRequest& request) : stream(stream) { stream.inFlight = &request; }
    // Clears the pointer on every way out of the scope, so Stop is not left with a request that is
    // gone.
    ~InFlight() { stream.inFlight = nullptr; }
    InFlight(const InFlight&) = delete;
    InFlight& operator=(const InFlight&) = delete;
};

// The downloaded picture, or null with the reason in `outError`.
std::shared_ptr<engine::Texture> DecodePicture(const engine::HttpRequest& request, std::string& outError) {
    const std::string where = "the picture " + engine::HttpAddress::Printable(request.Url());
    int width = 0;
    int height = 0;
    // The size is read before LoadImage, so an image with a side over the limit is refused without
    // being decoded.
    if (!engine::Texture::ReadImageSize(request.Body(), width, height)) {
        outError = where + " is not a PNG or JPEG image";
        return nullptr;
    }
    const int limit = KelRandomUserApiRestClient::kMaxPictureSide;
    if (width <= 0 || height <= 0 || width > limit || height > limit) {
        outError = where + " is " + std::to_string(width) + "x" + std::to_string(height) + " pixels, larger than the " +
                   std::to_string(limit) + "x" + std::to_string(limit) + " allowed";
        return nullptr;
    }
    auto texture = std::make_shared<engine::Texture>();
    if (!texture->LoadImage(request.Body())) {
        outError = where + " does not decode";
        return nullptr;
    }
    return texture;
}

}  // namespace

KelRandomUserApiRestClient::KelRandomUserApiRestClient() : KelRandomUserApiRestClient(kDefaultUrl) {}

KelRandomUserApiRestClient::KelRandomUserApiRestClient(std::string url) : shared(std::make_shared<Shared>()) {
    shared->url = std::move(url);
}

KelRandomUserApiRestClient::~KelRandomUserApiRestClient() {
    shared->slot.StopRunning();
}

engine::Routine KelRandomUserApiRestClient::GetRandomUserPictureRoutine(PictureCallback onGet, ErrorCallback onError,
                                                                        float waitSeconds) {
    return Stream(shared, std::move(onGet), std::move(onError), waitSeconds);
}

void KelRandomUserApiRestClient::Report(Shared& shared, const ErrorCallback& onError, Failure kind,
                                        const std::string& text) {
    // With a callback each failure is passed on; without one, only the first of each kind is
    // logged.
    if (onError) {
        onError(text);
        return;
    }
    if (shared.slot.FirstOf(kind))
        engine::Log::Warning("Random user pictures: " + text + " (further failures of this kind are not logged)");
}

engine::Routine KelRandomUserApiRestClient::Stream(std::shared_ptr<Shared> shared, PictureCallback onGet,
                                                   ErrorCallback onError, float waitSeconds) {
    auto stream = std::make_shared<KelPictureStream>();
    shared->slot.Begin(stream);
    KelStreamPause pause(waitSeconds);
    for (bool firstPass = true;; firstPass = false) {
        // The first pass does not wait. A continue further down comes back through here, so a
        // retry is preceded by the pause like any other pass.
        if (!firstPass && pause.Waits())
            co_await engine::WaitForSeconds(pause.Seconds());
        if (stream->Ended())
            co_return;

        std::string pictureUrl;
        {
            // Declared before waiting and so destroyed after it: inFlight is cleared while the
            // request still exists. The block also ends the answer before the picture transfer
            // begins.
            engine::HttpRequest answer = engine::HttpRequest::Get(shared->url, shared->answerOptions);
            InFlight waiting(*stream, answer);
            co_await engine::WaitUntil([&answer] { return answer.IsDone(); });
            // Only stopped is tested: a stopped stream leaves quietly instead of reporting its
            // aborted transfer, while a cancelled one still has a failed answer reported.
            if (stream->stopped)
                co_return;
            std::string problem;
            if (!answer.Succeeded()) {
                Report(*shared, onError, Failure::Answer, answer.Error());
                pause.Failed();
                continue;
            }
            if (!KelRandomUserApiResponse::ReadFirstPictureAddress(answer.Text(), pictureUrl, problem)) {
                Report(*shared, onError, Failure::AnswerContent,
                       "GET " + engine::HttpAddress::Printable(shared->url) + ": " + problem);
                pause.Failed();
                continue;
            }
        }
        // A stream cancelled while the answer came needs no picture: it would not be delivered.
        if (stream->Ended())
            co_return;

        engine::HttpRequest picture = engine::HttpRequest::Get(pictureUrl, shared->pictureOptions);
        {
            InFlight waiting(*stream, picture);
            co_await engine::WaitUntil([&picture] { return picture.IsDone(); });
        }
        // Tested before success, so a picture transfer aborted by Stop is not reported as a
        // failure.
        if (stream->Ended())
            co_return;
        if (!picture.Succeeded()) {
            Report(*shared, onError, Failure::Picture, picture.Error());
            pause.Failed();
            continue;
        }
        std::string problem;
        std::shared_ptr<engine::Texture> texture = DecodePicture(picture, problem);
        // The texture is all that is needed from here on, so the request is replaced by an empty
        // one before the callback and the next wait.
        picture = engine::HttpRequest();
        if (texture == nullptr) {
            Report(*shared, onError, Failure::PictureContent, problem);
            pause.Failed();
            continue;
        }
        pause.Succeeded();
        if (onGet)
            onGet(std::move(texture));
        // The callback may have cancelled the stream or started another; leaving here saves the
        // pause before the next check.
        if (stream->Ended())
            co_return;
    }
}
