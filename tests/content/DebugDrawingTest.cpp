/*
 * Captures one frame of the debug view in a loaded level and counts its lines. Colour tells the
 * kinds of drawing apart, and length or distance from an opponent narrows them down, so the
 * expected numbers follow from what the level contains.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/DebugDrawCapture.h"
#include "engine/render/DebugView.h"
#include "game/match/Enemy.h"
#include "tests/content/ContentTestSupport.h"

using engine::Color;
using engine::DebugDrawCapture;

namespace {

// A negative length accepts lines of any length; otherwise the length must match to within 0.01.
int CountColoured(const DebugDrawCapture& capture, const Color& color, float length = -1) {
    int n = 0;
    for (const DebugDrawCapture::Line& line : capture.Lines()) {
        if (line.color.Equals(color) && (length < 0 || std::fabs((line.to - line.from).Magnitude() - length) < 0.01f))
            ++n;
    }
    return n;
}

}  // namespace

TEST(LevelDebugDrawing, TheDebugViewShowsSearchRadiiSpawnPointsObstacleCentresAndBallTrails) {
    test::SceneContext ctx;
    content_test::GameAssets assets;
    engine::Scene scene = content_test::LoadScene(ctx, "Level2");
    // Switched on before the five frames run, because the trails need positions from several
    // frames: five positions make four segments per ball, 24 for six balls. It is switched off
    // right after the capture, as the setting is global.
    engine::DebugView::SetEnabled(true);
    ctx.Step(5);
    DebugDrawCapture capture;
    capture.Frame();
    engine::DebugView::SetEnabled(false);

    EXPECT_EQ(CountColoured(capture, Color(1, 0.2f, 0.85f, 1), 1000), 3 + 6) << "spawns: three characters, six balls";
    EXPECT_EQ(CountColoured(capture, Color(1, 0, 0, 1), 2000), 4) << "centres of the four pillars";
    EXPECT_EQ(CountColoured(capture, Color(0.25f, 0.55f, 1, 1)), 6 * 4) << "five frames of trail for each ball";
    int onSpheres = 0;
    for (engine::GameObject* opponent : content_test::RootsNamed(scene, "Opponent")) {
        const auto* enemy = opponent->GetComponent<Enemy>();
        ASSERT_NE(enemy, nullptr);
        const engine::Vector3 at = opponent->GetTransform()->Position();
        for (const DebugDrawCapture::Line& line : capture.Lines()) {
            // A segment belongs to the sphere if it starts one search radius away from the
            // opponent.
            if (line.color.Equals(Color(1, 0.55f, 0.15f, 1)) &&
                std::fabs((line.from - at).Magnitude() - enemy->SearchRadius()) < 1e-3f)
                ++onSpheres;
        }
    }
    EXPECT_EQ(onSpheres, 2 * 96) << "a wire sphere of its search radius around each of the two opponents";
}
