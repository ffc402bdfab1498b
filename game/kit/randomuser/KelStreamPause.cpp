/*
 * Keeps the caller's wait and the failure back-off as separate values and pauses for the longer,
 * so a success only has to clear the back-off.
 */
#include "game/kit/randomuser/KelStreamPause.h"

#include <algorithm>
#include <cmath>

KelStreamPause::KelStreamPause(float waitSeconds) {
    if (waitSeconds == -1.0f)
        wait = -1.0f;
    else
        wait = std::isfinite(waitSeconds) && waitSeconds > 0.0f ? waitSeconds : 0.0f;
}

bool KelStreamPause::Waits() const {
    return wait != -1.0f || backOff > 0.0f;
}

float KelStreamPause::Seconds() const {
    return std::max(wait, backOff);
}

// Failures in a row give 1, 2, 4, 8, 16, 32 and then 60 seconds, because 64 is capped.
void KelStreamPause::Failed() {
    backOff = backOff > 0.0f ? std::min(backOff * 2.0f, kMaxBackOffSeconds) : kFirstBackOffSeconds;
}

void KelStreamPause::Succeeded() {
    backOff = 0.0f;
}
