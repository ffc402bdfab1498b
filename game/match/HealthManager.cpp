/*
 * Shows a row of hearts for each character and greys one out per damage event. Start builds in a
 * fixed order: health is read from the bodies first, because both the rows and the break effects
 * are made by walking healthDictionary. After that the physics step keeps the rows above their
 * characters, while the damage and death handlers find row and effect through maps keyed by the
 * character's transform. If the canvas or a heart template is missing, no rows exist and the
 * handlers have nothing to change.
 */
#include "game/match/HealthManager.h"

#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/scene/Objects.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "game/foundation/KelMessageBus.h"
#include "game/match/IController.h"

ENGINE_REGISTER(HealthManager, "game.match") {
    Field("uiPositionOffset", &HealthManager::uiPositionOffset);
}

namespace {

constexpr const char* kHeartImagePath = "Prefabs/HeartImage";
constexpr const char* kContainerPanelPath = "Prefabs/HealthContainerPanel";
constexpr const char* kHeartBreakPath = "Prefabs/Particles/HeartBreak2";

// Logs a failed load and returns null; `what` only words the message. The callers then give up
// their own part of the set-up, so a missing effect still leaves the hearts working.
engine::GameObject* LoadTemplate(const HealthManager& manager, const char* path, const char* what) {
    engine::GameObject* loaded = engine::Resources::Load<engine::GameObject>(path);
    if (loaded == nullptr)
        engine::Log::Error("HealthManager on \"" + manager.GetGameObject()->Name() + "\": the " + what + " \"" + path +
                               "\" could not be loaded",
                           &manager);
    return loaded;
}

}  // namespace

void HealthManager::Start() {
    InitHealths();
    InitEvents();
    InitUI();
    InitParticles();
}

void HealthManager::InitHealths() {
    for (const engine::Ref<engine::Transform>& character : characters) {
        if (!character)
            continue;
        const IController* body = character->GetGameObject()->GetComponent<IController>();
        if (body == nullptr)
            engine::Log::Error("HealthManager: character \"" + character->GetGameObject()->Name() +
                                   "\" has no body, so it gets no hearts",
                               this);
        // The health at this moment fixes the number of hearts, so the bodies must have set it by
        // now. A character without a body is entered with 0 and ends up with an empty row.
        healthDictionary.Set(character, body != nullptr ? body->CurrentHealth() : 0);
    }
}

void HealthManager::InitEvents() {
    KelMessageBus::OnEvent<EventManager::OnCharacterTakeDamage>()
        .Subscribe([this](const EventManager::OnCharacterTakeDamage& e) { OnCharacterTakeDamage(e); })
        .AddTo(disposables);
    KelMessageBus::OnEvent<EventManager::OnCharacterDeath>()
        .Subscribe([this](const EventManager::OnCharacterDeath& e) { OnCharacterDeath(e); })
        .AddTo(disposables);
}

void HealthManager::InitUI() {
    parentCanvas = GetGameObject()->GetComponentInChildren<engine::Canvas>();
    if (!parentCanvas) {
        engine::Log::Error(
            "HealthManager on \"" + GetGameObject()->Name() + "\": no Canvas on it or below it, so no hearts are shown",
            this);
        return;
    }
    healthImageTemplate = LoadTemplate(*this, kHeartImagePath, "heart template");
    healthContainerPanelTemplate = LoadTemplate(*this, kContainerPanelPath, "heart row template");
    // Both templates are needed before the first row is made, so one missing template means no
    // rows at all rather than empty ones.
    if (healthImageTemplate == nullptr || healthContainerPanelTemplate == nullptr)
        return;
    for (const auto& [character, health] : healthDictionary) {
        engine::GameObject* row = engine::Instantiate(healthContainerPanelTemplate, parentCanvas->GetTransform());
        for (int i = 0; i < health; ++i) {
            engine::GameObject* heart = engine::Instantiate(healthImageTemplate, row->GetTransform());
            engine::Transform* t = heart->GetTransform();
            // Every heart is placed at the row's own origin with neutral rotation and scale;
            // nothing in this loop spaces them out.
            t->SetLocalPosition(engine::Vector3::Zero());
            t->SetLocalRotation(engine::Quaternion::Identity());
            t->SetLocalScale(engine::Vector3::One());
        }
        healthBarDictionary.Set(character, engine::Ref<engine::GameObject>(row));
    }
}

