#pragma once

#include <memory>
#include <string>

#include "app/CommandLine.h"

namespace engine {
class InputSource;
class InputLogSource;
class InputLogWriter;
class RecordingInputSource;
}  // namespace engine

namespace app {

/// The chain of input sources of one run: the device (or the bot, or a replayed log), optionally recorded to a
/// log. It owns the sources and hands the outermost one to the input module.
class RunInput {
public:
    RunInput();
    ~RunInput();

    /// Builds the chain: `--input` replays a log instead of `device`; `--record` writes whatever plays.
    /// False with a message naming the file and what was wrong when a log cannot be read or written.
    bool Setup(const Options& options, engine::InputSource* device, std::string& outError);
    /// The replayed log, when there is one.
    const engine::InputLogSource* Replay() const { return replay.get(); }

private:
    std::unique_ptr<engine::InputLogSource> replay;
    std::unique_ptr<engine::InputLogWriter> recordLog;
    std::unique_ptr<engine::RecordingInputSource> recorder;
};

}  // namespace app
