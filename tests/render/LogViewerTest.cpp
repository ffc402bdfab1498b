/*
 * Checks which part of the log history the viewer shows and how paging moves it. Warn fills the
 * shared history, Keys feeds scripted input, and stepping a frame lets the viewer react to both.
 * The position is counted in entries back from the newest, so it has to grow when entries arrive
 * while the view is scrolled back. The history and the debug view switch are static, so the cases
 * that change them reset them.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/core/LogHistory.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/render/DebugView.h"
#include "engine/render/LogViewer.h"
#include "engine/scene/SceneManager.h"
#include "tests/support/SceneContext.h"

using engine::LogHistory;

namespace {

// Numbers the messages from 0 in each call, so an entry can be recognised by its text.
void Warn(int n) {
    for (int i = 0; i < n; ++i)
        engine::Log::Warning("warning " + std::to_string(i));
}

// Makes the script the input source for as long as this object lives. The destructor body runs
// before the member is destroyed, so the static input is not left with a dangling pointer.
struct Keys {
    Keys() { engine::Input::SetSource(&script); }
    ~Keys() { engine::Input::SetSource(nullptr); }
    engine::ScriptedInputSource script;
};

}  // namespace

TEST(LogViewer, ShowsTheNewestEntriesAndScrollsBackWithinTheHistory) {
    struct Case {
        const char* what;
        int entries;
        int scroll;
        int back, first, count;
    };
    // `back` is the scroll limited to 0 up to entries - 8, and `first` is entries - count - back:
    // 20 entries scrolled by 5 give 20 - 8 - 5 = 7. In the last row the history has kept only 64
    // of the 90 entries, so the limit is 56.
    const Case cases[] = {
        {"empty", 0, 0, 0, 0, 0},
        {"fewer than a screen", 3, 0, 0, 0, 3},
        {"fewer than a screen cannot scroll", 3, 5, 0, 0, 3},
        {"the newest eight", 20, 0, 0, 12, 8},
        {"back by five", 20, 5, 5, 7, 8},
        {"back to the oldest at most", 20, 100, 12, 0, 8},
        {"forward past the newest stops there", 20, -4, 0, 12, 8},
        {"a full history", 90, 100, 56, 0, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::SceneContext ctx;
        engine::LogCapture quiet;
        LogHistory::Clear();
        Warn(c.entries);
        auto* viewer = ctx.Make("LogViewer")->AddComponent<engine::LogViewer>();
        viewer->ScrollBy(c.scroll);
        // Starting at -1, which no row expects, shows up a result that was not written.
        int first = -1;
        int count = -1;
        viewer->VisibleRange(first, count);
        EXPECT_EQ(viewer->ScrollBack(), c.back);
        EXPECT_EQ(first, c.first);
        EXPECT_EQ(count, c.count);
    }
    LogHistory::Clear();
}

TEST(LogViewer, PageKeysScrollInTheDebugViewAndAScrolledBackViewStaysOnItsEntriesAsNewOnesArrive) {
    test::SceneContext ctx;
    engine::LogCapture quiet;
    Keys keys;
    LogHistory::Clear();
    Warn(30);
    auto* viewer = ctx.Make("LogViewer")->AddComponent<engine::LogViewer>();
    ctx.Step(1);

    keys.script.SetKey(engine::KeyCode::PageUp, true);
    ctx.Step(1);
    keys.script.SetKey(engine::KeyCode::PageUp, false);
    ctx.Step(1);
    EXPECT_EQ(viewer->ScrollBack(), 0) << "the keys do nothing while the debug view is off";

    engine::DebugView::SetEnabled(true);
    keys.script.SetKey(engine::KeyCode::PageUp, true);
    ctx.Step(1);
    // One press moves four entries, half of the eight in view.
    EXPECT_EQ(viewer->ScrollBack(), 4);
    int first = 0;
    int count = 0;
    viewer->VisibleRange(first, count);
    // Copied as text, because the index of an entry says nothing once the history has moved on.
    // Here first is 30 - 8 - 4 = 18.
    const std::string read = LogHistory::At(static_cast<std::size_t>(first)).message;

    Warn(3);
    ctx.Step(1);
    // Three new entries turn 4 into 7, and 33 - 8 - 7 is again 18. PageUp is still held, so this
    // also shows that holding it does not page again.
    EXPECT_EQ(viewer->ScrollBack(), 7);
    viewer->VisibleRange(first, count);
    EXPECT_EQ(LogHistory::At(static_cast<std::size_t>(first)).message, read);

    keys.script.SetKey(engine::KeyCode::PageUp, false);
    // Two separate presses are needed, with a release in between: 7 goes to 3, and the second
    // stops at 0.
    keys.script.SetKey(engine::KeyCode::PageDown, true);
    ctx.Step(1);
    keys.script.SetKey(engine::KeyCode::PageDown, false);
    ctx.Step(1);
    keys.script.SetKey(engine::KeyCode::PageDown, true);
    ctx.Step(1);
    EXPECT_EQ(viewer->ScrollBack(), 0);
    Warn(2);
    ctx.Step(1);
    EXPECT_EQ(viewer->ScrollBack(), 0) << "at the bottom, new entries come into view";
    engine::DebugView::SetEnabled(false);
    LogHistory::Clear();
}

TEST(LogViewer, ARootViewerStaysAcrossSceneLoads) {
    test::SceneContext ctx;
    auto* viewer = ctx.Make("LogViewer")->AddComponent<engine::LogViewer>();
    ctx.Step(1);
    // No scene is loaded here; belonging to the persistent scene is what keeps the viewer alive
    // through a load.
    EXPECT_TRUE(viewer->GetGameObject()->GetScene().IsPersistent());
}
