/*
 * Runs one tutorial step: WhenStarted places the indicator, lets the subclass reset itself through
 * Begin and then asks IsDone, and Update repeats that question while the item runs. The first yes
 * completes the item. Subclasses reach the player through GetPlayer and Thrower. The pointer is
 * placed once per start, so it does not follow a target that moves afterwards.
 */
#include "game/match/TutorialStepHandler.h"

#include <limits>

#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Objects.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"
#include "game/kit/effects/KelBounceEffect.h"
#include "game/kit/tutorial/KelTutorialItem.h"
#include "game/match/BallController.h"
#include "game/match/BallThrower.h"
#include "game/match/Enemy.h"
#include "game/match/NavmeshAgentController.h"
#include "game/match/Player.h"

ENGINE_REGISTER(TutorialStepHandler, "game.match") {
    Field("anchor", &TutorialStepHandler::anchor);
    Field("pointAt", &TutorialStepHandler::pointAt);
    Field("heightAbove", &TutorialStepHandler::heightAbove);
    Field("hop", &TutorialStepHandler::hop);
}

// Looked up on first use and kept; while the reference is empty each call searches again, so a
// player that appears later is still found.
Player* TutorialStepHandler::GetPlayer() {
    if (!player)
        player = engine::FindObjectOfType<Player>();
    return player.Get();
}

BallThrower* TutorialStepHandler::Thrower() {
    Player* p = GetPlayer();
    return p != nullptr ? p->GetComponent<BallThrower>() : nullptr;
}

void TutorialStepHandler::WhenStarted() {
    PlacePointer();
    // Begin has to come before the check, since IsDone reads what it resets, such as the start
    // position or the summed time.
    Begin();
    if (IsDone()) {
        if (KelTutorialItem* item = TutorialItem())
            item->Complete();
    }
}

void TutorialStepHandler::Update() {
    KelTutorialItem* item = TutorialItem();
    if (item != nullptr && item->IsRunning() && IsDone())
        item->Complete();
}

// Leaves outWorld untouched when it returns false. Nearness is compared by squared distance, which
// gives the same order without a square root.
bool TutorialStepHandler::PointOf(engine::Vector3& outWorld) {
    Player* p = GetPlayer();
    if (p == nullptr)
        return false;
    const engine::Vector3 here = p->GetTransform()->Position();
    float best = std::numeric_limits<float>::max();
    bool found = false;
    auto consider = [&](const engine::Vector3& where) {
        float d = (where - here).SqrMagnitude();
        if (d < best) {
            best = d;
            outWorld = where;
            found = true;
        }
    };
    switch (pointAt) {
        case TutorialPointTarget::None:
            return false;
        case TutorialPointTarget::Player:
            outWorld = here;
            return true;
        case TutorialPointTarget::NearestFreeBall:
            for (BallController* ball : engine::FindObjectsOfType<BallController>()) {
                if (ball->State() == BallState::ReadyToPickup && ball->Owner() == nullptr)
                    consider(ball->GetTransform()->Position());
            }
            return found;
        case TutorialPointTarget::NearestOpponent:
            for (Enemy* enemy : engine::FindObjectsOfType<Enemy>()) {
                NavmeshAgentController* body = enemy->Controller();
                // An opponent without a body still counts; only one whose body is dead is passed
                // over.
                if (body == nullptr || !body->Dead())
                    consider(enemy->GetTransform()->Position());
            }
            return found;
    }
    return false;
}

void TutorialStepHandler::PlacePointer() {
    engine::RectTransform* point = anchor.Get();
    engine::Vector3 world;
    if (point != nullptr && PointOf(world)) {
        engine::Camera* camera = engine::Camera::Main();
        engine::RectTransform* parent = point->ParentRect();
        if (camera != nullptr && parent != nullptr) {
            const engine::Vector3 screen = camera->WorldToScreenPoint(world + engine::Vector3(0, heightAbove, 0));
            engine::Vector2 local;
            // A depth of zero or less means the point is not in front of the camera, so the anchor
            // then stays where it was.
            if (screen.z > 0.0f && parent->ScreenPointToLocalPoint(engine::Vector2(screen.x, screen.y), local))
                point->GetTransform()->SetLocalPosition(engine::Vector3(local.x, local.y, 0.0f));
        }
    }
    // Runs even when no point was found, so the hop also restarts for an anchor left where the
    // scene put it.
    RestartHop();
}

void TutorialStepHandler::RestartHop() {
    // The hop moves its object in world height: one under way when the indicator was moved to this step's anchor
    // would land where the last step was, so it is dropped and the hop starts again from the anchor.
    KelBounceEffect* bounce = hop.Get();
    if (bounce == nullptr || !bounce->IsActiveAndEnabled())
        return;
    engine::Transform* t = bounce->GetTransform();
    // The running tween has to go before the reset below, or it could move the object again after
    // it was put back to zero.
    engine::Tweens::Kill(engine::Ref<engine::Object>(t));
    if (auto* rect = bounce->GetComponent<engine::RectTransform>())
        rect->SetAnchoredPosition(engine::Vector2::Zero());
    else
        t->SetLocalPosition(engine::Vector3::Zero());
    bounce->StartBounce();
}
