/*
 * Loads the arena scene and checks how it is laid out and how a thrown ball behaves in it. The
 * wall colliders are gathered first and reduced to a rectangle, the court, which then serves as
 * the yardstick for ball and character positions, camera framing, navigation samples and flight
 * paths. The first three tests inspect the scene as loaded, without stepping it. The last three
 * switch off everything but one ball, throw it and step frame by frame, counting 60 frames to the
 * second. Every test loads the scene anew, so objects moved or switched off in one do not reach
 * the next.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/assets/AssetReport.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshHit.h"
#include "engine/navigation/NavMeshPath.h"
#include "engine/navigation/NavigationStatic.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/ProjectSettings.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "game/match/BallController.h"
#include "tests/content/ContentTestSupport.h"

using content_test::Root;
using content_test::RootsNamed;
using engine::GameObject;
using engine::Vector3;

namespace {

// The court inside the walls, measured from the walls' colliders.
struct Court {
    float minX = 0, maxX = 0, minZ = 0, maxZ = 0;
    // The comparisons are strict, so a point exactly on a wall's face is outside. The margin is
    // taken off each side: with x from -5 to 5 and a margin of 1, 3.9 is inside and 4 is not.
    // Height is ignored, which is why the flight tests check y separately.
    bool Contains(const Vector3& p, float margin = 0.0f) const {
        return p.x > minX + margin && p.x < maxX - margin && p.z > minZ + margin && p.z < maxZ - margin;
    }
};

// Matches by layer and height, not by name, so the blocks behind the corners are returned along
// with the four walls. Without an "Arena" root the list is empty.
std::vector<engine::BoxCollider*> Walls(engine::Scene scene) {
    std::vector<engine::BoxCollider*> walls;
    GameObject* arena = Root(scene, "Arena");
    if (arena == nullptr)
        return walls;
    const int wallLayer = engine::ProjectSettings::Current().NameToLayer("Wall");
    std::vector<engine::BoxCollider*> boxes;
    arena->GetComponentsInChildren(boxes);
    for (engine::BoxCollider* box : boxes) {
        // Standing on the floor: the ceiling is on the wall layer too.
        if (box->GetGameObject()->Layer() == wallLayer && box->Bounds().Min().y < 0.5f)
            walls.push_back(box);
    }
    return walls;
}

// The inner faces of the four walls nearest to the centre on each side.
Court CourtOf(engine::Scene scene) {
    // Starts practically unbounded and is only ever narrowed. A side on which no wall is found
    // keeps its 1e9, so a scene without walls gives a court that contains any ordinary position.
    Court c{-1e9f, 1e9f, -1e9f, 1e9f};
    for (engine::BoxCollider* wall : Walls(scene)) {
        const engine::Bounds b = wall->Bounds();
        const Vector3 centre = b.Center();
        // A wall bounds x when it is longer in z than in x and lies far enough to the side;
        // anything else bounds z. A wall centred at (5.5, 0), 1 wide and 20 long, passes and sets
        // maxX to 5; one centred at (0, 10) fails, as 0 is not above 5, and bounds z. The sign of
        // the centre picks the side, so the court has to lie around the origin. Of several boxes
        // on one side, the face nearest the middle wins.
        if (std::fabs(centre.x) > std::fabs(centre.z) * 0.5f && b.Size().z > b.Size().x) {
            if (centre.x > 0)
                c.maxX = std::min(c.maxX, b.Min().x);
            else
                c.minX = std::max(c.minX, b.Max().x);
        } else {
            if (centre.z > 0)
                c.maxZ = std::min(c.maxZ, b.Min().z);
            else
                c.minZ = std::max(c.minZ, b.Max().z);
        }
    }
    return c;
}

std::vector<GameObject*> Characters(engine::Scene scene) {
    std::vector<GameObject*> out = RootsNamed(scene, "Player");
    for (GameObject* o : RootsNamed(scene, "Opponent"))
        out.push_back(o);
    return out;
}

// Viewport x and y run from 0 to 1 across the screen, edges included. The depth test is needed as
// well, because a point behind the camera can also project into that range.
bool Visible(engine::Camera* camera, const Vector3& world) {
    const Vector3 v = camera->WorldToViewportPoint(world);
    return v.z > 0 && v.x >= 0 && v.x <= 1 && v.y >= 0 && v.y <= 1;
}

}  // namespace

TEST(ArenaScene, LoadsWithoutAProblemAndHoldsAPlayerThreeOpponentsSixBallsAndTheMatchCanvases) {
    test::SceneContext ctx;
    content_test::GameAssets assets;
    engine::Scene scene = content_test::LoadScene(ctx, "Arena");
    ASSERT_TRUE(scene.IsValid());
    EXPECT_EQ(engine::AssetReport::ErrorCount(), 0);
    EXPECT_EQ(engine::AssetReport::WarningCount(), 0);
    const auto& settings = engine::ProjectSettings::Current();

    std::vector<GameObject*> players = RootsNamed(scene, "Player");
    // Asserted rather than expected, since the next line indexes the list.
    ASSERT_EQ(players.size(), 1u);
    EXPECT_NE(players[0]->GetComponent<engine::Rigidbody>(), nullptr);
    std::vector<GameObject*> opponents = RootsNamed(scene, "Opponent");
    ASSERT_EQ(opponents.size(), 3u);
    for (GameObject* o : opponents)
        EXPECT_NE(o->GetComponent<engine::NavMeshAgent>(), nullptr) << o->Name();
    for (GameObject* c : Characters(scene)) {
        EXPECT_EQ(c->Tag(), "Character") << c->Name();
        EXPECT_EQ(c->Layer(), settings.NameToLayer("Character")) << c->Name();
        EXPECT_NE(c->GetComponent<engine::CapsuleCollider>(), nullptr) << c->Name();
    }

    std::vector<GameObject*> balls = RootsNamed(scene, "Ball");
    ASSERT_EQ(balls.size(), 6u);
    const Court court = CourtOf(scene);
    for (GameObject* ball : balls) {
        EXPECT_EQ(ball->Layer(), settings.NameToLayer("Ball")) << ball->Name();
        EXPECT_NE(ball->GetComponent<engine::SphereCollider>(), nullptr) << ball->Name();
        EXPECT_NE(ball->GetComponent<engine::Rigidbody>(), nullptr) << ball->Name();
        EXPECT_NE(ball->GetComponentInChildren<engine::MeshRenderer>(), nullptr) << ball->Name();
        // A whole unit from the walls, so that no ball starts the match touching one.
        EXPECT_TRUE(court.Contains(ball->GetTransform()->Position(), 1.0f)) << ball->Name();
    }

    for (const char* manager : {"HealthManager", "ScoreManager"}) {
        GameObject* go = Root(scene, manager);
        ASSERT_NE(go, nullptr) << manager;
        auto* canvas = go->GetComponentInChildren<engine::Canvas>();
        ASSERT_NE(canvas, nullptr) << manager;
        EXPECT_EQ(canvas->GetRenderMode(), engine::RenderMode::WorldSpace) << manager;
        EXPECT_NEAR(canvas->GetTransform()->LossyScale().x, 0.01f, 1e-6f) << manager;  // centimetre units
    }
    EXPECT_NE(Root(scene, "GameController"), nullptr);
    EXPECT_NE(engine::Light::Main(), nullptr);
}

TEST(ArenaScene, TheMainCameraFramesTheWholeCourtAndEveryCharacterOnAPortraitPhoneFromHighAbove) {
    test::SceneContext ctx;
    content_test::GameAssets assets;
    engine::Scene scene = content_test::LoadScene(ctx, "Arena");
    engine::Camera* camera = engine::Camera::Main();
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->PixelWidth(), 720);
    EXPECT_EQ(camera->PixelHeight(), 1280);
    const float pitch = camera->GetTransform()->EulerAngles().x;
    // Degrees below the horizon: 90 would look straight down, so this is a steep but still slanted
    // view.
    EXPECT_GE(pitch, 55.0f);
    EXPECT_LE(pitch, 65.0f);

    const Court court = CourtOf(scene);
    EXPECT_GT(court.maxZ - court.minZ, court.maxX - court.minX);  // taller than wide, like the screen
    // Tests the eight corners of a box one unit high over the court. What a camera sees is a
    // convex volume, so when all eight corners are in view, everything between them is too.
    for (float x : {court.minX, court.maxX}) {
        for (float z : {court.minZ, court.maxZ}) {
            for (float y : {0.0f, 1.0f})
                EXPECT_TRUE(Visible(camera, Vector3(x, y, z))) << x << ", " << y << ", " << z;
        }
    }
    for (GameObject* c : Characters(scene)) {
        const Vector3 feet = c->GetTransform()->Position();
        EXPECT_TRUE(court.Contains(feet, 2.0f)) << c->Name();
        // Its heart row and score label, three units up, are on screen too.
        EXPECT_TRUE(Visible(camera, feet + Vector3(0, 3.6f, 0))) << c->Name();
    }
}

TEST(ArenaScene, WallsAreThickAndTallEnoughAndTheBakedNavigationMeshLinksEveryOpponentToEveryBall) {
    test::SceneContext ctx;
    content_test::GameAssets assets;
    engine::Scene scene = content_test::LoadScene(ctx, "Arena");
    std::vector<engine::BoxCollider*> walls = Walls(scene);
    ASSERT_EQ(walls.size(), 8u);  // four walls and the four blocks that close the corners behind them
    for (engine::BoxCollider* wall : walls) {
        const Vector3 size = wall->Bounds().Size();
        // The smaller horizontal side is the thickness, whichever way the wall runs. A ball at 30
        // units a second covers 0.5 units in a frame, so it needs at least two frames to cross a
        // wall this thick.
        EXPECT_GE(std::min(size.x, size.z), 1.0f) << wall->GetGameObject()->Name();
        EXPECT_GE(size.y, 2.5f) << wall->GetGameObject()->Name();  // a ball at hand height never clears it
        auto* marker = wall->GetGameObject()->GetComponentInParent<engine::NavigationStatic>();
        ASSERT_NE(marker, nullptr);
        EXPECT_FALSE(marker->walkable);
    }

    ASSERT_TRUE(engine::NavMesh::HasMesh());
    const Court court = CourtOf(scene);
    engine::NavMeshHit hit;
    // The last argument is how far from the point the mesh may be found. The sample in the wall
    // starts 0.5 beyond the face and reaches 0.3, so it stops 0.2 short of the court; finding mesh
    // there would mean that the bake ran into the wall.
    EXPECT_TRUE(engine::NavMesh::SamplePosition(Vector3(0, 0, 0), hit, 0.5f));
    EXPECT_TRUE(engine::NavMesh::SamplePosition(Vector3(court.maxX - 0.7f, 0, 0), hit, 0.5f));   // near a wall
    EXPECT_FALSE(engine::NavMesh::SamplePosition(Vector3(court.maxX + 0.5f, 0, 0), hit, 0.3f));  // in it

    const Vector3 player = RootsNamed(scene, "Player")[0]->GetTransform()->Position();
    for (GameObject* opponent : RootsNamed(scene, "Opponent")) {
        const Vector3 from = opponent->GetTransform()->Position();
        // Each opponent must reach the player as well as the balls: with three opponents and six
        // balls that makes 3 x 7 = 21 paths.
        std::vector<Vector3> targets = {player};
        for (GameObject* ball : RootsNamed(scene, "Ball"))
            targets.push_back(ball->GetTransform()->Position());
        for (const Vector3& to : targets) {
            engine::NavMeshPath path;
            ASSERT_TRUE(engine::NavMesh::CalculatePath(from, to, path)) << opponent->Name();
            EXPECT_EQ(path.status, engine::NavMeshPathStatus::PathComplete) << opponent->Name();
            // The target takes the height of the path's last corner, so only the horizontal gap
            // counts. A ball's centre lies above the floor and would otherwise add its height to
            // the distance.
            EXPECT_LT(Vector3::Distance(path.corners.back(), Vector3(to.x, path.corners.back().y, to.z)), 0.3f);
        }
    }
}

// Leaves one ball on the court, at hand height, with every character and the other balls switched off.
static GameObject* LoneBall(engine::Scene scene) {
    // With the characters off, nobody can catch, pick up or deflect the ball during a flight.
    for (GameObject* c : Characters(scene))
        c->SetActive(false);
    std::vector<GameObject*> balls = RootsNamed(scene, "Ball");
    for (std::size_t i = 1; i < balls.size(); ++i)
        balls[i]->SetActive(false);
    balls[0]->GetTransform()->SetPosition(Vector3(0, 1.2f, -2));
    return balls[0];
}

// The arena scene loaded with one ball left on its court (see LoneBall).
struct LoneBallArena {
    // Members are initialised in the order they are declared, and each later step leans on an
    // earlier one: the scene is loaded into ctx, the court is measured in the scene, and the ball
    // is picked from it. Keep this order.
    test::SceneContext ctx;
    content_test::GameAssets assets;
    engine::Scene scene = content_test::LoadScene(ctx, "Arena");
    Court court = CourtOf(scene);
    GameObject* ball = LoneBall(scene);
};

TEST(ArenaScene, ABallKnockedSteeplyUpwardsStaysInsideUnderTheCeiling) {
    // Balls glancing off the top of a capsule leave upwards at full speed; the walls reach the ceiling, so the
    // ball comes back down inside whatever way it goes.
    const Vector3 directions[] = {Vector3(1, 1.5f, 0.3f), Vector3(-0.2f, 3, -1), Vector3(0.1f, 1, 1)};
    for (const Vector3& dir : directions) {
        SCOPED_TRACE(dir.y);
        // A fresh arena for each direction, so that no speed or ball state carries over from the
        // previous throw.
        LoneBallArena arena;
        arena.ball->GetComponent<BallController>()->Throw(dir.Normalized());
        float highest = 0.0f;
        for (int frame = 0; frame < 60 * 20; ++frame) {
            arena.ctx.Step(1);
            const Vector3 p = arena.ball->GetTransform()->Position();
            // An assertion, so that the first bad frame ends the test instead of repeating the
            // failure for the rest of the 1200 frames.
            ASSERT_TRUE(arena.court.Contains(p)) << "left the court at frame " << frame << ": " << p.x << ", " << p.z;
            ASSERT_GT(p.y, 0.0f) << "fell through the floor at frame " << frame;
            highest = std::max(highest, p.y);
        }
        // Shows that the throw really tested the space above the visible walls; a ball that stayed
        // low would pass the checks in the loop without proving anything about it.
        EXPECT_GT(highest, 4.0f) << "never rose above the walls' visible height";
    }
}

TEST(ArenaScene, ABallThrownAtThirtyUnitsASecondBouncesOffTheWallsWithoutLosingSpeedAndStaysInForAMinute) {
    const Vector3 directions[] = {Vector3(1, 0, 0.37f), Vector3(0.2f, 0, -1), Vector3(-1, 0, -1), Vector3(0.05f, 0, 1)};
    for (const Vector3& dir : directions) {
        SCOPED_TRACE(dir.x);
        // Alone on the court, so that every change of speed is the ball's own or a wall's.
        LoneBallArena arena;
        test::SceneContext& ctx = arena.ctx;
        const Court& court = arena.court;
        GameObject* ball = arena.ball;
        auto* body = ball->GetComponent<engine::Rigidbody>();
        auto* flight = ball->GetComponent<BallController>();
        ASSERT_NE(flight, nullptr);
        flight->Throw(dir.Normalized());

        int wallBounces = 0;
        // Seeded with the expected throwing speed, so the first frame is already held to the limit
        // below: more than 30 x 0.97 = 29.1.
        float previousSpeed = 30.0f;
        // Not normalised, which does no harm because only the signs of its components are used.
        Vector3 previousVelocity = dir;
        for (int frame = 0; frame < 60 * 60; ++frame) {
            ctx.Step(1);
            const Vector3 p = ball->GetTransform()->Position();
            ASSERT_TRUE(court.Contains(p)) << "left the court at frame " << frame << ": " << p.x << ", " << p.z;
            ASSERT_GT(p.y, 0.0f) << "fell through the floor at frame " << frame;
            const Vector3 v = body->Velocity();
            const float speed = v.Magnitude();
            // The limit is per frame, so gradual slowing passes, while a bounce that took a tenth
            // of the speed (30 to 27) would fail. Under 5 units a second it no longer applies, and
            // the ball may come to rest.
            if (previousSpeed > 5.0f) {
                ASSERT_GT(speed, previousSpeed * 0.97f) << "lost speed at frame " << frame;
            }
            // A negative product means that the component changed sign, as from 12 to -12. A hit
            // in a corner that reverses both in one frame counts as one bounce.
            if (v.x * previousVelocity.x < 0 || v.z * previousVelocity.z < 0)
                ++wallBounces;
            previousSpeed = speed;
            previousVelocity = v;
            if (frame == 2) {
                EXPECT_NEAR(speed, 30.0f, 1.5f);
            }
            if (frame == 60) {
                EXPECT_EQ(flight->State(), BallState::Fly) << "slowed down before it could cross the court";
            }
            if (frame == 600) {
                EXPECT_NE(flight->State(), BallState::Fly) << "still too fast to pick up after ten seconds";
            }
        }
        // Guards against a pass by a ball that hardly met a wall.
        EXPECT_GE(wallBounces, 6);
    }
}

TEST(ArenaScene, AThrownBallThatMeetsNothingButWallsIsDangerousForAboutThreeSecondsAndComesToRestWithinHalfAMinute) {
    // The ball's own slow-down (a thousandth of its speed per step) alone would keep a missed throw above the
    // flight speed for eight seconds and rolling for a minute: the ball prefab's drag brings it to rest.
    LoneBallArena arena;
    auto* body = arena.ball->GetComponent<engine::Rigidbody>();
    auto* flight = arena.ball->GetComponent<BallController>();
    flight->Throw(Vector3(1, 0, 0.37f).Normalized());
    int flyingFrames = 0;
    // Declared outside the loop because the last check reads it.
    int frame = 0;
    // Runs until the ball has both left the flying state and slowed to 1 unit a second, or until
    // 1800 frames are used up. If the throw never took hold, the loop would end at once with no
    // flying frames, and the lower bound below would fail.
    for (; frame < 60 * 30 && (flight->State() == BallState::Fly || body->Velocity().Magnitude() > 1.0f); ++frame) {
        arena.ctx.Step(1);
        flyingFrames += flight->State() == BallState::Fly ? 1 : 0;
    }
    // Between 120 and 240 frames, that is two to four seconds around the intended three.
    EXPECT_GT(flyingFrames, 60 * 2);
    EXPECT_LT(flyingFrames, 60 * 4);
    // The count reaches 1800 only when the loop used its full half minute, so a smaller one means
    // that the ball came to rest in time.
    EXPECT_LT(frame, 60 * 30) << "still rolling at " << body->Velocity().Magnitude() << " after half a minute";
}