void HealthManager::InitParticles() {
    heartBreakParticleTemplate = LoadTemplate(*this, kHeartBreakPath, "heart-break effect");
    if (heartBreakParticleTemplate == nullptr)
        return;
    for (const auto& [character, health] : healthDictionary) {
        if (!character)
            continue;
        engine::GameObject* effect = engine::Instantiate(heartBreakParticleTemplate, character->Position(),
                                                         engine::Quaternion::Identity(), nullptr);
        // As a child of the character the effect moves along with it; the local position of zero
        // holds until a hit lifts the effect to the hearts.
        effect->GetTransform()->SetParent(character.Get(), true);
        effect->GetTransform()->SetLocalPosition(engine::Vector3::Zero());
        auto* particles = effect->GetComponent<engine::ParticleSystem>();
        if (particles == nullptr)
            engine::Log::Error(
                "HealthManager: \"" + std::string(kHeartBreakPath) + "\" has no ParticleSystem on its root", this);
        // Stored even when null, so the damage handler has to test the reference as well as the
        // map entry.
        heartBreakParticles.Set(character, engine::Ref<engine::ParticleSystem>(particles));
    }
}

void HealthManager::PhysicsStep() {
    // The rows hang under the canvas and not under the characters, so their positions have to be
    // copied over again at each step.
    UpdateHealthPositions();
}

void HealthManager::UpdateHealthPositions() {
    const engine::Camera* camera = engine::Camera::Main();
    for (const auto& [character, row] : healthBarDictionary) {
        if (!character || !row)
            continue;
        engine::Transform* t = row->GetTransform();
        t->SetPosition(character->Position() + uiPositionOffset);
        // Turns the row towards the camera from its new position, hence after the move. Without a
        // main camera the row still follows its character but keeps its rotation.
        if (camera != nullptr)
            t->LookAt(camera->GetTransform()->Position(), engine::Vector3::Up());
    }
}

void HealthManager::OnCharacterTakeDamage(const EventManager::OnCharacterTakeDamage& evnt) {
    // A character that was not recorded at start has no hearts to lose.
    if (!healthDictionary.ContainsKey(evnt.Character))
        return;
    const engine::Ref<engine::GameObject>* row = healthBarDictionary.Find(evnt.Character);
    if (row == nullptr || !*row)
        return;
    engine::Transform* rowTransform = (*row)->GetTransform();
    // Hearts go from the first child onwards: in a row of 3, health 2 gives index 0, health 1
    // gives index 1 and health 0 gives index 2. This relies on the row holding nothing but hearts,
    // and on one event per lost point: a drop from 3 straight to 1 would grey only index 1.
    const int index = rowTransform->ChildCount() - evnt.Health - 1;
    // Health equal to or above the number of hearts makes the index negative, and negative health
    // puts it past the end. Such an event is dropped whole: no recorded health, no grey heart, no
    // effect.
    if (index < 0 || index >= rowTransform->ChildCount())
        return;
    healthDictionary.Set(evnt.Character, evnt.Health);
    if (auto* heart = rowTransform->GetChild(index)->GetGameObject()->GetComponent<engine::Image>()) {
        // The tween outlives this call by half a second, so its getter and setter hold a Ref and
        // test it each time, in case the heart is destroyed before the fade ends.
        engine::Ref<engine::Image> image = heart;
        // Grey alone is the full heart's brightness in another hue; the outline tells a lost heart apart by shape.
        heart->SetShape(engine::ImageShape::HeartOutline);
        engine::Tweens::To([image] { return image ? image->GetColor() : engine::Color(); },
                           [image](engine::Color c) {
                               if (image)
                                   image->SetColor(c);
                           },
                           engine::Color(0.5f, 0.5f, 0.5f, 1.0f), 0.5f, engine::Ref<engine::Object>(heart))
            .SetEase(engine::Ease::InOutQuad);
    }
    // The effect is placed one unit above the row's position, at the spot where the character is
    // now. The character itself is tested too, because its position is read here.
    if (const auto* effect = heartBreakParticles.Find(evnt.Character); effect != nullptr && *effect && evnt.Character) {
        (*effect)->GetTransform()->SetPosition(evnt.Character->Position() + uiPositionOffset + engine::Vector3::Up());
        (*effect)->Play();
    }
}

void HealthManager::OnCharacterDeath(const EventManager::OnCharacterDeath& evnt) {
    if (!healthDictionary.ContainsKey(evnt.Character))
        return;
    // The row is hidden, not destroyed, and its map entries stay, so the physics step goes on
    // moving it unseen.
    if (const auto* row = healthBarDictionary.Find(evnt.Character); row != nullptr && *row)
        (*row)->SetActive(false);
}
