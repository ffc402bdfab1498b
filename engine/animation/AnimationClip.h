#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/reflect/FieldIO.h"
#include "engine/scene/Message.h"

namespace engine {

class AnimationJsonReader;

/// A clip of keyframe animation for a rig: tracks that move named child transforms (paths relative to the
/// animated object, "Body/ArmR"; "" is the object itself) and events that call methods by name.
///
/// Clips are immutable once loaded and shared (an animator holds them through its controller), so sampling
/// never allocates. The file form:
///
///     { "length": 1.0, "loop": true,
///       "tracks": [ { "path": "Body/ArmR",
///                     "rotation": [ { "time": 0, "euler": [0, 0, 0] },
///                                   { "time": 0.5, "value": [0, 0, 0.7071, 0.7071] } ],
///                     "position": [ { "time": 0, "value": [0.3, 1.2, 0] } ],
///                     "scale":    [ { "time": 0, "value": [1, 1, 1] } ] } ],
///       "events": [ { "time": 0.4, "function": "Released" },
///                   { "time": 0.1, "function": "Step", "float": 0.5 } ] }
///
/// The length defaults to the time of the last key or event.
class AnimationClip {
public:
    /// A keyed position or scale.
    struct Vector3Key {
        /// Seconds into the clip.
        float time = 0.0f;
        /// The local position or scale at that time.
        Vector3 value;
    };
    /// A keyed rotation.
    struct RotationKey {
        /// Seconds into the clip.
        float time = 0.0f;
        /// The local rotation at that time (unit length).
        Quaternion value;
    };
    /// The keys of one transform; any channel may be empty (not animated). Keys are in time order.
    struct Track {
        /// The animated transform, relative to the animator's object ("" is the object itself).
        std::string path;
        /// Local position keys.
        std::vector<Vector3Key> position;
        /// Local rotation keys.
        std::vector<RotationKey> rotation;
        /// Local scale keys.
        std::vector<Vector3Key> scale;
    };
    /// What an event passes to its receiver.
    enum class EventArgument { None, Float, Int, String };
    /// A method called by name on the animated object when playback passes `time`.
    struct Event {
        /// Seconds into the clip.
        float time = 0.0f;
        /// The method called.
        std::string function;
        /// Which of the parameters below is passed, if any.
        EventArgument argument = EventArgument::None;
        /// The argument when it is a float.
        float floatParameter = 0.0f;
        /// The argument when it is an int.
        int intParameter = 0;
        /// The argument when it is a string.
        std::string stringParameter;
        /// The argument as a message argument; a string argument views this event's text.
        MessageArg Argument() const;
    };

    /// Reads a clip from its JSON form; `sourceName` names it in reports. Problems are logged with their JSON
    /// path and the bad entries are skipped; only JSON that is not an object gives null.
    static std::shared_ptr<const AnimationClip> LoadFromJson(const Json& json, std::string_view sourceName);
    /// Reads a clip file; null (with the problem logged) when it is missing, malformed or not a clip.
    static std::shared_ptr<const AnimationClip> FromFile(const std::filesystem::path& file);
    /// The clip at a resource path ("Animation/Clips/Throw"), read once and shared afterwards; a failed load is
    /// remembered too, so it is reported only once.
    static std::shared_ptr<const AnimationClip> Load(std::string_view resourcePath);
    /// Forgets the cache of Load().
    static void ClearCache();
    /// Reads a clip through an existing reader (a clip written inside a controller file); null when `json`
    /// is not an object.
    static std::shared_ptr<const AnimationClip> Read(const Json& json, AnimationJsonReader& reader, std::string name);

    /// The name the clip was loaded under.
    const std::string& Name() const { return name; }
    /// Seconds of one pass (0 for a clip without keys, events or a given length).
    float Length() const { return length; }
    /// Whether the clip repeats by default (a state may override it).
    bool Loop() const { return loop; }
    /// The tracks in file order.
    const std::vector<Track>& Tracks() const { return tracks; }
    /// The events in time order (equal times keep file order).
    const std::vector<Event>& Events() const { return events; }

    /// The position or scale keyed at `time`: linear between neighbours, held before the first and after the
    /// last key. `keys` must not be empty.
    static Vector3 Sample(const std::vector<Vector3Key>& keys, float time);
    /// The rotation keyed at `time`: spherical between neighbours, held outside the keyed range.
    static Quaternion Sample(const std::vector<RotationKey>& keys, float time);

private:
    std::string name;
    float length = 0.0f;
    bool loop = false;
    std::vector<Track> tracks;
    std::vector<Event> events;
};

}  // namespace engine
