#include <cstdint>
#include <vector>

#include "engine/assets/Texture.h"
#include "fuzz/FuzzHarness.h"

namespace fuzz {

// A PNG or JPEG file's bytes as the sprite reader and the avatar download decode them.
void FuzzImageFile(Input input) {
    PrepareOnce();
    const std::vector<std::uint8_t> bytes(input.begin(), input.end());
    int width = 0;
    int height = 0;
    const bool sized = engine::Texture::ReadImageSize(bytes, width, height);
    engine::Texture texture;
    if (texture.LoadImage(bytes)) {
        Expect(sized && texture.Width() == width && texture.Height() == height,
               "a decoded image has another size than it announced");
        Expect(texture.Rgba().size() == static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4,
               "a decoded image has another number of pixels than its size");
    } else {
        Expect(texture.Width() == 0 && texture.Rgba().empty(), "an image that does not decode changed the texture");
    }
}

}  // namespace fuzz
