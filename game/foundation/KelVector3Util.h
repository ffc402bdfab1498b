#pragma once

#include "engine/math/Vector3.h"

/// Random vectors from the engine's shared generator.
class KelVector3Util {
public:
    /// Holds only static members.
    KelVector3Util() = delete;

    /// min + (max − min)·t for one t drawn from [0, 1]: a point on the segment from min to max (not anywhere in
    /// the box they span).
    static engine::Vector3 GetRandomVector3Between(engine::Vector3 min, engine::Vector3 max);
    /// The same between min + (max − min)·minPadding and max + (min − max)·maxPadding: the paddings are the
    /// fractions cut off each end of the segment.
    static engine::Vector3 GetRandomVector3Between(engine::Vector3 min, engine::Vector3 max, float minPadding,
                                                   float maxPadding);
};
