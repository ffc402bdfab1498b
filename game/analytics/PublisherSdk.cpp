/*
 * Builds one JSON object per SDK call and hands it as a single line to the current sink, which is
 * the override when one is set and the file otherwise. Keys appear in the order they are assigned,
 * because the JSON type is the ordered one.
 */
#include "game/analytics/PublisherSdk.h"

#include <nlohmann/json.hpp>

#include "game/analytics/JsonLinesFile.h"

namespace {

using Json = nlohmann::ordered_json;

// Returns a reference to the pointer itself, so that SetSink can assign through it.
SdkEventSink*& Override() {
    static SdkEventSink* sink = nullptr;
    return sink;
}

SdkEventSink& Sink() {
    // The file object is constructed on the first emitted call even when an override is set, since
    // the static is initialised before the choice is made.
    static JsonLinesFile file{std::string(PublisherSdk::kFileName)};
    return Override() != nullptr ? *Override() : file;
}

void Emit(const Json& call) {
    // An indent of -1 keeps the dump on one line, and the replace handler substitutes invalid
    // UTF-8, where the default handler would throw.
    Sink().WriteLine(call.dump(-1, ' ', false, Json::error_handler_t::replace));
}

}  // namespace

void PublisherSdk::GameStarted(std::string_view levelNumber) {
    Json call = Json::object();
    call["call"] = "gameStarted";
    call["levelNumber"] = levelNumber;
    Emit(call);
}

void PublisherSdk::GameFinished(bool levelComplete, float score, std::string_view levelNumber,
                                const std::optional<EventProperties>& eventProperties) {
    Json call = Json::object();
    call["call"] = "gameFinished";
    call["levelComplete"] = levelComplete;
    call["score"] = score;
    call["levelNumber"] = levelNumber;
    if (eventProperties) {
        call["eventProperties"] = Json::object();
        for (const auto& [name, value] : *eventProperties)
            call["eventProperties"][name] = value;
    } else {
        // Written as an explicit null so that the key is present in every finished line; an empty
        // map gives {} instead.
        call["eventProperties"] = nullptr;
    }
    Emit(call);
}

void PublisherSdk::SetSink(SdkEventSink* sink) {
    Override() = sink;
}
