#pragma once

#include <string>

namespace engine {

/// Where the UI's four DejaVu Sans faces are read from. The font atlas is built on the CPU the first time
/// text is measured or drawn; a missing or damaged face is reported with its path and replaced by a
/// built-in fallback font, so text still lays out and shows.
class UiFontFiles {
public:
    /// The folder holding DejaVuSans.ttf, DejaVuSans-Bold.ttf, DejaVuSans-Oblique.ttf and
    /// DejaVuSans-BoldOblique.ttf (the system's DejaVu folder by default).
    static const std::string& Directory();
    /// Reads the faces from another folder from now on (the atlas is rebuilt when next used).
    static void SetDirectory(std::string directory);
    /// The system's DejaVu folder.
    static constexpr const char* kDefaultDirectory = "/usr/share/fonts/truetype/dejavu";
};

}  // namespace engine
