/*
 * Fills in the player's name and picture. Start shows a stored or generated name, then the picture
 * already downloaded in this run or else a local one, and may then ask a web service for a picture
 * to replace the local one. The seed, the generated name and the download must outlast a level, so
 * they live in a static profile that the instances share. Each picture routine is told to stop
 * from its own callback.
 */
#include "game/level/PlayerProfileLine.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/core/Log.h"
#include "engine/platform/FormatError.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/routine/Routine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Systems.h"
#include "game/foundation/KelEnumExt.h"
#include "game/foundation/VexHostPrefKeys.h"
#include "game/kit/randomuser/KelLocalRandomUserController.h"
#include "game/kit/randomuser/KelRandomPlayerNameGenerator.h"
#include "game/level/PlayerProfileSettings.h"
#include "game/level/VexUserInfoEntity.h"

ENGINE_REGISTER(PlayerProfileLine, "game.level") {
    Field("avatarImage", &PlayerProfileLine::avatarImage);
    Field("nameText", &PlayerProfileLine::nameText);
}

namespace {

// The first-run name of the user record.
constexpr const char* kDefaultUserName = "You";

// What stays the same for the whole run: the seed, the generated name and a downloaded picture.
struct RunProfile {
    bool seeded = false;
    int seed = 0;
    std::string generatedName;
    std::shared_ptr<engine::Sprite> webAvatar;
    bool webAsked = false;
};

RunProfile& Run() {
    static RunProfile profile;
    // A static initialiser runs once, so the hook is registered on the first call only; the comma
    // expression just supplies the value true. The hook swaps the whole profile for an empty one.
    static const bool resetHooked = (engine::Systems::RegisterReset([] { profile = RunProfile{}; }), true);
    (void)resetHooked;
    return profile;
}

// FNV-1a of the preference file's path: one seed per data directory, without touching the shared sequence.
int InstallationSeed() {
    RunProfile& run = Run();
    if (!run.seeded) {
        std::uint32_t hash = 2166136261u;
        for (char c : engine::PreferenceStore::Shared().FilePath().string()) {
            // The cast keeps a byte above 127 from setting the upper bits through sign extension.
            hash ^= static_cast<unsigned char>(c);
            hash *= 16777619u;
        }
        // Masking the top bit keeps the seed from being negative: 0x80000005 becomes 5.
        run.seed = static_cast<int>(hash & 0x7fffffff);
        run.seeded = true;
    }
    return run.seed;
}

std::optional<std::string> StoredUserName(const engine::Object* context) {
    try {
        std::unique_ptr<VexUserInfoEntity> record = KelEnumExt::GetObject<VexUserInfoEntity>(VexHostPrefKeys::UserInfo);
        // A missing record gives no name without a warning; only an unreadable one is logged.
        return record != nullptr ? record->UserName() : std::nullopt;
    } catch (const engine::FormatError& e) {
        engine::Log::Warning(std::string("The profile line cannot read the stored user record (") + e.what() + ").",
                             context);
        return std::nullopt;
    }
}

std::shared_ptr<engine::Sprite> WholePicture(std::shared_ptr<engine::Texture> texture) {
    // The size is read before the texture is moved into the sprite.
    const auto w = static_cast<float>(texture->Width());
    const auto h = static_cast<float>(texture->Height());
    return engine::Sprite::Create(std::move(texture), {0, 0, w, h}, {0.5f, 0.5f});
}

}  // namespace

std::string PlayerProfileLine::ShownName(const std::optional<std::string>& userName) {
    // The default name counts as no name, but only when it matches exactly: "you" would be shown
    // as it is.
    if (userName && !userName->empty() && *userName != kDefaultUserName)
        return *userName;
    RunProfile& run = Run();
    if (run.generatedName.empty()) {
        // A separate generator starts from the installation's seed, so the draw does not depend on
        // what else has used random numbers. The name is then kept for the run.
        engine::RandomGenerator generator(InstallationSeed());
        KelRandomPlayerNameGenerator names;
        names.SetRandomGenerator(&generator);
        run.generatedName = names.Execute();
    }
    return run.generatedName;
}

