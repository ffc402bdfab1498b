#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "game/analytics/SdkEventSink.h"

/// Our stand-in for the publisher's SDK: every call becomes one JSON line in publisher.jsonl in the data directory
/// (see JsonLinesFile), with the values exactly as passed:
///
///     {"call":"gameStarted","levelNumber":"1"}
///     {"call":"gameFinished","levelComplete":true,"score":0.0,"levelNumber":"1","eventProperties":null}
///
/// Nothing is sent anywhere. Main thread only.
class PublisherSdk {
public:
    /// Holds only static members.
    PublisherSdk() = delete;

    /// The name of the file in the data directory.
    static constexpr std::string_view kFileName = "publisher.jsonl";
    /// Extra properties of a finished game, by name.
    using EventProperties = std::map<std::string, std::string>;

    /// A game (level) was started.
    static void GameStarted(std::string_view levelNumber);
    /// A game (level) was finished, won or not, with its score and any extra properties.
    static void GameFinished(bool levelComplete, float score, std::string_view levelNumber,
                             const std::optional<EventProperties>& eventProperties = std::nullopt);

    /// Sends the lines to `sink` instead of the file (a recorder in tests); null goes back to the file.
    static void SetSink(SdkEventSink* sink);
};
