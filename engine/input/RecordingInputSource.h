#pragma once

#include "engine/input/InputSource.h"

namespace engine {

class InputLogWriter;

/// Passes another source's samples through unchanged and writes each frame of them to an input log.
class RecordingInputSource : public InputSource {
public:
    /// Records what `inner` reports (null: records an idle player) into the open `log`.
    RecordingInputSource(InputSource* inner, InputLogWriter& log) : inner(inner), log(log) {}

    void Fill(InputFrame& frame) override;

private:
    InputSource* inner;
    InputLogWriter& log;
};

}  // namespace engine
