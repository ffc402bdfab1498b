/*
 * Reads sprites from JSON resource paths and draws an image as either a textured quad or a plain
 * shape. Sprites that load are kept in one cache by path, so images naming the same path share a
 * sprite until a reset empties the cache. Draw uses the sprite's texture when there is one with a
 * real size and falls back to the chosen shape otherwise.
 */
#include "engine/ui/Image.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include "engine/assets/AssetPaths.h"
#include "engine/render/Draw2D.h"
#include "engine/scene/Systems.h"
#include "engine/ui/UiShapes.h"

namespace engine {

ENGINE_REGISTER(Image, "engine.ui") {
    Field("sprite", &Image::sprite);
    Field("shape", &Image::shape);
    Field("cornerRadius", &Image::cornerRadius);
    Field("preserveAspect", &Image::preserveAspect);
}

namespace {

struct SpriteFiles {
    std::map<std::string, std::shared_ptr<Sprite>, std::less<>> loaded;
    bool resetHooked = false;
};

SpriteFiles& Files() {
    static SpriteFiles files;
    // The reset hook is added on first use and only once; the cache's shared pointers would
    // otherwise keep their sprites alive across resets.
    if (!files.resetHooked) {
        files.resetHooked = true;
        Systems::RegisterReset([] { Files().loaded.clear(); });
    }
    return files;
}

// Empty when the resource has no image file; tries the extensions in turn.
std::filesystem::path FindImageFile(std::string_view resourcePath) {
    std::filesystem::path base = AssetPaths::ResourceFile(resourcePath);
    // The order decides when several files share a name: a .png wins over a .jpg, and that over a
    // .jpeg.
    for (const char* ext : {".png", ".jpg", ".jpeg"}) {
        std::filesystem::path candidate = base;
        candidate.replace_extension(ext);
        std::error_code ec;
        // The error_code overload reports a failed lookup as false instead of throwing, so the
        // next extension is tried.
        if (std::filesystem::is_regular_file(candidate, ec))
            return candidate;
    }
    return {};
}

}  // namespace

// Only a value of the wrong JSON type fails the read. A missing or unusable picture gives a
// warning and still returns true, so one bad file does not make the value itself an error.
bool ReadValue(const Json& j, std::shared_ptr<Sprite>& out, ReadContext& ctx) {
    if (j.is_null()) {
        out = nullptr;
        return true;
    }
    if (!j.is_string()) {
        ctx.Error("expected null or the resource path of an image, such as \"Sprites/Heart\"");
        return false;
    }
    const std::string path = j.get<std::string>();
    SpriteFiles& files = Files();
    if (auto it = files.loaded.find(path); it != files.loaded.end()) {
        out = it->second;
        return true;
    }
    std::filesystem::path file = FindImageFile(path);
    if (file.empty()) {
        ctx.Warning("no image file for the sprite \"" + path + "\" (looked for " +
                    AssetPaths::ResourceFile(path).replace_extension(".png").string() +
                    "); the image is drawn without one");
        return true;
    }
    std::ifstream in(file, std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto texture = std::make_shared<Texture>();
    if (!in.good() && !in.eof()) {
        ctx.Warning("cannot read the sprite file " + file.string() + "; the image is drawn without one");
        return true;
    }
    if (!texture->LoadImage(bytes)) {
        int width = 0;
        int height = 0;
        // The size is read separately to tell a picture that is too large from data that is no
        // picture, so that the warning names the right cause.
        if (Texture::ReadImageSize(bytes, width, height) && (width > Texture::kMaxSide || height > Texture::kMaxSide)) {
            ctx.Warning("the sprite file " + file.string() + " is " + std::to_string(width) + " x " +
                        std::to_string(height) + " pixels, more than the " + std::to_string(Texture::kMaxSide) +
                        " a side a picture may have; the image is drawn without one");
        } else {
            ctx.Warning("the sprite file " + file.string() +
                        " is not a PNG or JPEG image; the image is drawn without one");
        }
        return true;
    }
    // The sprite covers the whole texture, with its pivot in the middle.
    Sprite::Rect rect{0.0f, 0.0f, static_cast<float>(texture->Width()), static_cast<float>(texture->Height())};
    out = Sprite::Create(texture, rect, Vector2(0.5f, 0.5f));
    // Only a success is stored; a path that failed is looked up on disk again the next time it is
    // read.
    files.loaded.emplace(path, out);
    return true;
}

// One sprite pixel counts as one canvas unit here, so a 64 x 32 sprite asks for 64 x 32 units.
Vector2 Image::PreferredSize() const {
    if (sprite != nullptr)
        return Vector2(sprite->GetRect().width, sprite->GetRect().height);
    return Graphic::PreferredSize();
}

void Image::Draw(const ScreenMapping& mapping, const RectTransform::LocalRect& rect, float groupAlpha) {
    Color c = DrawColor(groupAlpha);
    if (c.a <= 0.0f)
        return;
    const Texture* texture = sprite != nullptr ? sprite->GetTexture().get() : nullptr;
    // The size check also protects the divisions by texture width and height further down.
    if (texture == nullptr || texture->Width() <= 0 || texture->Height() <= 0) {
        switch (shape) {
            case ImageShape::Rectangle:
                UiShapes::RoundedRect(mapping, rect, cornerRadius, c);
                break;
            case ImageShape::Ellipse:
                UiShapes::Ellipse(mapping, rect, c);
                break;
            case ImageShape::Heart:
                UiShapes::Heart(mapping, rect, c);
                break;
            case ImageShape::HeartOutline:
                UiShapes::HeartOutline(mapping, rect, c);
                break;
        }
        return;
    }
    const Sprite::Rect& sr = sprite->GetRect();
    RectTransform::LocalRect r = rect;
    // The rectangle shrinks along its longer side and stays centred. A square sprite in a 200 x
    // 100 rectangle becomes 100 wide and moves 50 to the right; in a 100 x 200 one it becomes 100
    // high and moves 50 along y. Sides of zero are left out because the ratios divide by them.
    if (preserveAspect && sr.width > 0.0f && sr.height > 0.0f && r.width > 0.0f && r.height > 0.0f) {
        float spriteAspect = sr.width / sr.height;
        if (r.width / r.height > spriteAspect) {
            float w = r.height * spriteAspect;
            r.x += (r.width - w) * 0.5f;
            r.width = w;
        } else {
            float h = r.width / spriteAspect;
            r.y += (r.height - h) * 0.5f;
            r.height = h;
        }
    }
    // Each corner is mapped on its own, so the quad follows whatever the mapping does to the
    // plane. The order runs around the rectangle: minimum, minimum x with maximum y, maximum,
    // maximum x with minimum y.
    const Vector2 corners[4] = {mapping.Map(r.Min()), mapping.Map(Vector2(r.x, r.y + r.height)), mapping.Map(r.Max()),
                                mapping.Map(Vector2(r.x + r.width, r.y))};
    float tw = static_cast<float>(texture->Width());
    float th = static_cast<float>(texture->Height());
    // The sprite's pixel rectangle becomes fractions of the texture: x 64 and width 32 in a
    // texture 256 wide give 0.25 to 0.375.
    Draw2D::Image(corners, *texture, Vector2(sr.x / tw, sr.y / th),
                  Vector2((sr.x + sr.width) / tw, (sr.y + sr.height) / th), c);
}

}  // namespace engine
