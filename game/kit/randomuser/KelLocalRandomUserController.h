#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Sprite.h"
#include "engine/math/RandomGenerator.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "game/kit/randomuser/KelPictureStream.h"

/// Random avatar pictures from a list of sprites set in the editor, delivered over time like the web client's.
///
/// Each pass picks one of `avatars` uniformly at random (from the shared random sequence unless another
/// generator is set) and hands it to `onGet`. There is always at least one frame between two deliveries, even
/// with a wait of -1, so a stream that is never cancelled still gives the frame back. An empty list is an error:
/// `onError` hears of it (a warning without one) and the stream ends. One stream runs per controller; starting
/// another stops the first; the cancel flag belongs to the running stream and starting a stream clears it.
class KelLocalRandomUserController : public engine::Component {
    ENGINE_TYPE(KelLocalRandomUserController, engine::Component)
public:
    /// What receives each picture.
    using SpriteCallback = std::function<void(std::shared_ptr<engine::Sprite>)>;
    /// What hears of an empty list.
    using ErrorCallback = std::function<void(const std::string&)>;

    /// Made when the component is added; its avatars come from the scene file.
    KelLocalRandomUserController();
    ~KelLocalRandomUserController() override;

    /// The pictures to pick from.
    const std::vector<std::shared_ptr<engine::Sprite>>& Avatars() const { return avatars; }
    /// Replaces the pictures to pick from.
    void SetAvatars(std::vector<std::shared_ptr<engine::Sprite>> value) { avatars = std::move(value); }
    /// True when the running stream was told to stop (false on construction).
    bool IsGetRandomUserPictureRoutineCancelled() const { return slot->IsCancelled(); }
    /// Tells the running stream to stop at its next check.
    void SetIsGetRandomUserPictureRoutineCancelled(bool value) { slot->SetCancelled(value); }
    /// Draws the picks from `generator` (kept by the caller) instead of the shared sequence; null restores it.
    void SetRandomGenerator(engine::RandomGenerator* generator) { random = generator; }

    /// A stream of pictures, `waitSeconds` of game time apart (-1: the next frame); none is waited before the
    /// first.
    engine::Routine GetRandomUserPictureRoutine(SpriteCallback onGet, ErrorCallback onError, float waitSeconds);

protected:
    /// Stops the running stream.
    void OnTeardown() override;

private:
    static engine::Routine Stream(KelLocalRandomUserController* self, std::shared_ptr<KelPictureStreamSlot> slot,
                                  SpriteCallback onGet, ErrorCallback onError, float waitSeconds);
    int Pick(int count);

    std::vector<std::shared_ptr<engine::Sprite>> avatars;
    std::shared_ptr<KelPictureStreamSlot> slot;
    engine::RandomGenerator* random = nullptr;
};
