#pragma once

#include <string>
#include <string_view>

#include "game/analytics/IKelAnalytics.h"
#include "game/foundation/KelGlobalSingletonBase.h"
#include "game/foundation/KelTemplateType.h"

/// The common part of an analytics adapter: initialisation at start when IsAutoInitialized(), an optional user id,
/// and level reports that become progression events named "Level-" followed by the level number.
///
/// Each number form goes through the text form's slot, and each text form through NewProgressionEvent's slot, so
/// a derived adapter may change either step. A derived adapter registers `isAutoInitialized` as its reflected
/// field (templates have no registration of their own).
template <class T>
class KelAnalyticsBase : public KelGlobalSingletonBase<T>, public IKelAnalytics {
public:
    /// The engine base of this class, for the type registry.
    using Base = KelGlobalSingletonBase<T>;
    using Base::Initialize;

    /// The registered type of this template instance.
    static const engine::TypeInfo& StaticType() {
        static const engine::TypeInfo& info = KelBuildTemplateType<KelAnalyticsBase>(&Base::StaticType(), true);
        return info;
    }
    /// The registered type of this object.
    const engine::TypeInfo& Type() const override { return StaticType(); }

    /// Whether the service initialises itself at start (true unless set in the editor).
    bool IsAutoInitialized() const override { return isAutoInitialized; }
    /// Sets whether the service initialises itself at start.
    void SetIsAutoInitialized(bool value) override { isAutoInitialized = value; }
    /// The user id; empty until set.
    const std::string& UserId() const override { return userId; }
    /// Sets the user id.
    void SetUserId(std::string value) override { userId = std::move(value); }
    /// Sets the user id (through SetUserId) when `id` is not empty, then initialises.
    void Initialize(std::string_view id) override {
        if (!id.empty())
            SetUserId(std::string(id));
        Initialize();
    }

    /// LevelFail("Level-" + levelIndex).
    void LevelFail(int levelIndex) override { LevelFail(std::string_view(Progression(levelIndex))); }
    /// A progression event with the fail status.
    void LevelFail(std::string_view progression) override {
        NewProgressionEvent(KelAnalyticsProgressionStatus::Fail, progression);
    }
    /// LevelSuccess("Level-" + levelIndex).
    void LevelSuccess(int levelIndex) override { LevelSuccess(std::string_view(Progression(levelIndex))); }
    /// A progression event with the success status.
    void LevelSuccess(std::string_view progression) override {
        NewProgressionEvent(KelAnalyticsProgressionStatus::Success, progression);
    }
    /// LevelStart("Level-" + levelIndex).
    void LevelStart(int levelIndex) override { LevelStart(std::string_view(Progression(levelIndex))); }
    /// A progression event with the start status.
    void LevelStart(std::string_view progression) override {
        NewProgressionEvent(KelAnalyticsProgressionStatus::Start, progression);
    }

protected:
    /// The prefix of a level report's progression text.
    static constexpr std::string_view levelPrefix = "Level-";

    /// Made when the component is added; its settings come from the scene file.
    KelAnalyticsBase() = default;

    /// Initialises when IsAutoInitialized().
    void Start() override {
        if (!IsAutoInitialized())
            return;
        Initialize();
        this->SetIsInitialized(true);
    }

    /// Whether the service initialises itself at start (set in the editor).
    bool isAutoInitialized = true;

private:
    static std::string Progression(int levelIndex) { return std::string(levelPrefix) + std::to_string(levelIndex); }

    std::string userId;
};
