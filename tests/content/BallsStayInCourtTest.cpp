#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/ProjectSettings.h"
#include "engine/scene/Transform.h"
#include "game/match/BallController.h"
#include "game/match/BallThrower.h"
#include "game/match/Enemy.h"
#include "game/match/LostBallReturn.h"
#include "tests/content/ContentTestSupport.h"

using content_test::Root;
using content_test::RootsNamed;
using engine::GameObject;
using engine::Vector3;

namespace {

const char* const kLevels[] = {"Level0", "Level1", "Level2", "Level3", "Level4", "Level5"};

// The court inside the four walls of the "Court" object, measured from their colliders.
struct Court {
    float minX = -1e9f, maxX = 1e9f, minZ = -1e9f, maxZ = 1e9f;
    bool Contains(const Vector3& p) const { return p.x > minX && p.x < maxX && p.z > minZ && p.z < maxZ; }
};

std::vector<engine::BoxCollider*> WallBoxes(engine::Scene scene) {
    std::vector<GameObject*> roots;
    scene.GetRootGameObjects(roots);
    const int wallLayer = engine::ProjectSettings::Current().NameToLayer("Wall");
    std::vector<engine::BoxCollider*> walls;
    for (GameObject* root : roots) {
        std::vector<engine::BoxCollider*> boxes;
        root->GetComponentsInChildren(boxes);
        for (engine::BoxCollider* box : boxes) {
            if (box->GetGameObject()->Layer() == wallLayer && box->Bounds().Min().y < 0.5f)
                walls.push_back(box);
        }
    }
    return walls;
}

Court CourtOf(engine::Scene scene) {
    Court c;
    GameObject* court = Root(scene, "Court");
    if (court == nullptr)
        return c;
    std::vector<engine::BoxCollider*> boxes;
    court->GetComponentsInChildren(boxes);
    for (engine::BoxCollider* wall : boxes) {
        const engine::Bounds b = wall->Bounds();
        if (b.Min().y > 0.5f)
            continue;  // the ceiling
        const Vector3 centre = b.Center();
        if (std::fabs(centre.x) > std::fabs(centre.z))
            (centre.x > 0 ? c.maxX : c.minX) = centre.x > 0 ? std::min(c.maxX, b.Min().x) : std::max(c.minX, b.Max().x);
        else if (std::fabs(centre.z) > 0.0f)
            (centre.z > 0 ? c.maxZ : c.minZ) = centre.z > 0 ? std::min(c.maxZ, b.Min().z) : std::max(c.minZ, b.Max().z);
    }
    return c;
}

// True when `p` lies inside one of the wall boxes (the court's walls or an obstacle).
bool InsideAWall(const std::vector<engine::BoxCollider*>& walls, const Vector3& p) {
    for (engine::BoxCollider* wall : walls) {
        const Vector3 local = wall->GetTransform()->InverseTransformPoint(p) - wall->center;
        const Vector3 half = wall->size * 0.5f;
        if (std::fabs(local.x) < half.x && std::fabs(local.y) < half.y && std::fabs(local.z) < half.z)
            return true;
    }
    return false;
}

// Where the thrower stands and which way it faces: against the wall on side (sx, sz) (one of them 0), `along`
// units from the court's middle along that wall, turned `angle` degrees from facing straight into the wall.
struct Placement {
    int sx, sz;
    float along;
    float angle;
};

}  // namespace

