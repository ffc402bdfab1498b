/*
 * Checks what the debug drawing components emit, by attaching one to an object, switching the
 * debug view, capturing a frame and comparing the recorded lines and solids with expected counts,
 * places and colours. The debug view is global state, so each drawing test sets it through a
 * scoped guard that turns it off at the end. The trail's limit on stored points is tested on its
 * data alone, without drawing. The last test covers a different kind of helper, which removes a
 * log viewer together with its own object when the scene starts.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/DebugDrawCapture.h"
#include "engine/render/DebugView.h"
#include "engine/scene/Objects.h"
#include "game/kit/debug/KelBoxColliderBoundsCenterGizmos.h"
#include "game/kit/debug/KelLastPositionsLineGizmosDrawer.h"
#include "game/kit/debug/KelLineDrawerOnPositionsGizmos.h"
#include "game/kit/debug/KelLogViewerInvoker.h"
#include "game/kit/debug/KelSphereGizmosDrawer.h"
#include "tests/kit/KitTestSupport.h"
#include "tests/support/SceneContext.h"

using engine::DebugDrawCapture;
using engine::Vector3;

namespace {

/// Shows or hides the debug view for one test.
struct ScopedDebugView {
    explicit ScopedDebugView(bool on) { engine::DebugView::SetEnabled(on); }
    // Leaves the view off whatever it was before, also when a failed ASSERT returns early, so
    // these guards must not be nested.
    ~ScopedDebugView() { engine::DebugView::SetEnabled(false); }
};

// Point i is (i, 0.5, -i), so a point's x tells its index and a check can see which points were
// kept or joined. Zero or a negative n gives an empty list.
std::vector<Vector3> Points(int n) {
    std::vector<Vector3> points;
    for (int i = 0; i < n; ++i)
        points.emplace_back(static_cast<float>(i), 0.5f, static_cast<float>(-i));
    return points;
}

}  // namespace

TEST(DebugDrawers, DrawOnlyInTheDebugViewOnceEachAndWhatTheirDataAsksFor) {
    using Setup = std::function<KelGizmosDrawerBase*(engine::GameObject*)>;
    const Setup lastPositions = [](engine::GameObject* go) {
        auto* d = go->AddComponent<KelLastPositionsLineGizmosDrawer>();
        d->SetLastPositions(Points(5));
        return d;
    };
    // A row passes when the captured frame holds exactly these numbers of lines and solids. Both
    // are zero when the view or the drawer is off, or when the data gives nothing to draw.
    struct Case {
        const char* what;
        bool view, draw, whenSelected;
        Setup setup;
        std::size_t lines, solids;
    };
    const Case cases[] = {
        {"view off", false, true, true, lastPositions, 0, 0},
        {"drawing off", true, false, true, lastPositions, 0, 0},
        {"drawing off, always", true, false, false, lastPositions, 0, 0},
        {"five points: four lines", true, true, true, lastPositions, 4, 0},
        {"drawn always: still once a frame", true, true, false, lastPositions, 4, 0},
        {"one point: nothing", true, true, true,
         [](engine::GameObject* go) {
             auto* d = go->AddComponent<KelLastPositionsLineGizmosDrawer>();
             d->SetLastPositions(Points(1));
             return d;
         },
         0, 0},
        {"two points: one line", true, true, true,
         [](engine::GameObject* go) {
             auto* d = go->AddComponent<KelLastPositionsLineGizmosDrawer>();
             d->SetLastPositions(Points(2));
             return d;
         },
         1, 0},
        {"three spawn positions", true, true, true,
         [](engine::GameObject* go) {
             // Unlike the trail, which joins neighbours and gives n - 1 lines, this drawer makes
             // one line for each position, so three positions give three lines.
             auto* d = go->AddComponent<KelLineDrawerOnPositionsGizmos>();
             d->SetPositions(Points(3));
             return d;
         },
         3, 0},
        {"no positions", true, true, true,
         [](engine::GameObject* go) { return go->AddComponent<KelLineDrawerOnPositionsGizmos>(); }, 0, 0},
        {"sphere of radius 0", true, true, true,
         [](engine::GameObject* go) { return go->AddComponent<KelSphereGizmosDrawer>(); }, 0, 0},
        {"negative radius", true, true, true,
         [](engine::GameObject* go) {
             auto* d = go->AddComponent<KelSphereGizmosDrawer>();
             // A negative radius must behave like 0 and draw nothing, not a mirrored sphere.
             d->SetRadius(-1);
             return d;
         },
         0, 0},
        {"wire sphere: three circles", true, true, true,
         [](engine::GameObject* go) {
             auto* d = go->AddComponent<KelSphereGizmosDrawer>();
             // The expected 96 lines over three circles come to 32 segments for each circle.
             d->SetRadius(2);
             return d;
         },
         96, 0},
        {"solid sphere", true, true, true,
         [](engine::GameObject* go) {
             auto* d = go->AddComponent<KelSphereGizmosDrawer>();
             d->SetRadius(2);
             // Without the wireframe the sphere moves from one list to the other: one solid and no
             // lines.
             d->SetIsWireframe(false);
             return d;
         },
         0, 1},
        {"box drawer without a collider", true, true, true,
         [](engine::GameObject* go) { return go->AddComponent<KelBoxColliderBoundsCenterGizmos>(); }, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::SceneContext ctx;
        ScopedDebugView view(c.view);
        KelGizmosDrawerBase* drawer = c.setup(ctx.Make("Drawer"));
        drawer->SetIsDrawGizmos(c.draw);
        // Whichever way this flag is set, the trail of five points must give 4 lines. A drawer
        // that answered both the selected and the unconditional draw would give 8.
        drawer->SetIsDrawGizmosWhenSelected(c.whenSelected);
        ctx.Step(1);
        DebugDrawCapture capture;
        // Only what this one call records is counted, which is how a shape drawn twice in a frame
        // would show up.
        capture.Frame();
        EXPECT_EQ(capture.Lines().size(), c.lines);
        EXPECT_EQ(capture.Solids().size(), c.solids);
    }
}

TEST(DebugDrawers, ShapesSitWhereTheirDataSaysInTheirColour) {
    test::SceneContext ctx;
    ScopedDebugView view(true);
    // One capture serves all three shapes. The count falls from 2 to 1 between the first two
    // frames, so a frame must not carry over lines from the one before.
    DebugDrawCapture capture;

    // A trail: point to point, in order.
    auto* trail = ctx.Make("Trail")->AddComponent<KelLastPositionsLineGizmosDrawer>();
    trail->SetLastPositions(Points(3));
    capture.Frame();
    // The size check is an ASSERT because the lines below index into the list.
    ASSERT_EQ(capture.Lines().size(), 2u);
    EXPECT_TRUE(capture.Lines()[1].from.Equals(Vector3(1, 0.5f, -1)));
    EXPECT_TRUE(capture.Lines()[1].to.Equals(Vector3(2, 0.5f, -2)));
    EXPECT_TRUE(capture.Lines()[0].color.Equals(engine::Color(0, 0, 1, 1)));
    // Each shape's object is destroyed before the next frame, or its lines would be counted with
    // those of the next shape.
    engine::DestroyImmediate(trail->GetGameObject());

    // Spawn marks: straight up 1000 units from each position.
    auto* marks = ctx.Make("Marks")->AddComponent<KelLineDrawerOnPositionsGizmos>();
    marks->SetPositions({Vector3(3, 0, 4)});
    capture.Frame();
    ASSERT_EQ(capture.Lines().size(), 1u);
    EXPECT_TRUE(capture.Lines()[0].from.Equals(Vector3(3, 0, 4)));
    EXPECT_TRUE(capture.Lines()[0].to.Equals(Vector3(3, 1000, 4)));
    engine::DestroyImmediate(marks->GetGameObject());

    // A sphere follows its object; a centre set by hand lasts only until the draw.
    engine::GameObject* ball = ctx.Make("Sphere");
    ball->GetTransform()->SetPosition(Vector3(1, 2, 3));
    auto* sphere = ball->AddComponent<KelSphereGizmosDrawer>();
    sphere->SetRadius(1.5f);
    // This centre is far from the ball on purpose: if the draw used it, the distances below would
    // be nowhere near 1.5.
    sphere->SetCenter(Vector3(-9, -9, -9));
    capture.Frame();
    ASSERT_FALSE(capture.Lines().empty());
    for (const DebugDrawCapture::Line& line : capture.Lines())
        EXPECT_NEAR((line.from - Vector3(1, 2, 3)).Magnitude(), 1.5f, 1e-4f);
    EXPECT_TRUE(sphere->Center().Equals(Vector3(1, 2, 3)));
    EXPECT_TRUE(capture.Lines()[0].color.Equals(engine::Color(0, 1, 0, 1)));
}

TEST(DebugDrawers, TheBoxMarkFollowsTheCollidersOwnTransformNotTheDrawers) {
    test::SceneContext ctx;
    ScopedDebugView view(true);
    engine::GameObject* block = ctx.Make("Block");
    block->GetTransform()->SetPosition(Vector3(4, 0, -2));
    block->GetTransform()->SetRotation(engine::Quaternion::Euler(0, 90, 0));
    auto* box = block->AddComponent<engine::BoxCollider>();
    // The centre is given in the block's local space, so the block's position and rotation both
    // have to be applied to find the mark.
    box->center = Vector3(1, 1.5f, 0);
    engine::GameObject* elsewhere = ctx.Make("Markers");
    elsewhere->GetTransform()->SetPosition(Vector3(-7, 3, 9));
    auto* drawer = elsewhere->AddComponent<KelBoxColliderBoundsCenterGizmos>();
    // The collider is on another object than the drawer, so it has to be assigned through the
    // field; the ASSERT also stops the test if the field name no longer matches.
    ASSERT_TRUE(kit_test::SetReference(*drawer, "boxCollider", box));
    ctx.Step(1);
    DebugDrawCapture capture;
    capture.Frame();
    ASSERT_EQ(capture.Lines().size(), 1u);
    // Turned a quarter about y, the local centre (1, 1.5, 0) lies at (0, 1.5, -1) from the block.
    const Vector3 centre(4, 1.5f, -3);
    EXPECT_NEAR(capture.Lines()[0].from.x, centre.x, 1e-4f);
    EXPECT_NEAR(capture.Lines()[0].from.z, centre.z, 1e-4f);
    // The mark is a vertical line through the centre, here from y = -998.5 to y = 1001.5. The
    // tolerance is wider than for x and z because neighbouring floats near 1000 are already about
    // 6e-5 apart.
    EXPECT_NEAR(capture.Lines()[0].from.y, centre.y - 1000, 1e-2f);
    EXPECT_NEAR(capture.Lines()[0].to.y, centre.y + 1000, 1e-2f);
    EXPECT_TRUE(capture.Lines()[0].color.Equals(engine::Color(1, 0, 0, 1)));
}

TEST(DebugDrawers, ATrailKeepsItsNewestPointsUpToItsCap) {
    // The number kept is the requested keep held between 1 and kMaxPositions, or the number added
    // if that is smaller.
    struct Case {
        const char* what;
        int added;
        std::size_t keep;
        std::size_t kept;
    };
    const Case cases[] = {
        {"under the cap", 10, KelLastPositionsLineGizmosDrawer::kMaxPositions, 10},
        {"fed for 20 s at 60 frames a second", 1200, KelLastPositionsLineGizmosDrawer::kMaxPositions, 256},
        {"a shorter trail", 200, 90, 90},
        {"a keep past the cap is the cap", 400, 1000, 256},
        {"a keep of 0 keeps one", 5, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::SceneContext ctx;
        auto* trail = ctx.Make("Trail")->AddComponent<KelLastPositionsLineGizmosDrawer>();
        // Each x is the index of the point, so the ends of the trail show what was dropped: after
        // 1200 points with 256 kept, the back is 1199 and the front is 1200 - 256 = 944.
        for (int i = 0; i < c.added; ++i)
            trail->AddPosition(Vector3(static_cast<float>(i), 0, 0), c.keep);
        ASSERT_EQ(trail->LastPositions().size(), c.kept);
        EXPECT_FLOAT_EQ(trail->LastPositions().back().x, static_cast<float>(c.added - 1));
        EXPECT_FLOAT_EQ(trail->LastPositions().front().x, static_cast<float>(c.added) - static_cast<float>(c.kept));
    }
    test::SceneContext ctx;
    auto* trail = ctx.Make("Trail")->AddComponent<KelLastPositionsLineGizmosDrawer>();
    // Setting a whole list obeys the same cap as adding points one by one: of 300 points the
    // oldest 44 are dropped, so the first one left has x = 44.
    trail->SetLastPositions(Points(300));
    ASSERT_EQ(trail->LastPositions().size(), 256u);
    EXPECT_FLOAT_EQ(trail->LastPositions().front().x, 44.0f);
}

TEST(LogViewerInvoker, RemovesTheViewerAndItsOwnObjectOrWithoutAViewerOnlyItself) {
    struct Case {
        const char* what;
        bool onCreation, onStart, viewerSet;
        bool viewerGone, ownObjectGone;
    };
    const Case cases[] = {
        {"defaults: at start", false, true, true, true, true},
        {"on creation", true, false, true, true, true},
        {"both", true, true, true, true, true},
        {"neither", false, false, true, false, false},
        {"no viewer: only the invoker goes", false, true, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::SceneContext ctx;
        engine::LogCapture log;
        engine::GameObject* viewer = ctx.Make("LogViewer");
        engine::GameObject* own = ctx.Make("Tools");
        // The object stays inactive until the fields are set, so that the invoker's creation and
        // start steps run with this row's values.
        own->SetActive(false);
        // A second component on the same object tells the two outcomes apart: it goes when the
        // whole object is removed and stays when only the invoker is.
        auto* neighbour = own->AddComponent<KelSphereGizmosDrawer>();
        auto* invoker = own->AddComponent<KelLogViewerInvoker>();
        ASSERT_TRUE(kit_test::SetField(*invoker, "invokeOnCreation", c.onCreation));
        ASSERT_TRUE(kit_test::SetField(*invoker, "invokeOnStart", c.onStart));
        if (c.viewerSet)
            ASSERT_TRUE(kit_test::SetReference(*invoker, "logViewer", viewer));
        // The raw pointers may dangle after the step, so survival is read through Refs, which test
        // false once their target is destroyed. They are taken while all the targets still exist.
        engine::Ref<engine::GameObject> viewerRef(viewer);
        engine::Ref<engine::GameObject> ownRef(own);
        engine::Ref<KelSphereGizmosDrawer> neighbourRef(neighbour);
        engine::Ref<KelLogViewerInvoker> invokerRef(invoker);
        own->SetActive(true);
        ctx.Step(1);
        EXPECT_EQ(!viewerRef, c.viewerGone);
        EXPECT_EQ(!ownRef, c.ownObjectGone);
        EXPECT_EQ(!neighbourRef, c.ownObjectGone);
        // The invoker disappears in two ways: along with its object, or alone when there is no
        // viewer to remove.
        EXPECT_EQ(!invokerRef, c.ownObjectGone || !c.viewerSet);
        EXPECT_EQ(log.Contains(engine::LogLevel::Warning, "'Tools' has no log viewer"), !c.viewerSet);
    }
}
