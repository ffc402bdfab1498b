/*
 * Extracts the first user's large picture address from a JSON body. Parsing failures arrive as
 * exceptions and are turned into text in outError; after that each level, from the answer down to
 * the address, is checked before the next is read.
 */
#include "game/kit/randomuser/KelRandomUserApiResponse.h"

#include <exception>
#include <memory>

#include "engine/platform/FormatError.h"
#include "game/foundation/KelJson.h"

bool KelRandomUserApiResponse::ReadFirstPictureAddress(std::string_view body, std::string& outAddress,
                                                       std::string& outError) {
    // Cleared first, so no failure leaves an earlier address behind.
    outAddress.clear();
    std::unique_ptr<KelRandomUserApiResponse> response;
    try {
        response = KelJson::Deserialize<KelRandomUserApiResponse>(body);
    } catch (const engine::FormatError& e) {
        outError = std::string("the answer is not a random-user answer (") + e.what() + ")";
        return false;
    } catch (const std::exception& e) {
        // Anything else the JSON library may throw on a hostile body is the same kind of failure.
        outError = std::string("the answer cannot be read (") + e.what() + ")";
        return false;
    }
    if (response == nullptr) {
        outError = "the answer is empty";
        return false;
    }
    if (response->results.empty()) {
        outError = "the answer has no entry in \"results\"";
        return false;
    }
    // There is a front element because an empty list has returned above; further users are not
    // looked at.
    const std::optional<KelRandomUserPicture>& picture = response->results.front().picture;
    if (!picture) {
        outError = "the answer's first user has no \"picture\"";
        return false;
    }
    if (picture->large.empty()) {
        outError = "the answer's first user has no \"picture.large\" address";
        return false;
    }
    outAddress = picture->large;
    return true;
}
