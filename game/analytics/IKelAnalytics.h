#pragma once

#include <string>
#include <string_view>

#include "game/analytics/KelAdAction.h"
#include "game/analytics/KelAdError.h"
#include "game/analytics/KelAdType.h"
#include "game/analytics/KelAnalyticsProgressionStatus.h"
#include "game/foundation/IKelInitializable.h"
#include "game/foundation/IKelNamable.h"

/// The game's own analytics contract, so that the level flow never depends on a service's SDK. No operation
/// returns a result.
class IKelAnalytics : public virtual IKelInitializable, public virtual IKelNamable {
public:
    using IKelInitializable::Initialize;

    /// Whether the service initialises itself at start.
    virtual bool IsAutoInitialized() const = 0;
    /// Sets whether the service initialises itself at start.
    virtual void SetIsAutoInitialized(bool value) = 0;
    /// The user id given to the service; empty until set.
    virtual const std::string& UserId() const = 0;
    /// Gives the service a user id.
    virtual void SetUserId(std::string value) = 0;
    /// Sets the user id when `userId` is not empty, then initialises.
    virtual void Initialize(std::string_view userId) = 0;

    /// Reports a lost level by its number ("Level-" + number).
    virtual void LevelFail(int levelIndex) = 0;
    /// Reports a lost level by its progression text.
    virtual void LevelFail(std::string_view progression) = 0;
    /// Reports a won level by its number.
    virtual void LevelSuccess(int levelIndex) = 0;
    /// Reports a won level by its progression text.
    virtual void LevelSuccess(std::string_view progression) = 0;
    /// Reports a started level by its number.
    virtual void LevelStart(int levelIndex) = 0;
    /// Reports a started level by its progression text.
    virtual void LevelStart(std::string_view progression) = 0;

    /// Reports an ad event.
    virtual void NewAdEvent(KelAdAction adAction, KelAdType adType, std::string_view adProviderName,
                            std::string_view adPlacement) = 0;
    /// Reports an ad event with the reason no ad came.
    virtual void NewAdEvent(KelAdAction adAction, KelAdType adType, std::string_view adProviderName,
                            std::string_view adPlacement, KelAdError noAdReason) = 0;
    /// Reports a design event.
    virtual void NewDesignEvent(std::string_view eventName) = 0;
    /// Reports a design event with a value.
    virtual void NewDesignEvent(std::string_view eventName, float eventValue) = 0;
    /// Reports a progression event.
    virtual void NewProgressionEvent(KelAnalyticsProgressionStatus progressionStatus, std::string_view progression) = 0;
    /// Reports a progression event with a score.
    virtual void NewProgressionEvent(KelAnalyticsProgressionStatus progressionStatus, std::string_view progression,
                                     int score) = 0;
};
