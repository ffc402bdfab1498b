#include "app/AutoplayBot.h"

#include <algorithm>
#include <cmath>

#include "engine/input/InputFrame.h"
#include "engine/input/Screen.h"
#include "engine/math/Mathf.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/OnlookerQueries.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Objects.h"
#include "engine/scene/ProjectSettings.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/kit/tutorial/KelTutorialController.h"
#include "game/level/VexFailLevelView.h"
#include "game/level/VexStartLevelViewBase.h"
#include "game/level/VexSuccessLevelView.h"
#include "game/match/BallController.h"
#include "game/match/BallThrower.h"
#include "game/match/BodyController.h"
#include "game/match/Enemy.h"
#include "game/match/NavmeshAgentController.h"
#include "game/match/Player.h"

namespace app {
namespace {

// Frames a tap holds the finger down: long enough for a press and a release on different frames.
constexpr int kTapFrames = 3;
// A pull of this fraction of the full joystick deflection while aiming keeps the character nearly in place.
constexpr float kAimPull = 0.35f;
// Frames the bot keeps aiming before it may let go (drawn per throw, upper bound excluded).
constexpr int kAimHoldMin = 6;
constexpr int kAimHoldMax = 24;
// Degrees the bot's aim may be off either way, drawn per throw.
constexpr float kAimError = 6.0f;
// A flying ball faster than this hurts; one that will pass within the radius inside the horizon is dodged.
constexpr float kDangerousSpeed = 18.0f;
constexpr float kDodgeRadius = 1.3f;
constexpr float kDodgeHorizon = 0.7f;
// How often the bot sees a ball coming in time: a player who never gets hit would never lose.
constexpr float kDodgeChance = 0.6f;
// What the bot expects of a throw when it leads its target: the wind-up before the ball leaves the hand, and
// the ball's speed (the levels throw at 30 to 40 units a second).
constexpr float kReleaseSeconds = 0.3f;
constexpr float kExpectedBallSpeed = 32.0f;
// How the bot runs to meet its own ball in flight: it follows the ball's line this far ahead (seconds, wall
// bounces), in steps of this long, for a point it can reach first; it counts the ball as caught this close.
constexpr float kMeetHorizon = 2.0f;
constexpr int kMeetBounces = 3;
constexpr float kMeetStep = 0.05f;
constexpr float kMeetReach = 0.6f;
constexpr float kBallRadius = 0.25f;
constexpr int kMeetReplanFrames = 4;
// A character does not even turn towards a wall close ahead: aiming that way for this long, the bot steps aside
// for a while instead, as a player would, along the first heading clear of walls from a random one round, then
// aims again.
constexpr int kAimBlockedFrames = 120;
constexpr int kStepAsideFrames = 30;
constexpr int kStepAsideHeadings = 16;
// Turns tried, each way, to find a heading the wall probe leaves free.
constexpr float kSlantDegrees = 10.0f;
constexpr int kSlantSteps = 8;

bool Visible(const engine::GameObject& go) {
    if (!go.ActiveInHierarchy())
        return false;
    engine::CanvasGroup::State state = engine::CanvasGroup::Resolve(go);
    return state.alpha >= 0.99f && state.interactable;
}

engine::Vector2 Centre(const engine::Button& button) {
    auto* rect = button.GetGameObject()->GetComponent<engine::RectTransform>();
    if (rect == nullptr)
        return engine::Vector2(engine::Screen::Width() * 0.5f, engine::Screen::Height() * 0.5f);
    engine::ScreenRect r = rect->ScreenRectangle();
    return engine::Vector2(r.x + r.width * 0.5f, r.y + r.height * 0.5f);
}

engine::Vector3 Flat(engine::Vector3 v) {
    return engine::Vector3(v.x, 0.0f, v.z);
}

}  // namespace

AutoplayBot::AutoplayBot(std::uint64_t seed) : random(static_cast<int>(seed ^ 0x5bd1e995u)) {}

void AutoplayBot::Fill(engine::InputFrame& frame) {
    // The bot only looks: its wall probes must leave the physics world exactly as they found it, or a replay
    // of the touches it recorded (which has no bot) would play a different match.
    engine::OnlookerQueries onlooker;
    if (finger == Finger::Tapping) {
        // Hold the tap where it went down, then lift it in place like a finger would.
        if (--tapFramesLeft > 0) {
            frame.primary.down = true;
            frame.primary.position = position;
        } else {
            finger = Finger::Up;
            waitFrames = 6;
        }
        return;
    }
    if (waitFrames > 0) {
        --waitFrames;
        if (finger == Finger::Steering) {
            frame.primary.down = true;
            frame.primary.position = position;
        }
        return;
    }
    RefreshScene();
    if (PressEndScreenButton(frame) || TapStartScreen(frame) || PressTutorialOk(frame))
        return;
    Player* player = cache.player.Get();
    if (player == nullptr) {
        Lift(frame);
        return;
    }
    PlayMatch(frame, *player);
}

namespace {

// Components of the loaded scenes, inactive objects included (characters wait inactive for the start), never
// templates.
template <class T>
std::vector<T*> InScenes() {
    std::vector<T*> found = engine::FindObjectsOfTypeAll<T>();
    std::erase_if(found,
                  [](T* c) { return c->GetGameObject()->IsTemplate() || !c->GetGameObject()->GetScene().IsValid(); });
    return found;
}

}  // namespace

void AutoplayBot::RefreshScene() {
    const int handle = engine::SceneManager::GetActiveScene().Handle();
    if (handle == cache.sceneHandle)
        return;
    cache.sceneHandle = handle;
    std::vector<Player*> players = InScenes<Player>();
    cache.player = players.empty() ? nullptr : players.front();
    cache.enemies.clear();
    for (Enemy* e : InScenes<Enemy>())
        cache.enemies.emplace_back(e);
    cache.balls.clear();
    for (BallController* b : InScenes<BallController>())
        cache.balls.emplace_back(b);
    cache.startViews.clear();
    for (VexStartLevelViewBase* v : InScenes<VexStartLevelViewBase>())
        cache.startViews.emplace_back(v);
    cache.tutorials.clear();
    for (KelTutorialController* t : InScenes<KelTutorialController>())
        cache.tutorials.emplace_back(t);
    cache.endButtons.clear();
    for (engine::Button* b : InScenes<engine::Button>()) {
        const std::string& name = b->GetGameObject()->Name();
        if (name == "NextButton" || name == "RestartButton")
            cache.endButtons.emplace_back(b);
    }
}

bool AutoplayBot::PressEndScreenButton(engine::InputFrame& frame) {
    for (const engine::Ref<engine::Button>& ref : cache.endButtons) {
        engine::Button* button = ref.Get();
        if (button == nullptr)
            continue;
        engine::GameObject* go = button->GetGameObject();
        engine::Transform* parent = go->GetTransform()->Parent();
        if (parent == nullptr || !button->IsInteractable() || !Visible(*go))
            continue;
        const bool won = parent->GetGameObject()->GetComponent<VexSuccessLevelView>() != nullptr;
        const bool lost = parent->GetGameObject()->GetComponent<VexFailLevelView>() != nullptr;
        if ((won && go->Name() == "NextButton") || (lost && go->Name() == "RestartButton")) {
            if (finger == Finger::Steering) {
                Lift(frame);
                return true;
            }
            Tap(frame, Centre(*button));
            return true;
        }
    }
    return false;
}

bool AutoplayBot::PressTutorialOk(engine::InputFrame& frame) {
    // The tutorial's steps are done by playing, which the bot does anyway; only its OK needs a tap.
    for (const engine::Ref<KelTutorialController>& ref : cache.tutorials) {
        KelTutorialController* tutorial = ref.Get();
        engine::Button* ok = tutorial != nullptr ? tutorial->OkButton() : nullptr;
        if (ok == nullptr || !tutorial->IsActiveAndEnabled() || !ok->IsInteractable() || !Visible(*ok->GetGameObject()))
            continue;
        if (finger == Finger::Steering) {
            Lift(frame);
            return true;
        }
        Tap(frame, Centre(*ok));
        return true;
    }
    return false;
}

bool AutoplayBot::TapStartScreen(engine::InputFrame& frame) {
    for (const engine::Ref<VexStartLevelViewBase>& ref : cache.startViews) {
        VexStartLevelViewBase* view = ref.Get();
        if (view == nullptr || !view->Enabled() || !Visible(*view->GetGameObject()))
            continue;
        if (finger == Finger::Steering) {
            Lift(frame);
            return true;
        }
        Tap(frame, engine::Vector2(engine::Screen::Width() * 0.5f, engine::Screen::Height() * 0.4f));
        return true;
    }
    return false;
}

void AutoplayBot::PlayMatch(engine::InputFrame& frame, Player& player) {
    engine::GameObject* go = player.GetGameObject();
    auto* body = go->GetComponent<BodyController>();
    auto* thrower = go->GetComponent<BallThrower>();
    if (body == nullptr || thrower == nullptr || !body->Active() || body->Dead()) {
        Lift(frame);
        return;
    }
    engine::Transform* self = go->GetTransform();
    const engine::Vector3 here = self->Position();
    if (const auto* rb = go->GetComponent<engine::Rigidbody>())
        runSpeed = std::max(runSpeed, Flat(rb->Velocity()).Magnitude());  // learnt from how fast it has run
    engine::Vector3 away;
    if (IncomingBall(here, self, away) && random.Value() < kDodgeChance) {
        Steer(frame, away, 1.0f);
        return;
    }

    if (thrower->HaveBall()) {
        Enemy* target = nullptr;
        float best = engine::Mathf::Infinity;
        for (const engine::Ref<Enemy>& ref : cache.enemies) {
            Enemy* enemy = ref.Get();
            if (enemy == nullptr)
                continue;
            NavmeshAgentController* controller = enemy->Controller();
            if (controller == nullptr || controller->Dead() || controller->CurrentHealth() <= 0)
                continue;
            float d = (enemy->GetTransform()->Position() - here).SqrMagnitude();
            if (d < best) {
                best = d;
                target = enemy;
            }
        }
        if (target == nullptr) {
            Lift(frame);
            return;
        }
        // Lead a walking opponent by where it will be when the ball arrives, as a player learns to.
        engine::Vector3 toTarget = Flat(target->GetTransform()->Position() - here);
        if (const auto* agent = target->GetGameObject()->GetComponent<engine::NavMeshAgent>())
            toTarget += Flat(agent->Velocity()) * (kReleaseSeconds + toTarget.Magnitude() / kExpectedBallSpeed);
        if (aimFrames == 0) {
            aimError = random.Range(-kAimError, kAimError);  // a loose hand
            // Like a player watching the throw path settle on the target before letting go.
            aimHoldFrames = random.Range(kAimHoldMin, kAimHoldMax);
        }
        ++aimFrames;
        engine::Vector3 aimed = engine::Quaternion::Euler(0.0f, aimError, 0.0f) * toTarget.Normalized();
        if (stepAsideFrames == 0 && aimFrames > kAimBlockedFrames && body->WallAhead(aimed)) {
            stepAsideFrames = kStepAsideFrames;
            stepAsideHeading = aimed * -1.0f;
            const float first = random.Range(0.0f, 360.0f);
            for (int i = 0; i < kStepAsideHeadings; ++i) {
                const float degrees = first + 360.0f * static_cast<float>(i) / kStepAsideHeadings;
                const engine::Vector3 heading =
                    engine::Quaternion::Euler(0.0f, degrees, 0.0f) * engine::Vector3::Forward();
                if (!body->WallAhead(heading)) {
                    stepAsideHeading = heading;
                    break;
                }
            }
        }
        if (stepAsideFrames > 0) {
            if (--stepAsideFrames == 0)
                aimFrames = 0;
            Steer(frame, stepAsideHeading, 1.0f);
            return;
        }
        float off = engine::Vector3::Angle(Flat(self->Forward()), aimed);
        if (finger == Finger::Steering && off < 4.0f && aimFrames > aimHoldFrames) {
            Lift(frame);  // lifting the finger throws along the facing
            aimFrames = 0;
            waitFrames = 10 + random.Range(0, 20);
            return;
        }
        Steer(frame, aimed, kAimPull);
        return;
    }
    aimFrames = 0;
    stepAsideFrames = 0;
    if (BallController* ball = BallToFetch(here, self, thrower->Ball())) {
        const engine::Vector3 meet = MeetingPoint(*ball, here);
        Steer(frame, ClearOfWalls(*body, Flat(meet - here)), 1.0f);
        return;
    }
    // No ball to fetch: drift away from the nearest opponent rather than stand still.
    Enemy* nearest = nullptr;
    float best = engine::Mathf::Infinity;
    for (const engine::Ref<Enemy>& ref : cache.enemies) {
        Enemy* enemy = ref.Get();
        if (enemy == nullptr || !enemy->GetGameObject()->ActiveInHierarchy())
            continue;
        float d = (enemy->GetTransform()->Position() - here).SqrMagnitude();
        if (d < best) {
            best = d;
            nearest = enemy;
        }
    }
    if (nearest != nullptr && best < 16.0f) {
        Steer(frame, Flat(here - nearest->GetTransform()->Position()), 0.8f);
    } else {
        Lift(frame);
    }
}

bool AutoplayBot::IncomingBall(const engine::Vector3& here, const engine::Transform* self,
                               engine::Vector3& outAway) const {
    for (const engine::Ref<BallController>& ref : cache.balls) {
        BallController* ball = ref.Get();
        if (ball == nullptr || ball->State() != BallState::Fly || ball->Owner() == self)
            continue;
        auto* body = ball->GetGameObject()->GetComponent<engine::Rigidbody>();
        if (body == nullptr)
            continue;
        const engine::Vector3 v = Flat(body->Velocity());
        const float speed = v.Magnitude();
        if (speed < kDangerousSpeed)
            continue;
        const engine::Vector3 toMe = Flat(here - ball->GetTransform()->Position());
        const float along = engine::Vector3::Dot(toMe, v) / speed;
        if (along <= 0.0f || along / speed > kDodgeHorizon)
            continue;  // moving away, or still far off
        const engine::Vector3 closest = toMe - v * (along / speed);
        if (closest.Magnitude() > kDodgeRadius)
            continue;
        // Step out sideways, to the side the ball would pass on anyway.
        engine::Vector3 side = engine::Vector3::Cross(engine::Vector3::Up(), v).Normalized();
        if (engine::Vector3::Dot(side, closest) < 0.0f)
            side = side * -1.0f;
        outAway = side;
        return true;
    }
    return false;
}

BallController* AutoplayBot::BallToFetch(const engine::Vector3& from, const engine::Transform* self,
                                         const BallController* own) const {
    BallController* best = nullptr;
    float bestDistance = engine::Mathf::Infinity;
    for (const engine::Ref<BallController>& ref : cache.balls) {
        BallController* ball = ref.Get();
        if (ball == nullptr || !ball->IsActiveAndEnabled() || ball->State() == BallState::InHand)
            continue;
        engine::Transform* owner = ball->Owner();
        if (owner != nullptr && owner != self)
            continue;
        // A character keeps to the first ball it picked up: once the bot has one, no other will come to hand.
        if (owner == nullptr && own != nullptr)
            continue;
        // Its own ball can be caught on the way back; a free one only once it has slowed down.
        if (owner == nullptr && ball->State() != BallState::ReadyToPickup)
            continue;
        float d = (ball->GetTransform()->Position() - from).SqrMagnitude();
        if (d < bestDistance) {
            bestDistance = d;
            best = ball;
        }
    }
    return best;
}

engine::Vector3 AutoplayBot::MeetingPoint(const BallController& ball, const engine::Vector3& here) {
    engine::Vector3 at = ball.GetTransform()->Position();
    const auto* body = ball.GetGameObject()->GetComponent<engine::Rigidbody>();
    if (body == nullptr || ball.State() != BallState::Fly) {
        meetFramesLeft = 0;
        return at;
    }
    // Like a player's glance, the plan holds for a few frames.
    if (meetFramesLeft > 0) {
        --meetFramesLeft;
        return meetPoint;
    }
    meetFramesLeft = kMeetReplanFrames - 1;
    meetPoint = PlanMeeting(ball, *body, here);
    return meetPoint;
}

engine::Vector3 AutoplayBot::PlanMeeting(const BallController& ball, const engine::Rigidbody& body,
                                         const engine::Vector3& here) {
    engine::Vector3 at = ball.GetTransform()->Position();
    engine::Vector3 velocity = Flat(body.Velocity());
    const float speed = velocity.Magnitude();
    if (speed < 1.0f)
        return at;
    if (wallMask == 0)
        wallMask = engine::LayerMask::GetMask({"Wall"}).value;
    // Straight on from wall to wall, mirrored at each, in steps of kMeetStep seconds.
    engine::Vector3 dir = velocity / speed;
    float t = 0.0f;
    for (int leg = 0; leg <= kMeetBounces && t < kMeetHorizon; ++leg) {
        engine::RaycastHit hit;
        const bool wall = engine::Physics::Raycast(at, dir, hit, speed * (kMeetHorizon - t), wallMask);
        const float length = wall ? std::max(hit.distance - kBallRadius, 0.0f) : speed * (kMeetHorizon - t);
        for (float along = 0.0f; along < length; along += speed * kMeetStep) {
            t += kMeetStep;
            const engine::Vector3 p = at + dir * std::min(along + speed * kMeetStep, length);
            if (Flat(p - here).Magnitude() <= runSpeed * t + kMeetReach)
                return p;
        }
        if (!wall)
            break;
        at = at + dir * length;
        dir = engine::Vector3::Reflect(dir, Flat(hit.normal).Normalized());
    }
    return ball.GetTransform()->Position();
}

engine::Vector3 AutoplayBot::ClearOfWalls(const BodyController& body, engine::Vector3 want) {
    const auto slantedBy = [&want](int turns) {
        return engine::Quaternion::Euler(0.0f, static_cast<float>(turns) * kSlantDegrees, 0.0f) * want;
    };
    // The choice holds for a few frames, like the meeting point.
    if (slantFramesLeft > 0) {
        --slantFramesLeft;
        return slantedBy(slantTurns);
    }
    slantFramesLeft = kMeetReplanFrames - 1;
    slantTurns = 0;
    if (!body.WallAhead(want))
        return want;
    for (int step = 1; step <= kSlantSteps; ++step) {
        for (const int side : {slantSide, -slantSide}) {
            if (!body.WallAhead(slantedBy(side * step))) {
                slantSide = side;  // keep to one side, or the bot would zigzag
                slantTurns = side * step;
                return slantedBy(slantTurns);
            }
        }
    }
    return want;
}

void AutoplayBot::Steer(engine::InputFrame& frame, engine::Vector3 worldDirection, float strength) {
    const float fullPull = 0.1f * static_cast<float>(std::max(engine::Screen::Width(), engine::Screen::Height()));
    if (finger != Finger::Steering) {
        // A new touch: the anchor is where the finger lands, so the first frame gives no direction yet.
        finger = Finger::Steering;
        anchor = engine::Vector2(engine::Screen::Width() * 0.5f, engine::Screen::Height() * 0.5f);
        position = anchor;
    } else {
        engine::Vector3 d = worldDirection.Normalized();
        // The joystick points from the finger back to the anchor: pull the opposite way of where to go.
        position = anchor - engine::Vector2(d.x, d.z) * (fullPull * strength);
    }
    frame.primary.down = true;
    frame.primary.position = position;
}

void AutoplayBot::Tap(engine::InputFrame& frame, engine::Vector2 where) {
    finger = Finger::Tapping;
    tapFramesLeft = kTapFrames;
    position = where;
    frame.primary.down = true;
    frame.primary.position = where;
}

void AutoplayBot::Lift(engine::InputFrame& frame) {
    finger = Finger::Up;
    frame.primary.down = false;
    frame.primary.position = position;
}

}  // namespace app
