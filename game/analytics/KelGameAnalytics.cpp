/*
 * Adapts the game's analytics contract to the service's SDK. Calls are forwarded at once, with
 * text and numbers unchanged and the enumerations translated by the ToSdk overloads. Level reports
 * arrive here through the base class: LevelFail(3) becomes the text "Level-3" and then reaches
 * NewProgressionEvent with the fail status. Nothing is queued or held back until initialisation,
 * so the order of calls is the order the SDK sees.
 */
#include "game/analytics/KelGameAnalytics.h"

#include "game/analytics/AnalyticsServiceSdk.h"

ENGINE_REGISTER(KelGameAnalytics, "game.analytics") {
    // The cast turns a pointer to the base template's member into one of this class, the type
    // being registered.
    Field("isAutoInitialized", static_cast<bool KelGameAnalytics::*>(&KelGameAnalytics::isAutoInitialized));
}

void KelGameAnalytics::SetUserId(std::string value) {
    KelAnalyticsBase::SetUserId(std::move(value));
    // Reads the id back from the base because value has been moved from. Initialize(id) sets the
    // id before it initialises, so the SDK gets a non-empty id ahead of its start.
    AnalyticsServiceSdk::SetCustomId(UserId());
}

void KelGameAnalytics::Initialize() {
    AnalyticsServiceSdk::Initialize();
    // Start() in the base also sets this flag, but a direct call to Initialize() relies on this
    // line. There is no guard against repeats: a second call reaches the SDK again.
    SetIsInitialized(true);
}

void KelGameAnalytics::NewAdEvent(KelAdAction adAction, KelAdType adType, std::string_view adProviderName,
                                  std::string_view adPlacement) {
    AnalyticsServiceSdk::NewAdEvent(ToSdk(adAction), ToSdk(adType), adProviderName, adPlacement);
}

void KelGameAnalytics::NewAdEvent(KelAdAction adAction, KelAdType adType, std::string_view adProviderName,
                                  std::string_view adPlacement, KelAdError noAdReason) {
    // An Undefined reason is still passed on and recorded as 0, whereas the overload without a
    // reason leaves that key out.
    AnalyticsServiceSdk::NewAdEvent(ToSdk(adAction), ToSdk(adType), adProviderName, adPlacement, ToSdk(noAdReason));
}

void KelGameAnalytics::NewDesignEvent(std::string_view eventName) {
    AnalyticsServiceSdk::NewDesignEvent(eventName);
}

void KelGameAnalytics::NewDesignEvent(std::string_view eventName, float eventValue) {
    AnalyticsServiceSdk::NewDesignEvent(eventName, eventValue);
}

void KelGameAnalytics::NewProgressionEvent(KelAnalyticsProgressionStatus progressionStatus,
                                           std::string_view progression) {
    AnalyticsServiceSdk::NewProgressionEvent(ToSdk(progressionStatus), progression);
}

void KelGameAnalytics::NewProgressionEvent(KelAnalyticsProgressionStatus progressionStatus,
                                           std::string_view progression, int score) {
    AnalyticsServiceSdk::NewProgressionEvent(ToSdk(progressionStatus), progression, score);
}

// The two enumerations number their values differently, so a plain cast would be wrong: Loaded is
// 1 in the contract but 6 in the SDK, where 1 means Clicked.
AnalyticsSdkAdAction KelGameAnalytics::ToSdk(KelAdAction value) {
    switch (value) {
        case KelAdAction::Loaded:
            return AnalyticsSdkAdAction::Loaded;
        case KelAdAction::Show:
            return AnalyticsSdkAdAction::Show;
        case KelAdAction::Error:
            // The contract has a single error action, so a failure to load is also reported as a
            // failed show.
            return AnalyticsSdkAdAction::FailedShow;
        default:
            return AnalyticsSdkAdAction::Undefined;
    }
}

// The numbers agree only up to RewardedVideo. Interstitial goes from 3 to 4 and Banner from 4 to
// 6; a cast would turn them into Playable and Interstitial.
AnalyticsSdkAdType KelGameAnalytics::ToSdk(KelAdType value) {
    switch (value) {
        case KelAdType::Video:
            return AnalyticsSdkAdType::Video;
        case KelAdType::RewardedVideo:
            return AnalyticsSdkAdType::RewardedVideo;
        case KelAdType::Interstitial:
            return AnalyticsSdkAdType::Interstitial;
        case KelAdType::Banner:
            return AnalyticsSdkAdType::Banner;
        default:
            return AnalyticsSdkAdType::Undefined;
    }
}

// Both sides use the same numbers here, but mapping by name keeps the result right if either list
// is renumbered.
AnalyticsSdkAdError KelGameAnalytics::ToSdk(KelAdError value) {
    switch (value) {
        case KelAdError::Unknown:
            return AnalyticsSdkAdError::Unknown;
        case KelAdError::Offline:
            return AnalyticsSdkAdError::Offline;
        case KelAdError::NoFill:
            return AnalyticsSdkAdError::NoFill;
        case KelAdError::InternalError:
            return AnalyticsSdkAdError::InternalError;
        case KelAdError::InvalidRequest:
            return AnalyticsSdkAdError::InvalidRequest;
        case KelAdError::UnableToPrecache:
            return AnalyticsSdkAdError::UnableToPrecache;
        // Catches Undefined and also numbers outside the enumeration, which a cast from int can
        // produce.
        default:
            return AnalyticsSdkAdError::Undefined;
    }
}

AnalyticsSdkProgressionStatus KelGameAnalytics::ToSdk(KelAnalyticsProgressionStatus value) {
    switch (value) {
        case KelAnalyticsProgressionStatus::Start:
            return AnalyticsSdkProgressionStatus::Start;
        case KelAnalyticsProgressionStatus::Success:
            // The names differ although both are 2: a won level is Success in the contract and
            // Complete in the SDK.
            return AnalyticsSdkProgressionStatus::Complete;
        case KelAnalyticsProgressionStatus::Fail:
            return AnalyticsSdkProgressionStatus::Fail;
        default:
            return AnalyticsSdkProgressionStatus::Undefined;
    }
}
