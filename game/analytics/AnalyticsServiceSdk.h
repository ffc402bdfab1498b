#pragma once

#include <string_view>

#include "game/analytics/AnalyticsSdkAdAction.h"
#include "game/analytics/AnalyticsSdkAdError.h"
#include "game/analytics/AnalyticsSdkAdType.h"
#include "game/analytics/AnalyticsSdkProgressionStatus.h"
#include "game/analytics/SdkEventSink.h"

/// Our stand-in for the analytics service's SDK: every call becomes one JSON line in analytics.jsonl in the data
/// directory (see JsonLinesFile), with the values exactly as passed and the SDK's numbers for its enumerations:
///
///     {"call":"initialize"}
///     {"call":"setCustomId","customId":"player-7"}
///     {"call":"adEvent","adAction":6,"adType":4,"adNetwork":"net","adPlacement":"menu","noAdReason":3}
///     {"call":"designEvent","eventId":"tutorial:done","value":1.5}
///     {"call":"progressionEvent","progressionStatus":2,"progression01":"Level-0","score":7}
///
/// ("noAdReason", "value" and "score" only from the overloads that take them). Text that is not UTF-8 is written
/// with the broken bytes replaced. Nothing is sent anywhere. Main thread only.
class AnalyticsServiceSdk {
public:
    /// Holds only static members.
    AnalyticsServiceSdk() = delete;

    /// The name of the file in the data directory.
    static constexpr std::string_view kFileName = "analytics.jsonl";

    /// Starts the SDK (each call is recorded; a repeated start is the service's business).
    static void Initialize();
    /// Sets the user id the service files events under.
    static void SetCustomId(std::string_view customId);
    /// An ad event.
    static void NewAdEvent(AnalyticsSdkAdAction adAction, AnalyticsSdkAdType adType, std::string_view adNetwork,
                           std::string_view adPlacement);
    /// An ad event with the reason no ad came.
    static void NewAdEvent(AnalyticsSdkAdAction adAction, AnalyticsSdkAdType adType, std::string_view adNetwork,
                           std::string_view adPlacement, AnalyticsSdkAdError noAdReason);
    /// A design event.
    static void NewDesignEvent(std::string_view eventId);
    /// A design event with a value.
    static void NewDesignEvent(std::string_view eventId, float eventValue);
    /// A progression event with one progression level.
    static void NewProgressionEvent(AnalyticsSdkProgressionStatus progressionStatus, std::string_view progression01);
    /// A progression event with one progression level and a score.
    static void NewProgressionEvent(AnalyticsSdkProgressionStatus progressionStatus, std::string_view progression01,
                                    int score);

    /// Sends the lines to `sink` instead of the file (a recorder in tests); null goes back to the file.
    static void SetSink(SdkEventSink* sink);
};
