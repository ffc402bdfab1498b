#pragma once

#include <string>
#include <tuple>

#include "game/foundation/KelJsonMember.h"

/// The pictures of one random user in the web service's answer; only the large one is read.
class KelRandomUserPicture {
public:
    /// Address of the large picture.
    std::string large;

    /// The members read from the answer.
    static auto KelJsonMembers() { return std::make_tuple(KelJsonMember("large", &KelRandomUserPicture::large)); }
};