TEST(BallsStayInCourt, ABallThrownFromAgainstAWallOrIntoACornerOfEveryLevelNeverLeavesTheCourt) {
    std::vector<Placement> placements;
    for (int side = 0; side < 4; ++side) {
        const int sx = side == 0 ? 1 : side == 1 ? -1 : 0;
        const int sz = side == 2 ? 1 : side == 3 ? -1 : 0;
        // In the corner at either end, a little way from it and in the middle of the wall.
        for (float along : {-1.0f, -0.9f, 0.0f, 0.9f, 1.0f}) {
            for (float angle : {-75.0f, -40.0f, 0.0f, 40.0f, 75.0f})
                placements.push_back(Placement{sx, sz, along, angle});
        }
    }
    for (const char* level : kLevels) {
        SCOPED_TRACE(level);
        test::SceneContext ctx;
        content_test::GameAssets assets;
        engine::Scene scene = content_test::LoadScene(ctx, level);
        const Court court = CourtOf(scene);
        ASSERT_LT(court.maxX, 1e8f);
        ASSERT_LT(court.maxZ, 1e8f);
        const std::vector<engine::BoxCollider*> walls = WallBoxes(scene);
        // One opponent throws, its decisions switched off; everyone else is out of the way.
        std::vector<GameObject*> opponents = RootsNamed(scene, "Opponent");
        ASSERT_FALSE(opponents.empty());
        GameObject* thrower = opponents[0];
        for (GameObject* other : opponents) {
            other->GetComponent<Enemy>()->SetEnabled(false);
            if (other != thrower)
                other->SetActive(false);
        }
        Root(scene, "Player")->SetActive(false);
        std::vector<GameObject*> balls = RootsNamed(scene, "Ball");
        ASSERT_FALSE(balls.empty());
        for (std::size_t i = 1; i < balls.size(); ++i)
            balls[i]->SetActive(false);
        auto* hands = thrower->GetComponent<BallThrower>();
        auto* ball = balls[0]->GetComponent<BallController>();
        ctx.Step(40);  // nobody picks a ball up in the first half second of a level

        const float radius = 0.41f;  // the capsule just clear of the wall
        for (const Placement& p : placements) {
            // The inward normal of the wall, and the spot along it.
            const Vector3 out(static_cast<float>(p.sx), 0, static_cast<float>(p.sz));
            const float halfX = (court.maxX - court.minX) * 0.5f - radius;
            const float halfZ = (court.maxZ - court.minZ) * 0.5f - radius;
            Vector3 spot =
                p.sx != 0 ? Vector3(p.sx * halfX, 0, p.along * halfZ) : Vector3(p.along * halfX, 0, p.sz * halfZ);
            spot = spot + Vector3((court.maxX + court.minX) * 0.5f, 0, (court.maxZ + court.minZ) * 0.5f);
            if (InsideAWall(walls, spot + Vector3(0, 0.9f, 0)))
                continue;
            const std::string what = std::string("standing at ") + std::to_string(spot.x) + ", " +
                                     std::to_string(spot.z) + " turned " + std::to_string(p.angle) + " from the wall";
            SCOPED_TRACE(what);
            thrower->GetTransform()->SetPosition(spot);
            thrower->GetTransform()->SetRotation(engine::Quaternion::LookRotation(out) *
                                                 engine::Quaternion::Euler(0, p.angle, 0));
            // The ball is handed over at the thrower's feet (unless it came back into the hands by itself).
            if (!hands->HaveBall()) {
                ball->GetComponent<engine::Rigidbody>()->SetVelocity(Vector3::Zero());
                ball->GetTransform()->SetPosition(spot + thrower->GetTransform()->Forward() * -0.5f +
                                                  Vector3(0, 0.25f, 0));
            }
            for (int frame = 0; frame < 60 && !hands->HaveBall(); ++frame)
                ctx.Step(1);
            ASSERT_TRUE(hands->HaveBall());
            ctx.Step(2);
            hands->ThrowBall();
            for (int frame = 0; frame < 120 && ball->State() != BallState::Fly; ++frame)
                ctx.Step(1);
            ASSERT_EQ(ball->State(), BallState::Fly);
            for (int frame = 0; frame < 100; ++frame) {
                ctx.Step(1);
                const Vector3 at = ball->GetTransform()->Position();
                if (ball->State() == BallState::InHand)
                    break;  // caught again by the thrower: its own hands hold it
                if (!court.Contains(at) || InsideAWall(walls, at) || at.y < 0.0f) {
                    ADD_FAILURE() << "frame " << frame << " after the throw the ball is at " << at.x << ", " << at.y
                                  << ", " << at.z;
                    break;
                }
            }
            ctx.Step(30);  // past the half second in which nobody may pick it up again
        }
    }
}

TEST(BallsStayInCourt, TheWallsOfEveryLevelCloseTheCourtAllRoundAndTheLostBallCourtIsTheRoomInside) {
    for (const char* level : kLevels) {
        SCOPED_TRACE(level);
        test::SceneContext ctx;
        content_test::GameAssets assets;
        engine::Scene scene = content_test::LoadScene(ctx, level);
        const Court court = CourtOf(scene);
        GameObject* courtObject = Root(scene, "Court");
        ASSERT_NE(courtObject, nullptr);
        std::vector<engine::BoxCollider*> boxes;
        courtObject->GetComponentsInChildren(boxes);
        engine::Bounds outer(Vector3::Zero(), Vector3::Zero());
        for (engine::BoxCollider* box : boxes)
            outer.Encapsulate(box->Bounds());
        // Every spot between the court and the walls' outer faces, at the height of a hand, is inside a wall:
        // a ball pushed out of a wall anywhere meets the next one, at the corners too.
        const std::vector<engine::BoxCollider*> walls = WallBoxes(scene);
        int open = 0;
        for (float x = outer.Min().x + 0.05f; x < outer.Max().x; x += 0.25f) {
            for (float z = outer.Min().z + 0.05f; z < outer.Max().z; z += 0.25f) {
                const Vector3 p(x, 1.2f, z);
                if (!court.Contains(p) && !InsideAWall(walls, p) && open++ < 3)
                    ADD_FAILURE() << "no wall at " << x << ", " << z;
            }
        }
        EXPECT_EQ(open, 0);
        auto* keeper = courtObject->GetComponent<LostBallReturn>();
        ASSERT_NE(keeper, nullptr);
        const engine::Bounds kept = keeper->Court();
        EXPECT_NEAR(kept.Min().x, court.minX, 1e-3f);
        EXPECT_NEAR(kept.Max().x, court.maxX, 1e-3f);
        EXPECT_NEAR(kept.Min().z, court.minZ, 1e-3f);
        EXPECT_NEAR(kept.Max().z, court.maxZ, 1e-3f);
        EXPECT_NEAR(kept.Min().y, 0.0f, 1e-3f) << "on the floor";
    }
}
