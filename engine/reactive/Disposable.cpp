#include "engine/reactive/Disposable.h"

#include "engine/reactive/CompositeDisposable.h"

namespace engine {
namespace {

class ActionBody final : public Disposable::Body {
public:
    explicit ActionBody(std::function<void()> action) : action(std::move(action)) {}

protected:
    void OnDispose() override {
        // Moved out first: the action may drop the last copy of the handle that owns this body.
        std::function<void()> run = std::move(action);
        action = nullptr;
        if (run)
            run();
    }

private:
    std::function<void()> action;
};

}  // namespace

void Disposable::Body::Dispose() {
    if (disposed)
        return;
    disposed = true;
    OnDispose();
}

Disposable Disposable::Create(std::function<void()> action) {
    return Disposable(std::make_shared<ActionBody>(std::move(action)));
}

void Disposable::Dispose() const {
    if (body == nullptr)
        return;
    std::shared_ptr<Body> keep = body;  // the body may be released by what its disposal runs
    keep->Dispose();
}

const Disposable& Disposable::AddTo(CompositeDisposable& composite) const {
    composite.Add(*this);
    return *this;
}

}  // namespace engine
