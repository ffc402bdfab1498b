// Hooks the HTTP back end into the frame: polled right before routines resume, so a routine waiting for a
// transfer resumes in the frame the transfer ended; a runtime reset stops every transfer.
#include "engine/platform/http/Http.h"
#include "engine/scene/Systems.h"

namespace engine {
namespace {

// Before RoutineScheduler's pass (order 100) in the same phase.
constexpr int kPollOrder = 50;

void Install() {
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    Systems::Register(SystemPhase::Routines, kPollOrder, [] { Http::Poll(); });
    Systems::RegisterReset([] { Http::AbortAll(); });
}

[[maybe_unused]] const bool kInstalled = (Install(), true);

}  // namespace
}  // namespace engine
