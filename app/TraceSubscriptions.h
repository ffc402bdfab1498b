#pragma once

#include "app/TraceWriter.h"
#include "engine/reactive/CompositeDisposable.h"

namespace app {

/// The trace's subscriptions, ended together when the trace closes.
struct TraceWriter::Subscriptions {
    engine::CompositeDisposable all;
};

}  // namespace app
