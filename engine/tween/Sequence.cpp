#include "engine/tween/Sequence.h"

#include "engine/tween/TweenPool.h"

namespace engine {

Sequence& Sequence::Append(Tween tween) {
    TweenPool& pool = TweenPool::Get();
    if (const TweenRecord* r = pool.Resolve(*this))
        pool.Place(*this, r->duration, tween);
    return *this;
}

Sequence& Sequence::Join(Tween tween) {
    TweenPool& pool = TweenPool::Get();
    if (const TweenRecord* r = pool.Resolve(*this))
        pool.Place(*this, r->lastItemStart, tween);
    return *this;
}

Sequence& Sequence::Insert(float seconds, Tween tween) {
    TweenPool::Get().Place(*this, seconds, tween);
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    TweenPool::Get().AddInterval(*this, seconds);
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
    TweenPool& pool = TweenPool::Get();
    if (const TweenRecord* r = pool.Resolve(*this))
        pool.PlaceCallback(*this, r->duration, std::move(callback));
    return *this;
}

Sequence& Sequence::InsertCallback(float seconds, std::function<void()> callback) {
    TweenPool::Get().PlaceCallback(*this, seconds, std::move(callback));
    return *this;
}

}  // namespace engine
