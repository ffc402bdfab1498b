#pragma once

#include <memory>
#include <string>

#include "engine/assets/Texture.h"
#include "engine/core/Ref.h"
#include "engine/math/RandomGenerator.h"
#include "engine/scene/Component.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/kit/randomuser/KelRandomUserApiRestClient.h"

/// The profile line of the start screen: the player's avatar and name.
///
/// The name is the stored user record's; while that is still the first-run default ("You") or missing, a
/// "Player" name is shown instead, drawn once per run from a generator seeded by the data directory (so it
/// stays the same across levels and runs of one installation). It is only shown, never stored: the user record
/// keeps what the player (or the first run) put there.
///
/// The avatar is one of the KelLocalRandomUserController pictures on the same object, picked by the same seed.
/// When the run allows the web service (PlayerProfileSettings), one picture is asked for as well and replaces
/// the local one once it arrives; a failure is logged once and the local picture stays. A downloaded picture is
/// kept for the rest of the run, so later levels do not ask again. Nothing here draws from the shared random
/// sequence, so matches play as they would without the line.
class PlayerProfileLine : public engine::Component {
    ENGINE_TYPE(PlayerProfileLine, engine::Component)
public:
    /// Made when the component is added; its references come from the scene file.
    PlayerProfileLine() = default;

    /// The name shown for a stored `userName` (the record's, or none).
    static std::string ShownName(const std::optional<std::string>& userName);
    /// The picture made round (transparent outside the inscribed circle, soft edge), in place.
    static void MakeRound(engine::Texture& texture);

protected:
    /// Shows the name and the local avatar, and asks the web service when allowed.
    void Start() override;

private:
    void Show(std::shared_ptr<engine::Sprite> sprite);

    engine::Ref<engine::Image> avatarImage;
    engine::Ref<engine::Text> nameText;
    engine::RandomGenerator random;
    std::unique_ptr<KelRandomUserApiRestClient> client;
};
