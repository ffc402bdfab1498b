#pragma once

#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "game/foundation/KelJsonMember.h"
#include "game/kit/randomuser/KelRandomUser.h"

/// The web service's answer: {"results": [{"picture": {"large": "https://..."}}, ...]}; other fields are ignored.
class KelRandomUserApiResponse {
public:
    /// The returned users; empty on construction.
    std::vector<KelRandomUser> results;

    /// The members read from the answer.
    static auto KelJsonMembers() {
        return std::make_tuple(KelJsonMember("results", &KelRandomUserApiResponse::results));
    }

    /// The address of the first user's large picture in the answer `body`; false, with what is wrong in
    /// `outError`, when the body is not such an answer (not JSON, no results, no picture, an empty or non-text
    /// address).
    static bool ReadFirstPictureAddress(std::string_view body, std::string& outAddress, std::string& outError);
};
