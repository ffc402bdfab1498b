/*
 * Polls the match managers and keeps the two sides of the HUD row in step with them. Start looks
 * the managers up, records the authored widths of both sides and anchors them; Update then follows
 * the handedness setting, fits both sides around the level label, and redraws hearts or score when
 * the value differs from the one shown. Placing has to come before fitting, because the room is
 * measured from the outer edge that the pivot holds still. Placing and redrawing both set
 * fittedHeart to zero, which makes the next fit size the heart images again.
 */
#include "game/match/PlayerHud.h"

#include <charconv>
#include <cmath>
#include <string_view>

#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/render/Palette.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Objects.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "game/foundation/EventManager.h"
#include "game/foundation/KelMessageBus.h"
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
// Space kept between the row's two sides and the level label.
constexpr float kLabelGap = 10.0f;

}  // namespace

void PlayerHud::Start() {
    health = engine::FindObjectOfType<HealthManager>();
    scores = engine::FindObjectOfType<ScoreManager>();
    // Recorded here so that the first Update sees no change and does not overwrite a leftHanded
    // value that came from the scene.
    settingsVersion = PlaySettings::Version();
    leftHanded = leftHanded || PlaySettings::LeftHanded();
    if (engine::Transform* canvas = GetTransform()->Parent()) {
        if (engine::Transform* found = canvas->Find("LevelLabel"))
            label = found->GetGameObject()->GetComponent<engine::RectTransform>();
    }
    // The authored widths are the upper limits for fitting. They are read once, before any
    // shrinking, so a side can grow back when room returns.
    if (hearts)
        heartsWidth = hearts->SizeDelta().x;
    if (score) {
        if (auto* rect = score->GetGameObject()->GetComponent<engine::RectTransform>())
            scoreWidth = rect->SizeDelta().x;
    }
    PlaceSides();
    KelMessageBus::OnEvent<EventManager::OnCharacterDeath>()
        .Subscribe([this](const EventManager::OnCharacterDeath& e) {
            // Only a flag is set here; Update turns it into a health of zero when it next compares
            // values.
            if (player && e.Character == player.Get())
                knockedOut = true;
        })
        .AddTo(disposables);
}

void PlayerHud::OnTeardown() {
    // The subscription's handler captures this, so it must end before the component goes away.
    disposables.Dispose();
}

float PlayerHud::RoomBesideTheLabel(const engine::RectTransform& rect, bool onLeft) const {
    // The side's pivot is on its outer edge (PlaceSides), so that edge stays put whatever width it gets.
    const engine::ScreenRect mine = rect.ScreenRectangle();
    const engine::ScreenRect theirs = label->ScreenRectangle();
    const float labelWidth = label->SizeDelta().x;
    if (theirs.width <= 0.0f || labelWidth <= 0.0f)
        return rect.SizeDelta().x;
    // The label serves as the ruler: drawn 400 pixels wide at a size of 200 units, it gives 2
    // pixels per unit, so 300 pixels of room become 150 units, or 140 after the gap.
    const float pixelsPerUnit = theirs.width / labelWidth;
    const float room = onLeft ? theirs.x - mine.x : (mine.x + mine.width) - (theirs.x + theirs.width);
    return room / pixelsPerUnit - kLabelGap;
}

