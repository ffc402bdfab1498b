/*
 * Builds the input chain from the inside out: device or replayed log first, then the recorder
 * around it. The input module gets only the outermost source, and only once every log has opened,
 * so a failed Setup installs nothing.
 */
#include "app/RunInput.h"

#include "engine/input/Input.h"
#include "engine/input/InputLogSource.h"
#include "engine/input/InputLogWriter.h"
#include "engine/input/RecordingInputSource.h"
#include "engine/input/Screen.h"

namespace app {

RunInput::RunInput() = default;

RunInput::~RunInput() {
    // Detach before the members are destroyed, since the installed source may be one this object
    // owns.
    engine::Input::SetSource(nullptr);
    if (recordLog)
        recordLog->Close();
}

bool RunInput::Setup(const Options& options, engine::InputSource* device, std::string& outError) {
    engine::InputSource* source = device;
    if (!options.inputFile.empty()) {
        replay = std::make_unique<engine::InputLogSource>();
        if (!replay->Load(options.inputFile, outError))
            return false;
        // Positions in the log refer to the screen it was recorded on; a headless replay uses that size.
        if (replay->ScreenWidth() > 0 && replay->ScreenHeight() > 0 && !options.headlessScreenFixed) {
            engine::Screen::SetSize(replay->ScreenWidth(), replay->ScreenHeight());
        }
        source = replay.get();
    }
    if (!options.recordFile.empty()) {
        recordLog = std::make_unique<engine::InputLogWriter>();
        // The log is opened with the current screen size, so a replay's size has to be set before
        // this point.
        if (!recordLog->Open(options.recordFile, engine::Screen::Width(), engine::Screen::Height(), outError)) {
            return false;
        }
        recorder = std::make_unique<engine::RecordingInputSource>(source, *recordLog);
        source = recorder.get();
    }
    engine::Input::SetSource(source);
    return true;
}

}  // namespace app
