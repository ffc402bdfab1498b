#include "game/match/PlayerHud.h"

#include <charconv>
#include <string_view>

#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/render/Palette.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Objects.h"
#include "game/foundation/PlaySettings.h"
#include "game/match/HealthManager.h"
#include "game/match/ScoreManager.h"

ENGINE_REGISTER(PlayerHud, "game.match") {
    Field("hearts", &PlayerHud::hearts);
    Field("score", &PlayerHud::score);
    Field("leftHanded", &PlayerHud::leftHanded);
}

namespace {

constexpr const char* kHeartImagePath = "Prefabs/HeartImage";
constexpr float kHeartWidth = 50.0f;
constexpr float kHeartHeight = 45.0f;

}  // namespace

void PlayerHud::Start() {
    health = engine::FindObjectOfType<HealthManager>();
    scores = engine::FindObjectOfType<ScoreManager>();
    settingsVersion = PlaySettings::Version();
    leftHanded = leftHanded || PlaySettings::LeftHanded();
    PlaceSides();
}

void PlayerHud::SetLeftHanded(bool value) {
    leftHanded = value;
    PlaceSides();
}

void PlayerHud::PlaceSides() {
    // Mirror each side's anchor, pivot and offset across the row's middle.
    const auto place = [this](engine::RectTransform* rect, bool onLeft) {
        if (rect == nullptr)
            return;
        const float side = onLeft ? 0.0f : 1.0f;
        rect->SetAnchorMin(engine::Vector2(side, 0.5f));
        rect->SetAnchorMax(engine::Vector2(side, 0.5f));
        rect->SetPivot(engine::Vector2(side, 0.5f));
        const float x = std::abs(rect->AnchoredPosition().x);
        rect->SetAnchoredPosition(engine::Vector2(onLeft ? x : -x, rect->AnchoredPosition().y));
    };
    place(hearts.Get(), !leftHanded);
    if (score) {
        place(score->GetGameObject()->GetComponent<engine::RectTransform>(), leftHanded);
        score->SetAlignment(leftHanded ? engine::TextAnchor::MiddleLeft : engine::TextAnchor::MiddleRight);
    }
}

void PlayerHud::Update() {
    if (settingsVersion != PlaySettings::Version()) {
        settingsVersion = PlaySettings::Version();
        SetLeftHanded(PlaySettings::LeftHanded());
    }
    if (!health)
        return;
    if (!player) {
        auto it = health->HealthDictionary().begin();
        if (it == health->HealthDictionary().end())
            return;
        player = it->first;
    }
    const int* current = health->HealthDictionary().Find(player);
    if (current != nullptr && *current != shownHealth && hearts) {
        if (heartImages.empty() && *current > 0) {
            // The row is built once, from the health the player starts with.
            auto* heartTemplate = engine::Resources::Load<engine::GameObject>(kHeartImagePath);
            if (heartTemplate == nullptr) {
                engine::Log::Error(
                    std::string("PlayerHud: the heart template \"") + kHeartImagePath + "\" could not be loaded", this);
                health = nullptr;
                return;
            }
            for (int i = 0; i < *current; ++i) {
                engine::GameObject* heart = engine::Instantiate(heartTemplate, hearts->GetTransform());
                if (auto* rect = heart->GetComponent<engine::RectTransform>())
                    rect->SetSizeDelta(engine::Vector2(kHeartWidth, kHeartHeight));
                heartImages.emplace_back(heart->GetComponent<engine::Image>());
            }
        }
        for (std::size_t i = 0; i < heartImages.size(); ++i) {
            engine::Image* image = heartImages[i].Get();
            if (image == nullptr)
                continue;
            const bool lost = static_cast<int>(i) >= *current;
            image->SetShape(lost ? engine::ImageShape::HeartOutline : engine::ImageShape::Heart);
            image->SetColor(lost ? engine::Palette::HeartLost : engine::Palette::Heart);
        }
        shownHealth = *current;
    }
    if (score && scores) {
        const int* value = scores->ScoreDictionary().Find(player);
        const int now = value != nullptr ? *value : 0;
        if (now != shownScore) {
            char digits[16];
            const auto result = std::to_chars(digits, digits + sizeof digits, now);
            score->SetText(std::string_view(digits, static_cast<std::size_t>(result.ptr - digits)));
            shownScore = now;
        }
    }
}
