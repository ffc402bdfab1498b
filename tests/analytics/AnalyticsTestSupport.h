#pragma once

#include <string>
#include <vector>

#include "game/analytics/AnalyticsServiceSdk.h"
#include "game/analytics/PublisherSdk.h"
#include "game/analytics/SdkEventRecorder.h"

namespace analytics_test {

/// Catches the lines of both SDK stand-ins in memory for one test; the files come back when it ends.
struct RecordedSdks {
    SdkEventRecorder analytics;
    SdkEventRecorder publisher;

    RecordedSdks() {
        AnalyticsServiceSdk::SetSink(&analytics);
        PublisherSdk::SetSink(&publisher);
    }
    ~RecordedSdks() {
        AnalyticsServiceSdk::SetSink(nullptr);
        PublisherSdk::SetSink(nullptr);
    }
    RecordedSdks(const RecordedSdks&) = delete;
    RecordedSdks& operator=(const RecordedSdks&) = delete;

    void Clear() {
        analytics.Clear();
        publisher.Clear();
    }
};

/// The analytics line of a progression event.
inline std::string Progression(int status, const std::string& progression) {
    return R"({"call":"progressionEvent","progressionStatus":)" + std::to_string(status) + R"(,"progression01":")" +
           progression + R"("})";
}

/// The publisher line of a started game.
inline std::string Started(const std::string& level) {
    return R"({"call":"gameStarted","levelNumber":")" + level + R"("})";
}

/// The publisher line of a finished game.
inline std::string Finished(bool complete, const std::string& level) {
    return std::string(R"({"call":"gameFinished","levelComplete":)") + (complete ? "true" : "false") +
           R"(,"score":0.0,"levelNumber":")" + level + R"(","eventProperties":null})";
}

}  // namespace analytics_test
