#pragma once

#include <memory>

#include "engine/assets/Sprite.h"
#include "engine/assets/Texture.h"

/// Conversions of textures.
class KelTexture2DExt {
public:
    /// Holds only static members.
    KelTexture2DExt() = delete;

    /// A sprite over the whole texture, pivot at its centre, 100 pixels per world unit; it shares the texture.
    static std::shared_ptr<engine::Sprite> ConvertToSprite(std::shared_ptr<engine::Texture> texture);
};
