/*
 * Builds the UI font atlas on the CPU when it is first asked for, and again after the font folder
 * changes. Get() calls Build() while the shared state is not valid; SetDirectory() stores the new
 * folder and clears that flag, so the rebuild waits for the next Get(). Build() fills the four
 * faces, puts a built-in font in place of one that fails, and raises the generation by which the
 * renderer notices that its texture is out of date.
 */
#include "engine/render/UiFonts.h"

#include <fstream>
#include <string>

#include "engine/core/Log.h"
#include "engine/render/UiFontFiles.h"

namespace engine {
namespace {

struct FontsState {
    UiFonts fonts;
    bool valid = false;
    std::string directory = UiFontFiles::kDefaultDirectory;
};

FontsState& State() {
    static FontsState state;
    return state;
}

// Entry i fills fonts[i], and Font() indexes that array with the style's integer value, so this
// order must match FontStyle.
const char* const kFaceFiles[4] = {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf", "DejaVuSans-Oblique.ttf",
                                   "DejaVuSans-BoldOblique.ttf"};

// Latin-1 plus the punctuation, arrows and symbols the game's texts use.
const ImWchar kGlyphRanges[] = {0x0020, 0x00FF, 0x2013, 0x2026, 0x20AC, 0x20AC, 0x2190, 0x2193,
                                0x2605, 0x2606, 0x2665, 0x2665, 0x2713, 0x2714, 0};

// ImGui stops the program on a font it cannot open or parse, so each file is checked first: readable, and
// starting like a TrueType or OpenType font.
bool LooksLikeFont(const std::string& path, std::string& why) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        why = "is missing or unreadable";
        return false;
    }
    unsigned char magic[4] = {0, 0, 0, 0};
    // A file shorter than four bytes leaves gcount() below 4 and is refused, whatever bytes it did
    // hold.
    in.read(reinterpret_cast<char*>(magic), 4);
    const bool ok = in.gcount() == 4 && ((magic[0] == 0 && magic[1] == 1 && magic[2] == 0 && magic[3] == 0) ||
                                         (magic[0] == 't' && magic[1] == 'r' && magic[2] == 'u' && magic[3] == 'e') ||
                                         (magic[0] == 'O' && magic[1] == 'T' && magic[2] == 'T' && magic[3] == 'O'));
    if (!ok)
        why = "is not a TrueType font";
    return ok;
}

}  // namespace

UiFonts& UiFonts::Get() {
    FontsState& s = State();
    if (!s.valid) {
        s.valid = true;
        s.fonts.Build();
    }
    return s.fonts;
}

void UiFonts::Invalidate() {
    State().valid = false;
}

void UiFonts::Build() {
    if (atlas)
        retired.push_back(std::move(atlas));
    atlas = std::make_unique<ImFontAtlas>();
    // Room around each glyph keeps the smaller mipmap levels from bleeding neighbours into small text.
    atlas->TexGlyphPadding = 3;
    atlas->TexDesiredWidth = 2048;
    // ImGui then draws its anti-aliased lines from geometry instead of sampling them from this
    // texture.
    atlas->Flags |= ImFontAtlasFlags_NoBakedLines;
    ImFont* fallback = nullptr;
    for (int i = 0; i < 4; ++i) {
        const std::string path = State().directory + "/" + kFaceFiles[i];
        std::string why;
        if (LooksLikeFont(path, why)) {
            ImFontConfig config;
            config.OversampleH = 1;
            config.OversampleV = 1;
            config.PixelSnapH = false;
            // The glyph ranges are inclusive pairs ended by a 0. ImGui keeps the pointer until the
            // atlas is built, so the array must outlive this call.
            fonts[i] = atlas->AddFontFromFileTTF(path.c_str(), kBakedSize, &config, kGlyphRanges);
        } else {
            fonts[i] = nullptr;
        }
        if (fonts[i] == nullptr) {
            Log::Error("UI font " + path + " " + (why.empty() ? "cannot be loaded" : why) +
                       "; text uses the built-in fallback font (install fonts-dejavu-core)");
            // Failed faces share one fallback: with two files gone, the second reuses the font
            // added for the first.
            if (fallback == nullptr)
                fallback = atlas->AddFontDefault();
            fonts[i] = fallback;
        }
    }
    if (!atlas->Build()) {
        Log::Error("UI fonts in " + State().directory + " cannot be rasterised; text uses the built-in fallback font");
        // Clear() destroys the fonts added so far, so all four pointers are set again before the
        // second build.
        atlas->Clear();
        ImFont* font = atlas->AddFontDefault();
        for (ImFont*& f : fonts)
            f = font;
        atlas->Build();
    }
    ++generation;
}

const std::string& UiFontFiles::Directory() {
    return State().directory;
}

void UiFontFiles::SetDirectory(std::string directory) {
    State().directory = std::move(directory);
    UiFonts::Invalidate();
}

}  // namespace engine
