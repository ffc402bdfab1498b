// What the game page shows its scripts (and so the browser tests) of a running game, read between frames:
// the frame and clocks, where the player stands, its balls, whether an end screen shows and where its Next
// button is. The game itself
// is untouched by it; nothing here is called from the frame loop.
#include <emscripten/emscripten.h>

#include "app/MatchReport.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Objects.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/match/BallController.h"
#include "game/match/Player.h"

namespace {

// The layout of the numbers handed to the page (web/page/page.js names them).
enum Field {
    kFrame,
    kUnscaledTime,
    kScaledTime,
    kHasPlayer,
    kPlayerX,
    kPlayerZ,
    kBallsHeld,
    kBallsFlying,
    kEndScreen,
    kNextX,
    kNextY,
    kFieldCount
};

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE const double* dodgeball_watch() {
    static double fields[kFieldCount];
    fields[kFrame] = engine::Time::FrameCount();
    fields[kUnscaledTime] = engine::Time::UnscaledTime();
    fields[kScaledTime] = engine::Time::ScaledTime();
    fields[kBallsHeld] = 0;
    fields[kBallsFlying] = 0;
    Player* player = engine::FindObjectOfType<Player>();
    fields[kHasPlayer] = player != nullptr ? 1 : 0;
    if (player != nullptr) {
        const engine::Transform* self = player->GetTransform();
        const engine::Vector3 at = self->Position();
        fields[kPlayerX] = at.x;
        fields[kPlayerZ] = at.z;
        for (BallController* ball : engine::FindObjectsOfType<BallController>()) {
            if (ball->Owner() != self)
                continue;
            if (ball->State() == BallState::InHand)
                fields[kBallsHeld] += 1;
            else if (ball->State() == BallState::Fly)
                fields[kBallsFlying] += 1;
        }
    }
    fields[kEndScreen] = app::MatchReport::EndScreenShowing() ? 1 : 0;
    // The centre of a Next button that a tap would press now, in screen pixels from the bottom left; -1 if none.
    fields[kNextX] = -1;
    fields[kNextY] = -1;
    for (engine::Button* button : engine::FindObjectsOfType<engine::Button>()) {
        engine::GameObject* go = button->GetGameObject();
        auto* rect = go->GetComponent<engine::RectTransform>();
        if (go->Name() != "NextButton" || rect == nullptr || !go->ActiveInHierarchy() || !button->IsInteractable())
            continue;
        const engine::CanvasGroup::State group = engine::CanvasGroup::Resolve(*go);
        if (group.alpha < 0.99f || !group.interactable)
            continue;
        const engine::ScreenRect r = rect->ScreenRectangle();
        fields[kNextX] = r.x + r.width * 0.5;
        fields[kNextY] = r.y + r.height * 0.5;
    }
    return fields;
}
