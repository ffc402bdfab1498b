/*
 * Runs the registered checks once a frame and removes the ended ones after the pass. Add stores a
 * check and returns a handle that can only mark it as disposed; RunAll skips marked checks and
 * marks those that return false or throw. Install hooks the pass and the reset into Systems, at
 * static initialization or at the first use of the list, whichever comes first.
 */
#include "engine/reactive/FrameChecks.h"

#include <exception>
#include <string>

#include "engine/core/Log.h"
#include "engine/scene/Systems.h"

namespace engine {
namespace {

void Install() {
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    Systems::Register(SystemPhase::AfterUpdate, 200, [] { FrameChecks::RunAll(); });
    Systems::RegisterReset([] { FrameChecks::Reset(); });
}

[[maybe_unused]] const bool kInstalled = (Install(), true);

}  // namespace

class FrameChecks::Handle final : public Disposable::Body {
public:
    explicit Handle(std::weak_ptr<Check> check) : check(std::move(check)) {}

protected:
    // Only marked here: the check may be running right now, so it is dropped after the pass.
    void OnDispose() override {
        if (std::shared_ptr<Check> c = check.lock())
            c->disposed = true;
    }

private:
    // Weak, so a handle kept after its check was removed does not hold it in memory, and disposing
    // it then does nothing.
    std::weak_ptr<Check> check;
};

std::vector<std::shared_ptr<FrameChecks::Check>>& FrameChecks::Checks() {
    static auto* checks = new std::vector<std::shared_ptr<Check>>();
    Install();
    return *checks;
}

Disposable FrameChecks::Add(std::shared_ptr<Check> check) {
    if (check == nullptr)
        return Disposable();
    // Taken before the move below, which leaves `check` null.
    std::weak_ptr<Check> weak = check;
    Checks().push_back(std::move(check));
    return Disposable(std::make_shared<Handle>(std::move(weak)));
}

void FrameChecks::RunAll() {
    auto& checks = Checks();
    // Fixed before the loop: with 3 checks at the start and one added meanwhile, only indices 0 to
    // 2 run.
    const std::size_t count = checks.size();
    for (std::size_t i = 0; i < count; ++i) {
        Check* c = checks[i].get();  // the vector may grow meanwhile; the check itself stays put
        if (c->disposed)
            continue;
        try {
            if (!c->Run())
                c->disposed = true;
        } catch (const std::exception& e) {
            Log::Error(std::string("a value watch failed and was ended: ") + e.what());
            c->disposed = true;
        } catch (...) {
            Log::Error("a value watch failed with an unknown exception and was ended");
            c->disposed = true;
        }
    }
    // Removed only after the loop, so no index shifts and no check is destroyed by this while it
    // runs.
    std::erase_if(checks, [](const std::shared_ptr<Check>& c) { return c->disposed; });
}

void FrameChecks::Reset() {
    Checks().clear();
}

std::size_t FrameChecks::Count() {
    std::size_t n = 0;
    // Checks that are marked but not yet removed are left out.
    for (const auto& c : Checks())
        n += c->disposed ? 0 : 1;
    return n;
}

}  // namespace engine
