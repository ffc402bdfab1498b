#pragma once

#include "game/analytics/AnalyticsSdkAdAction.h"
#include "game/analytics/AnalyticsSdkAdError.h"
#include "game/analytics/AnalyticsSdkAdType.h"
#include "game/analytics/AnalyticsSdkProgressionStatus.h"
#include "game/analytics/KelAnalyticsBase.h"

/// The analytics adapter of the game: forwards the contract to the analytics-service SDK, with the contract's
/// enumerations mapped to the SDK's numbers (a value outside the mapped ones becomes the SDK's undefined 0).
///
/// A global singleton made on first access (the level analytics service asks for it at its start). Made that way,
/// it is initialised once by the singleton base and once more by its own start, so the SDK sees two initialise
/// calls; how the service treats the repeat is its own business.
class KelGameAnalytics : public KelAnalyticsBase<KelGameAnalytics> {
    ENGINE_TYPE(KelGameAnalytics, KelAnalyticsBase<KelGameAnalytics>)
public:
    using KelAnalyticsBase::Initialize;

    /// Made when the component is added; its settings come from the scene file.
    KelGameAnalytics() = default;

    /// Stores the user id, then gives it to the SDK as its custom user id.
    void SetUserId(std::string value) override;
    /// Starts the SDK, then marks the adapter initialised.
    void Initialize() override;
    /// An SDK ad event with the mapped action and type.
    void NewAdEvent(KelAdAction adAction, KelAdType adType, std::string_view adProviderName,
                    std::string_view adPlacement) override;
    /// An SDK ad event with the mapped action, type and no-ad reason.
    void NewAdEvent(KelAdAction adAction, KelAdType adType, std::string_view adProviderName,
                    std::string_view adPlacement, KelAdError noAdReason) override;
    /// An SDK design event.
    void NewDesignEvent(std::string_view eventName) override;
    /// An SDK design event with a value.
    void NewDesignEvent(std::string_view eventName, float eventValue) override;
    /// An SDK progression event with the mapped status and `progression` as its one level.
    void NewProgressionEvent(KelAnalyticsProgressionStatus progressionStatus, std::string_view progression) override;
    /// The same with a score.
    void NewProgressionEvent(KelAnalyticsProgressionStatus progressionStatus, std::string_view progression,
                             int score) override;

    /// The SDK's ad action for a contract ad action.
    static AnalyticsSdkAdAction ToSdk(KelAdAction value);
    /// The SDK's ad type for a contract ad type.
    static AnalyticsSdkAdType ToSdk(KelAdType value);
    /// The SDK's no-ad reason for a contract ad error.
    static AnalyticsSdkAdError ToSdk(KelAdError value);
    /// The SDK's progression status for a contract progression status.
    static AnalyticsSdkProgressionStatus ToSdk(KelAnalyticsProgressionStatus value);
};
