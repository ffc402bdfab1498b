/*
 * Wraps a whole texture in a sprite, reading its size before the shared pointer is moved into the
 * sprite's creation.
 */
#include "game/foundation/KelTexture2DExt.h"

std::shared_ptr<engine::Sprite> KelTexture2DExt::ConvertToSprite(std::shared_ptr<engine::Texture> texture) {
    const engine::Sprite::Rect rect{0.0f, 0.0f, static_cast<float>(texture->Width()),
                                    static_cast<float>(texture->Height())};
    return engine::Sprite::Create(std::move(texture), rect, engine::Vector2(0.5f, 0.5f), 100.0f);
}