void PlayerHud::FitBesideTheLabel() {
    if (!label)
        return;
    const auto fit = [this](engine::RectTransform* rect, float preferred, bool onLeft) {
        // A preferred width of zero means that Start found no such side or no width to keep, so
        // its size is left alone.
        if (rect == nullptr || preferred <= 0.0f)
            return preferred;
        // The room turns negative when the label reaches past the side's outer edge; the lower
        // bound keeps the width at zero then.
        const float width = std::fmax(0.0f, std::fmin(preferred, RoomBesideTheLabel(*rect, onLeft)));
        if (rect->SizeDelta().x != width)
            rect->SetSizeDelta(engine::Vector2(width, rect->SizeDelta().y));
        return width;
    };
    const float rowWidth = fit(hearts.Get(), heartsWidth, !leftHanded);
    if (score)
        fit(score->GetGameObject()->GetComponent<engine::RectTransform>(), scoreWidth, leftHanded);
    if (heartImages.empty())
        return;
    float spacing = 0.0f;
    if (auto* row = hearts->GetGameObject()->GetComponent<engine::HorizontalLayoutGroup>())
        spacing = row->Spacing();
    const float count = static_cast<float>(heartImages.size());
    // Shares out what the gaps leave: 5 hearts with spacing 10 in a row 240 wide get (240 - 40) /
    // 5 = 40 each, and the next step makes them 36 high to keep the 50 by 45 shape.
    const float heart = std::fmax(0.0f, std::fmin(kHeartWidth, (rowWidth - spacing * (count - 1.0f)) / count));
    if (heart == fittedHeart)
        return;
    fittedHeart = heart;
    for (const engine::Ref<engine::Image>& image : heartImages) {
        if (image == nullptr)
            continue;
        if (auto* rect = image->GetGameObject()->GetComponent<engine::RectTransform>())
            rect->SetSizeDelta(engine::Vector2(heart, heart * (kHeartHeight / kHeartWidth)));
    }
}

void PlayerHud::SetLeftHanded(bool value) {
    // The stored setting is not written, so the next settings change replaces this value.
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
        // Taking the absolute value lets placing be repeated: an offset of 20 or -20 ends as 20 on
        // the left and -20 on the right.
        const float x = std::abs(rect->AnchoredPosition().x);
        rect->SetAnchoredPosition(engine::Vector2(onLeft ? x : -x, rect->AnchoredPosition().y));
    };
    place(hearts.Get(), !leftHanded);
    fittedHeart = 0.0f;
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
    // Runs ahead of the early returns, so the row keeps clear of the label even without a health
    // manager or a player.
    FitBesideTheLabel();
    if (!health)
        return;
    // While the dictionary is empty no player is chosen, and the next frame tries again.
    if (!player) {
        auto it = health->HealthDictionary().begin();
        if (it == health->HealthDictionary().end())
            return;
        player = it->first;
    }
    const int* stored = health->HealthDictionary().Find(player);
    const int knockedOutHealth = 0;
    // The override needs an existing entry, so a character without one still changes nothing.
    const int* current = knockedOut && stored != nullptr ? &knockedOutHealth : stored;
    if (current != nullptr && *current != shownHealth && hearts) {
        if (heartImages.empty() && *current > 0) {
            // The row is built once, from the health the player starts with.
            auto* heartTemplate = engine::Resources::Load<engine::GameObject>(kHeartImagePath);
            if (heartTemplate == nullptr) {
                engine::Log::Error(
                    std::string("PlayerHud: the heart template \"") + kHeartImagePath + "\" could not be loaded", this);
                // Dropping the manager makes later frames return at the check above, so the error
                // is logged once. Score updates stop too, as they come after that check.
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
            // With 3 images and a health of 2, images 0 and 1 stay full and image 2 becomes an
            // outline. Health above the image count fills them all but adds none.
            const bool lost = static_cast<int>(i) >= *current;
            image->SetShape(lost ? engine::ImageShape::HeartOutline : engine::ImageShape::Heart);
            image->SetColor(lost ? engine::Palette::HeartLost : engine::Palette::Heart);
        }
        shownHealth = *current;
        fittedHeart = 0.0f;
        // Fits again within this frame, since new hearts start at full size and might not fit the
        // row.
        FitBesideTheLabel();
    }
    if (score && scores) {
        const int* value = scores->ScoreDictionary().Find(player);
        // A missing entry counts as 0, and shownScore starts at -1, so a first score of 0 is still
        // written.
        const int now = value != nullptr ? *value : 0;
        if (now != shownScore) {
            char digits[16];
            const auto result = std::to_chars(digits, digits + sizeof digits, now);
            score->SetText(std::string_view(digits, static_cast<std::size_t>(result.ptr - digits)));
            shownScore = now;
        }
    }
}
