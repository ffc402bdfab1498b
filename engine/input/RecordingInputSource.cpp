/*
 * Lets the inner source fill the frame first, so the log gets the finished samples.
 */
#include "engine/input/RecordingInputSource.h"

#include "engine/input/InputLogWriter.h"
#include "engine/scene/Time.h"

namespace engine {

void RecordingInputSource::Fill(InputFrame& frame) {
    if (inner != nullptr)
        inner->Fill(frame);
    log.Write(Time::FrameCount(), frame);
}

}  // namespace engine
