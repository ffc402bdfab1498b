#pragma once

#include <optional>
#include <tuple>

#include "game/foundation/KelJsonMember.h"
#include "game/kit/randomuser/KelRandomUserPicture.h"

/// One user of the web service's answer.
class KelRandomUser {
public:
    /// The user's pictures; empty when the answer has none (or null).
    std::optional<KelRandomUserPicture> picture;

    /// The members read from the answer.
    static auto KelJsonMembers() { return std::make_tuple(KelJsonMember("picture", &KelRandomUser::picture)); }
};
