#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "engine/reactive/Disposable.h"

namespace engine {

/// The reactive layer's per-frame checks (value watches), run once per frame after the frame hooks and the
/// tween update. A check added during the pass first runs in the next frame's pass; one added earlier in the
/// frame runs in this frame's pass.
class FrameChecks {
public:
    /// One per-frame check.
    class Check {
    public:
        virtual ~Check() = default;
        /// Runs the check; returning false ends it.
        virtual bool Run() = 0;
        /// True once its handle was disposed or it ended.
        bool IsDisposed() const { return disposed; }

    private:
        friend class FrameChecks;
        bool disposed = false;
    };

    /// Starts running `check` every frame; disposing the handle stops it.
    static Disposable Add(std::shared_ptr<Check> check);
    /// Runs every live check once (the frame's pass).
    static void RunAll();
    /// Drops every check without running it.
    static void Reset();
    /// Number of live checks.
    static std::size_t Count();

private:
    class Handle;
    static std::vector<std::shared_ptr<Check>>& Checks();
};

}  // namespace engine
