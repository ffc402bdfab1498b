#pragma once

#include <cstdint>

#include "engine/scene/ProjectSettings.h"

/// Layer-mask tests.
class KelLayerMaskExt {
public:
    /// Holds only static members.
    KelLayerMaskExt() = delete;

    /// True when bit `layer` of the mask is set; the layer number is taken modulo 32, so 32 tests bit 0.
    static constexpr bool Contains(engine::LayerMask mask, int layer) {
        return (static_cast<std::uint32_t>(mask.value) & (1u << (static_cast<std::uint32_t>(layer) & 31u))) != 0;
    }
};
