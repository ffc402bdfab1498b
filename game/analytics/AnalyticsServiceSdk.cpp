/*
 * Turns analytics calls into single JSON lines and passes them to a sink. The event methods build
 * an ordered object that starts with the call's name, add their arguments in a fixed order and
 * hand it to one emit step. That step picks the sink anew for each line: the one given to SetSink,
 * else a log file shared for the life of the process.
 */
#include "game/analytics/AnalyticsServiceSdk.h"

#include <nlohmann/json.hpp>

#include "game/analytics/JsonLinesFile.h"

namespace {

using Json = nlohmann::ordered_json;

// Returns a reference to the static pointer, so that SetSink can assign through the same function
// that Sink() reads.
SdkEventSink*& Override() {
    static SdkEventSink* sink = nullptr;
    return sink;
}

SdkEventSink& Sink() {
    // Constructing this only stores the name; the file is opened by the first line written to it,
    // so a sink set beforehand keeps it untouched.
    static JsonLinesFile file{std::string(AnalyticsServiceSdk::kFileName)};
    return Override() != nullptr ? *Override() : file;
}

void Emit(const Json& call) {
    // An indent of -1 keeps the object on one line, and line breaks inside text are escaped, so
    // one call stays one line. With the library's default error handler, broken UTF-8 would throw
    // here.
    Sink().WriteLine(call.dump(-1, ' ', false, Json::error_handler_t::replace));
}

Json Call(const char* name) {
    Json call = Json::object();
    call["call"] = name;
    return call;
}

}  // namespace

void AnalyticsServiceSdk::Initialize() {
    Emit(Call("initialize"));
}

void AnalyticsServiceSdk::SetCustomId(std::string_view customId) {
    Json call = Call("setCustomId");
    call["customId"] = customId;
    Emit(call);
}

void AnalyticsServiceSdk::NewAdEvent(AnalyticsSdkAdAction adAction, AnalyticsSdkAdType adType,
                                     std::string_view adNetwork, std::string_view adPlacement) {
    Json call = Call("adEvent");
    call["adAction"] = static_cast<int>(adAction);
    call["adType"] = static_cast<int>(adType);
    call["adNetwork"] = adNetwork;
    call["adPlacement"] = adPlacement;
    Emit(call);
}

void AnalyticsServiceSdk::NewAdEvent(AnalyticsSdkAdAction adAction, AnalyticsSdkAdType adType,
                                     std::string_view adNetwork, std::string_view adPlacement,
                                     AnalyticsSdkAdError noAdReason) {
    Json call = Call("adEvent");
    call["adAction"] = static_cast<int>(adAction);
    call["adType"] = static_cast<int>(adType);
    call["adNetwork"] = adNetwork;
    call["adPlacement"] = adPlacement;
    call["noAdReason"] = static_cast<int>(noAdReason);
    Emit(call);
}

void AnalyticsServiceSdk::NewDesignEvent(std::string_view eventId) {
    Json call = Call("designEvent");
    call["eventId"] = eventId;
    Emit(call);
}

void AnalyticsServiceSdk::NewDesignEvent(std::string_view eventId, float eventValue) {
    Json call = Call("designEvent");
    call["eventId"] = eventId;
    // The float is widened to double before it is printed, so 1.5f gives 1.5 but 0.1f gives
    // 0.10000000149011612. NaN and infinity come out as null.
    call["value"] = eventValue;
    Emit(call);
}

void AnalyticsServiceSdk::NewProgressionEvent(AnalyticsSdkProgressionStatus progressionStatus,
                                              std::string_view progression01) {
    Json call = Call("progressionEvent");
    call["progressionStatus"] = static_cast<int>(progressionStatus);
    call["progression01"] = progression01;
    Emit(call);
}

void AnalyticsServiceSdk::NewProgressionEvent(AnalyticsSdkProgressionStatus progressionStatus,
                                              std::string_view progression01, int score) {
    Json call = Call("progressionEvent");
    call["progressionStatus"] = static_cast<int>(progressionStatus);
    call["progression01"] = progression01;
    call["score"] = score;
    Emit(call);
}

void AnalyticsServiceSdk::SetSink(SdkEventSink* sink) {
    // Only the pointer is kept, so the sink must stay alive until another one, or null, is set.
    Override() = sink;
}
