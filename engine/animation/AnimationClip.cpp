/*
 * Turns the JSON form of an animation clip into a shared, read-only clip and samples its keys at a
 * given time. Load, FromFile and LoadFromJson all end in Read, which walks the tracks and events
 * with a reader whose path scopes tell each report where it belongs. Entries that fail their
 * checks are reported and left out, while the rest of the clip is still built. Keys and events are
 * put in time order during reading, and both the default length and the binary search in Sample
 * depend on that order. Load also keeps its results, nulls included, in a cache shared by the
 * whole process.
 */
#include "engine/animation/AnimationClip.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <unordered_map>

#include "engine/animation/AnimationJsonReader.h"
#include "engine/animation/AnimationResources.h"

namespace engine {
namespace {

using ClipCache = std::unordered_map<std::string, std::shared_ptr<const AnimationClip>>;

// Built on the first call, so it is ready even if a clip is loaded while other static objects are
// still being initialised.
ClipCache& Cache() {
    static ClipCache cache;
    return cache;
}

// Only reports; the object is still read. This makes a misspelt member visible, which would
// otherwise look just like an absent optional one.
void WarnUnknownMembers(const Json& object, std::initializer_list<const char*> known, AnimationJsonReader& reader) {
    for (auto it = object.begin(); it != object.end(); ++it) {
        bool isKnown = std::any_of(known.begin(), known.end(), [&](const char* k) { return it.key() == k; });
        if (!isKnown)
            reader.Warning("unknown member \"" + it.key() + "\" is ignored");
    }
}

// On false, outTime may already hold the rejected value (a negative time, for instance), so the
// caller must drop the entry. Required has already reported a missing or mistyped member; only the
// range check reports here.
bool ReadKeyTime(const Json& key, float& outTime, AnimationJsonReader& reader) {
    if (!reader.Required(key, "time", outTime))
        return false;
    if (!std::isfinite(outTime) || outTime < 0.0f) {
        ReadPathScope scope(reader, "time");
        reader.Error("expected a time of 0 seconds or more");
        return false;
    }
    return true;
}

template <class Key>
void SortByTime(std::vector<Key>& keys, AnimationJsonReader& reader) {
    auto earlier = [](const Key& a, const Key& b) { return a.time < b.time; };
    // Equal times count as ordered, and the stable sort keeps them in file order. Two keys at one
    // time thus make a jump: with keys at 0, 0.5, 0.5 and 1, sampling at 0.5 gives the second of
    // the pair.
    if (!std::is_sorted(keys.begin(), keys.end(), earlier)) {
        reader.Error("the keys are not in time order; they are used sorted by time");
        std::stable_sort(keys.begin(), keys.end(), earlier);
    }
}

void ReadVectorKeys(const Json& track, const char* channel, std::vector<AnimationClip::Vector3Key>& out,
                    AnimationJsonReader& reader) {
    // An absent channel is no error: the list stays empty, which means the channel is not
    // animated.
    auto it = track.find(channel);
    if (it == track.end())
        return;
    ReadPathScope channelScope(reader, channel);
    if (!it->is_array()) {
        reader.Error("expected a list of keys {\"time\": t, \"value\": [x, y, z]}");
        return;
    }
    for (std::size_t i = 0; i < it->size(); ++i) {
        ReadPathScope keyScope(reader, std::to_string(i));
        const Json& key = (*it)[i];
        if (!key.is_object()) {
            reader.Error("expected a key {\"time\": t, \"value\": [x, y, z]}");
            continue;
        }
        WarnUnknownMembers(key, {"time", "value"}, reader);
        AnimationClip::Vector3Key k;
        // A key is added only when both members are valid. A bad time ends the test early, so the
        // value of that key is not checked or reported.
        if (ReadKeyTime(key, k.time, reader) && reader.Required(key, "value", k.value))
            out.push_back(k);
    }
    SortByTime(out, reader);
}

void ReadRotationKeys(const Json& track, std::vector<AnimationClip::RotationKey>& out, AnimationJsonReader& reader) {
    auto it = track.find("rotation");
    if (it == track.end())
        return;
    ReadPathScope channelScope(reader, "rotation");
    if (!it->is_array()) {
        reader.Error(
            "expected a list of keys {\"time\": t, \"euler\": [x, y, z]} or {\"time\": t, \"value\": [x, y, z, w]}");
        return;
    }
    for (std::size_t i = 0; i < it->size(); ++i) {
        ReadPathScope keyScope(reader, std::to_string(i));
        const Json& key = (*it)[i];
        if (!key.is_object()) {
            reader.Error(
                "expected a key {\"time\": t, \"euler\": [x, y, z]} or {\"time\": t, \"value\": [x, y, z, w]}");
            continue;
        }
        WarnUnknownMembers(key, {"time", "value", "euler"}, reader);
        AnimationClip::RotationKey k;
        if (!ReadKeyTime(key, k.time, reader))
            continue;
        // Equal answers mean that both forms are present or neither is; either way the rotation is
        // not clearly defined and the key is dropped.
        if (key.contains("euler") == key.contains("value")) {
            reader.Error("a rotation key needs exactly one of \"euler\" (degrees) and \"value\" (a quaternion)");
            continue;
        }
        if (key.contains("euler")) {
            Vector3 euler;
            if (!reader.Required(key, "euler", euler))
                continue;
            k.value = Quaternion::Euler(euler);
        } else {
            if (!reader.Required(key, "value", k.value))
                continue;
            float lengthSquared = Quaternion::Dot(k.value, k.value);
            // Written as a negated comparison so that NaN is rejected too; the second test catches
            // components so large that the sum overflows to infinity. A near-zero quaternion has
            // no usable direction to normalise.
            if (!(lengthSquared > 1e-12f) || !std::isfinite(lengthSquared)) {
                ReadPathScope valueScope(reader, "value");
                reader.Error("a rotation quaternion must not be zero");
                continue;
            }
            // File values are usually rounded: [0, 0, 0.7071, 0.7071] has a squared length of
            // about 0.99998. Normalising here keeps the unit length that RotationKey promises.
            k.value = k.value.Normalized();
        }
        out.push_back(k);
    }
    SortByTime(out, reader);
}

void ReadTrack(const Json& json, AnimationClip::Track& track, AnimationJsonReader& reader) {
    WarnUnknownMembers(json, {"path", "position", "rotation", "scale"}, reader);
    reader.Required(json, "path", track.path);
    ReadVectorKeys(json, "position", track.position, reader);
    ReadRotationKeys(json, track.rotation, reader);
    ReadVectorKeys(json, "scale", track.scale, reader);
}

// A bad time or function name does not end the reading at once, so one pass can report several
// problems of the same event. The caller keeps the event only when true is returned.
bool ReadEvent(const Json& json, AnimationClip::Event& event, AnimationJsonReader& reader) {
    WarnUnknownMembers(json, {"time", "function", "float", "int", "string"}, reader);
    bool ok = ReadKeyTime(json, event.time, reader);
    if (!reader.Required(json, "function", event.function)) {
        ok = false;
    } else if (event.function.empty()) {
        ReadPathScope scope(reader, "function");
        reader.Error("expected the name of the method to call");
        ok = false;
    }
    int given = (json.contains("float") ? 1 : 0) + (json.contains("int") ? 1 : 0) + (json.contains("string") ? 1 : 0);
    if (given > 1) {
        reader.Error("an event passes at most one of \"float\", \"int\" and \"string\"");
        return false;
    }
    // At most one of the three members is present by now, so the order of these tests does not
    // matter. The argument kind is set only after its value was read successfully; with no member
    // given it stays None.
    if (reader.Optional(json, "float", event.floatParameter)) {
        event.argument = AnimationClip::EventArgument::Float;
    } else if (reader.Optional(json, "int", event.intParameter)) {
        event.argument = AnimationClip::EventArgument::Int;
    } else if (reader.Optional(json, "string", event.stringParameter)) {
        event.argument = AnimationClip::EventArgument::String;
    } else if (given == 1) {
        ok = false;  // present but of the wrong type: already reported
    }
    return ok;
}

// Looks only at the last key of each channel, which is the latest because the readers have sorted
// them. A track without keys gives 0.
float LastTime(const AnimationClip::Track& track) {
    float last = 0.0f;
    if (!track.position.empty())
        last = std::max(last, track.position.back().time);
    if (!track.rotation.empty())
        last = std::max(last, track.rotation.back().time);
    if (!track.scale.empty())
        last = std::max(last, track.scale.back().time);
    return last;
}

}  // namespace

MessageArg AnimationClip::Event::Argument() const {
    switch (argument) {
        case EventArgument::Float:
            return floatParameter;
        case EventArgument::Int:
            return intParameter;
        case EventArgument::String:
            return std::string_view(stringParameter);
        case EventArgument::None:
            break;
    }
    return {};
}

// The steps depend on each other: the given length is checked first, tracks and events are read
// next, a missing length is then derived from them, and only then can events be held to the clip's
// end.
std::shared_ptr<const AnimationClip> AnimationClip::Read(const Json& json, AnimationJsonReader& reader,
                                                         std::string name) {
    if (!json.is_object()) {
        reader.Error("expected a clip: an object with \"length\", \"loop\", \"tracks\" and \"events\"");
        return nullptr;
    }
    auto clip = std::make_shared<AnimationClip>();
    clip->name = std::move(name);
    WarnUnknownMembers(json, {"length", "loop", "tracks", "events"}, reader);

    bool hasLength = reader.Optional(json, "length", clip->length);
    // A rejected length is treated as not given. It is set back to 0 because the search for the
    // latest time below starts from this field, and an infinite value would win every comparison.
    if (hasLength && (!std::isfinite(clip->length) || clip->length <= 0.0f)) {
        ReadPathScope scope(reader, "length");
        reader.Error("expected a length above 0 seconds; the length of the keys is used instead");
        hasLength = false;
        clip->length = 0.0f;
    }
    reader.Optional(json, "loop", clip->loop);

    if (auto it = json.find("tracks"); it != json.end()) {
        ReadPathScope scope(reader, "tracks");
        if (!it->is_array()) {
            reader.Error("expected a list of tracks");
        } else {
            for (std::size_t i = 0; i < it->size(); ++i) {
                ReadPathScope itemScope(reader, std::to_string(i));
                if (!(*it)[i].is_object()) {
                    reader.Error("expected a track {\"path\": ..., \"rotation\": [...], \"position\": [...]}");
                    continue;
                }
                Track track;
                ReadTrack((*it)[i], track, reader);
                // Tracks with the same path all stay in the list, in file order. Each earlier
                // match gives its own warning, so a third track for one path warns twice.
                for (const Track& earlier : clip->tracks) {
                    if (earlier.path == track.path)
                        reader.Warning("another track animates \"" + track.path + "\" too; this one wins");
                }
                clip->tracks.push_back(std::move(track));
            }
        }
    }

    if (auto it = json.find("events"); it != json.end()) {
        ReadPathScope scope(reader, "events");
        if (!it->is_array()) {
            reader.Error("expected a list of events");
        } else {
            for (std::size_t i = 0; i < it->size(); ++i) {
                ReadPathScope itemScope(reader, std::to_string(i));
                if (!(*it)[i].is_object()) {
                    reader.Error("expected an event {\"time\": t, \"function\": \"Name\"}");
                    continue;
                }
                Event event;
                if (ReadEvent((*it)[i], event, reader))
                    clip->events.push_back(std::move(event));
            }
        }
    }
    // Events may be written in any order, so unlike keys they are sorted without a report.
    // Stability keeps events of equal time in file order.
    std::stable_sort(clip->events.begin(), clip->events.end(),
                     [](const Event& a, const Event& b) { return a.time < b.time; });

    // The latest key or event sets the length: with the last key at 1.0 and an event at 1.2 the
    // clip lasts 1.2 seconds.
    if (!hasLength) {
        for (const Track& track : clip->tracks)
            clip->length = std::max(clip->length, LastTime(track));
        for (const Event& event : clip->events)
            clip->length = std::max(clip->length, event.time);
    }
    // Takes effect only with a given length, since a derived one covers every event. The time
    // order survives: with length 1.0, events at 0.4, 1.2 and 1.4 become 0.4, 1.0 and 1.0.
    for (Event& event : clip->events) {
        if (event.time > clip->length) {
            reader.Warning("the event \"" + event.function + "\" lies past the clip's end; it fires at the end");
            event.time = clip->length;
        }
    }
    return clip;
}

std::shared_ptr<const AnimationClip> AnimationClip::LoadFromJson(const Json& json, std::string_view sourceName) {
    AnimationJsonReader reader{std::string(sourceName)};
    return Read(json, reader, std::string(sourceName));
}

// Bypasses the cache, so each call reads the file again and gives a separate clip, named after the
// file path.
std::shared_ptr<const AnimationClip> AnimationClip::FromFile(const std::filesystem::path& file) {
    std::optional<Json> json = AnimationJsonReader::ParseFile(file);
    if (!json)
        return nullptr;
    return LoadFromJson(*json, file.string());
}

// The clip takes the resource path as its name, while problems are reported under the file path.
std::shared_ptr<const AnimationClip> AnimationClip::Load(std::string_view resourcePath) {
    ClipCache& cache = Cache();
    std::string key(resourcePath);
    if (auto it = cache.find(key); it != cache.end())
        return it->second;
    std::filesystem::path file = AnimationResources::ResourceFile(resourcePath);
    std::shared_ptr<const AnimationClip> clip;
    if (std::optional<Json> json = AnimationJsonReader::ParseFile(file)) {
        AnimationJsonReader reader(file.string());
        clip = Read(*json, reader, key);
    }
    // Stored even when null, so a file that failed is not tried again until ClearCache is called.
    // The key is moved only here, after Read has received its own copy.
    cache.emplace(std::move(key), clip);
    return clip;
}

// Clips still held elsewhere stay alive through their shared pointers; a later Load of the same
// path makes a new object beside them.
void AnimationClip::ClearCache() {
    Cache().clear();
}

// The two early returns hold the end values and also guarantee that the search below finds a key
// with another one before it, so both neighbours exist.
Vector3 AnimationClip::Sample(const std::vector<Vector3Key>& keys, float time) {
    if (time <= keys.front().time)
        return keys.front().value;
    if (time >= keys.back().time)
        return keys.back().value;
    // Finds the first key later than the time. With keys at 0, 0.5 and 1, a time of 0.75 finds the
    // key at 1, so a is the key at 0.5 and the blend factor is 0.25 / 0.5 = 0.5.
    auto next =
        std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Vector3Key& k) { return t < k.time; });
    const Vector3Key& a = *(next - 1);
    const Vector3Key& b = *next;
    float span = b.time - a.time;
    return Vector3::LerpUnclamped(a.value, b.value, span > 0.0f ? (time - a.time) / span : 1.0f);
}

// Brackets the time in the same way as the vector version, but blends along the arc between the
// two unit quaternions.
Quaternion AnimationClip::Sample(const std::vector<RotationKey>& keys, float time) {
    if (time <= keys.front().time)
        return keys.front().value;
    if (time >= keys.back().time)
        return keys.back().value;
    auto next =
        std::upper_bound(keys.begin(), keys.end(), time, [](float t, const RotationKey& k) { return t < k.time; });
    const RotationKey& a = *(next - 1);
    const RotationKey& b = *next;
    float span = b.time - a.time;
    return Quaternion::Slerp(a.value, b.value, span > 0.0f ? (time - a.time) / span : 1.0f);
}

}  // namespace engine
