#pragma once

#include <string>
#include <vector>

#include "engine/input/InputFrame.h"
#include "engine/input/InputSource.h"

namespace engine {

/// Replays an input log (the format is described with InputLogWriter): each frame reports the samples the
/// log holds for the game's current frame counter, exactly as a finger would have given them.
class InputLogSource : public InputSource {
public:
    /// Reads and checks the whole log. False, with a message naming the file and the line, when the file
    /// cannot be read or a line is not a valid frame; the source then replays nothing.
    bool Load(const std::string& path, std::string& outError);

    /// The screen size the log was recorded at (0 x 0 when the header does not say).
    int ScreenWidth() const { return screenWidth; }
    int ScreenHeight() const { return screenHeight; }
    /// Number of frame lines read.
    int FrameLineCount() const { return static_cast<int>(frames.size()); }
    /// The last frame number in the log (-1 for an empty log).
    int LastFrame() const { return frames.empty() ? -1 : frameNumbers.back(); }
    /// True once the game's frame counter has passed the log's last frame.
    bool Finished() const;

    void Fill(InputFrame& frame) override;

private:
    std::vector<int> frameNumbers;
    std::vector<InputFrame> frames;
    int screenWidth = 0;
    int screenHeight = 0;
    std::size_t cursor = 0;
};

}  // namespace engine
