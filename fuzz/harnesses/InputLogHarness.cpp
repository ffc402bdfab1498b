#include <string>

#include "engine/input/InputLogSource.h"
#include "fuzz/FuzzHarness.h"

namespace fuzz {

// An input log as --input replays it: read and checked whole; a refusal names the file.
void FuzzInputLog(Input input) {
    PrepareOnce();
    const std::string file = (WorkFolder() / "run.jsonl").string();
    WriteFile(file, input);
    engine::InputLogSource source;
    std::string error;
    if (source.Load(file, error)) {
        Expect(source.LastFrame() >= -1 && source.FrameLineCount() >= 0, "a log read with impossible frame counts");
    } else {
        Expect(error.find(file) != std::string::npos, "a refused input log without its file in the message");
        Expect(source.FrameLineCount() == 0, "a refused input log still replays frames");
    }
}

}  // namespace fuzz