void PlayerProfileLine::MakeRound(engine::Texture& texture) {
    const int w = texture.Width();
    const int h = texture.Height();
    const float cx = w * 0.5f;
    const float cy = h * 0.5f;
    // The shorter side sets the circle, so a picture that is not square loses its ends.
    const float radius = std::min(cx, cy);
    std::vector<std::uint8_t>& rgba = texture.MutableRgba();
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Distance of the pixel's centre from the middle, less a radius drawn in by one pixel.
            // For a radius of 50, a distance of 48 gives -1 and coverage 1, 49 gives 0 and
            // coverage 0.5, and 50 gives 1 and coverage 0, which makes a soft edge.
            const float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy) - (radius - 1.0f);
            const float coverage = std::clamp(0.5f - d, 0.0f, 1.0f);
            // Four bytes to a pixel with alpha last: in a texture 100 wide, x 2 and y 1 lead to
            // (100 + 2) * 4 + 3 = 411.
            std::uint8_t& alpha = rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + x) * 4 + 3];
            alpha = static_cast<std::uint8_t>(std::lround(alpha * coverage));
        }
    }
}

void PlayerProfileLine::Show(std::shared_ptr<engine::Sprite> sprite) {
    if (engine::Image* image = avatarImage.Get()) {
        image->SetSprite(std::move(sprite));
        image->SetPreserveAspect(true);
    }
}

void PlayerProfileLine::Start() {
    if (engine::Text* label = nameText.Get())
        label->SetText(ShownName(StoredUserName(this)));

    RunProfile& run = Run();
    // A picture downloaded earlier in the run is reused, and neither routine is started.
    if (run.webAvatar != nullptr) {
        Show(run.webAvatar);
        return;
    }
    if (auto* local = GetComponent<KelLocalRandomUserController>()) {
        random.InitState(InstallationSeed());
        local->SetRandomGenerator(&random);
        engine::StartRoutine(this, local->GetRandomUserPictureRoutine(
                                       [this, local](std::shared_ptr<engine::Sprite> sprite) {
                                           Show(std::move(sprite));
                                           local->SetIsGetRandomUserPictureRoutineCancelled(true);
                                       },
                                       [this](const std::string& text) {
                                           engine::Log::Warning("The profile line has no avatar: " + text, this);
                                       },
                                       -1.0f));
        // The first picture is handed over before StartRoutine returns; later streams use the shared sequence.
        local->SetRandomGenerator(nullptr);
    }

    const std::string url = PlayerProfileSettings::WebServiceUrl();
    // One answer per run: a failing service is not asked again by every level (one that was cut off by a level
    // unloading is).
    if (url.empty() || run.webAsked)
        return;
    // Held in a member because the routine and its callbacks use the client after Start has
    // returned.
    client = std::make_unique<KelRandomUserApiRestClient>(url);
    KelRandomUserApiRestClient* web = client.get();
    engine::StartRoutine(this, web->GetRandomUserPictureRoutine(
                                   [this, web](std::shared_ptr<engine::Texture> texture) {
                                       Run().webAsked = true;
                                       // The pixels are changed before the next step moves the
                                       // texture into the sprite.
                                       MakeRound(*texture);
                                       Run().webAvatar = WholePicture(std::move(texture));
                                       Show(Run().webAvatar);
                                       web->SetIsGetRandomUserPictureRoutineCancelled(true);
                                   },
                                   [this, web](const std::string& text) {
                                       // A failure counts as the run's answer too, so later levels
                                       // stay with the local picture.
                                       Run().webAsked = true;
                                       engine::Log::Warning("The profile line keeps its local avatar: " + text, this);
                                       web->SetIsGetRandomUserPictureRoutineCancelled(true);
                                   },
                                   -1.0f));
}
