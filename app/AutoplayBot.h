#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Ref.h"

#include "engine/input/InputSource.h"
#include "engine/math/RandomGenerator.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

class BallController;
class BodyController;
class Enemy;
class KelTutorialController;
class Player;
class VexStartLevelViewBase;

namespace engine {
class Button;
class Rigidbody;
class Transform;
}  // namespace engine

namespace app {

/// Plays the player the way a finger would: it only ever reports one primary contact (down, drag, lift). It taps
/// the start screen, presses Next on a won level's end screen and Restart on a lost one, taps the OK of the
/// first level's tutorial (whose other steps its play completes, like a new player's would), and in a match fetches a
/// free ball (or its own), turns toward the nearest opponent and lifts the finger to throw.
///
/// It reads the scene to decide (where balls, opponents and buttons are, where the body's wall probe would stop
/// it) but never tells the game anything except through the finger. Its own
/// random generator, seeded from the run's seed, makes it hesitate and aim loosely now and then, so it loses
/// sometimes, and the same seed and level give the same run.
class AutoplayBot : public engine::InputSource {
public:
    explicit AutoplayBot(std::uint64_t seed);

    void Fill(engine::InputFrame& frame) override;

private:
    enum class Finger { Up, Steering, Tapping };

    bool PressEndScreenButton(engine::InputFrame& frame);
    bool TapStartScreen(engine::InputFrame& frame);
    /// Taps the OK of an open tutorial (lifting a steering finger first); its other steps are done by playing.
    bool PressTutorialOk(engine::InputFrame& frame);
    void PlayMatch(engine::InputFrame& frame, Player& player);
    void Steer(engine::InputFrame& frame, engine::Vector3 worldDirection, float strength);
    void Tap(engine::InputFrame& frame, engine::Vector2 where);
    void Lift(engine::InputFrame& frame);
    /// The bot's own ball (`own`) once it has one; before that the nearest free ball at rest.
    BallController* BallToFetch(const engine::Vector3& from, const engine::Transform* self,
                                const BallController* own) const;
    /// Where to run to meet `ball`: the first point of its flight (straight on, mirrored at walls) that the bot
    /// can reach no later than the ball, or where the ball is when it is not flying or cannot be met in time.
    engine::Vector3 MeetingPoint(const BallController& ball, const engine::Vector3& here);
    engine::Vector3 PlanMeeting(const BallController& ball, const engine::Rigidbody& body, const engine::Vector3& here);
    /// The heading nearest to `want` that the body's wall probe leaves free, or `want` when none is: a ball lying
    /// by a wall is reached by closing in on the wall at a slant, as heading straight at it stops the body.
    engine::Vector3 ClearOfWalls(const BodyController& body, engine::Vector3 want);
    /// True when a fast ball thrown by someone else is about to pass close; `outAway` is the side to step to.
    bool IncomingBall(const engine::Vector3& here, const engine::Transform* self, engine::Vector3& outAway) const;
    /// Finds the scene's player, opponents, balls, start screens and end-screen buttons again when the scene
    /// changed (scanning every component each frame would cost more than the whole match).
    void RefreshScene();

    struct SceneCache {
        int sceneHandle = 0;
        engine::Ref<Player> player;
        std::vector<engine::Ref<Enemy>> enemies;
        std::vector<engine::Ref<BallController>> balls;
        std::vector<engine::Ref<VexStartLevelViewBase>> startViews;
        std::vector<engine::Ref<engine::Button>> endButtons;
        std::vector<engine::Ref<KelTutorialController>> tutorials;
    };
    SceneCache cache;

    engine::RandomGenerator random;
    Finger finger = Finger::Up;
    engine::Vector2 anchor;
    engine::Vector2 position;
    int tapFramesLeft = 0;
    int waitFrames = 0;
    int aimFrames = 0;
    int aimHoldFrames = 0;
    // Frames left of stepping aside, and which way, because the character could not turn to its target (a wall
    // close ahead in its direction).
    int stepAsideFrames = 0;
    engine::Vector3 stepAsideHeading;
    float aimError = 0;
    int slantSide = 1;
    int slantTurns = 0;
    int slantFramesLeft = 0;
    float runSpeed = 3.0f;
    int wallMask = 0;
    engine::Vector3 meetPoint;
    int meetFramesLeft = 0;
};

}  // namespace app
