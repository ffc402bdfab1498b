/*
 * Delivers random sprites from a list as a coroutine stream, one per pass. Stream registers its
 * state in the controller's slot, which stops the earlier stream, then loops through pause, check,
 * pick and callback until the state says Ended or the list is empty. The slot is shared with the
 * routine, so it and the state can still be read after the controller has gone.
 */
#include "game/kit/randomuser/KelLocalRandomUserController.h"

#include "engine/core/Log.h"
#include "engine/math/Random.h"
#include "engine/routine/Wait.h"
#include "engine/ui/Image.h"  // reads the avatars, sprites named by resource path
#include "game/kit/randomuser/KelStreamPause.h"

ENGINE_REGISTER(KelLocalRandomUserController, "game.kit") {
    Field("avatars", &KelLocalRandomUserController::avatars);
}

KelLocalRandomUserController::KelLocalRandomUserController() : slot(std::make_shared<KelPictureStreamSlot>()) {}

KelLocalRandomUserController::~KelLocalRandomUserController() {
    slot->StopRunning();
}

void KelLocalRandomUserController::OnTeardown() {
    slot->StopRunning();
}

engine::Routine KelLocalRandomUserController::GetRandomUserPictureRoutine(SpriteCallback onGet, ErrorCallback onError,
                                                                          float waitSeconds) {
    return Stream(this, slot, std::move(onGet), std::move(onError), waitSeconds);
}

int KelLocalRandomUserController::Pick(int count) {
    // The result indexes avatars directly, so it has to stay below count: three avatars need 0, 1
    // or 2.
    return random != nullptr ? random->Range(0, count) : engine::Random::Range(0, count);
}

// `self` stays valid while the stream has not stopped: the controller stops its stream when it goes away.
engine::Routine KelLocalRandomUserController::Stream(KelLocalRandomUserController* self,
                                                     std::shared_ptr<KelPictureStreamSlot> slot, SpriteCallback onGet,
                                                     ErrorCallback onError, float waitSeconds) {
    auto stream = std::make_shared<KelPictureStream>();
    slot->Begin(stream);
    KelStreamPause pause(waitSeconds);
    for (bool firstPass = true;; firstPass = false) {
        if (!firstPass) {
            if (pause.Waits())
                co_await engine::WaitForSeconds(pause.Seconds());
            else
                co_await engine::NextFrame();
        }
        // Comes after the wait and before self is touched, since the controller may have gone in
        // between.
        if (stream->Ended())
            co_return;
        // Looked up in each pass, so a list set during the wait is used from the next pick.
        const std::vector<std::shared_ptr<engine::Sprite>>& avatars = self->avatars;
        if (avatars.empty()) {
            const std::string text = "the local random user list on " + self->Name() + " has no avatars";
            if (onError)
                onError(text);
            else if (slot->FirstOf(KelPictureStreamSlot::Failure::NoAvatars))
                engine::Log::Warning("Random user pictures: " + text + "; the stream ends", self);
            co_return;
        }
        std::shared_ptr<engine::Sprite> avatar =
            avatars[static_cast<std::size_t>(self->Pick(static_cast<int>(avatars.size())))];
        if (onGet)
            onGet(std::move(avatar));
        // The callback itself may have cancelled or stopped the stream.
        if (stream->Ended())
            co_return;
    }
}
