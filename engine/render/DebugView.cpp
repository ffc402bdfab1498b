/*
 * Keeps the on/off flag and the list of draw callbacks in one function-local static, created on
 * first use. Callbacks run in the order they were added. RunDrawers does not look at the flag, so
 * testing it is up to the caller.
 */
#include "engine/render/DebugView.h"

#include <vector>

namespace engine {
namespace {

struct Drawer {
    int id;
    std::function<void()> draw;
};

struct ViewState {
    bool enabled = false;
    int lastId = 0;
    std::vector<Drawer> drawers;
};

ViewState& State() {
    static ViewState state;
    return state;
}

}  // namespace

bool DebugView::Enabled() {
    return State().enabled;
}

void DebugView::SetEnabled(bool enabled) {
    State().enabled = enabled;
}

void DebugView::Toggle() {
    State().enabled = !State().enabled;
}

int DebugView::AddDrawer(std::function<void()> drawer) {
    // Ids start at 1 and are not handed out again after a removal, so an old id cannot remove a
    // newer drawer.
    const int id = ++State().lastId;
    State().drawers.push_back({id, std::move(drawer)});
    return id;
}

void DebugView::RemoveDrawer(int id) {
    auto& list = State().drawers;
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (it->id == id) {
            list.erase(it);
            return;
        }
    }
}

void DebugView::RunDrawers() {
    // By index: a drawer may add another, which then runs from the next frame on.
    auto& list = State().drawers;
    const std::size_t n = list.size();
    for (std::size_t i = 0; i < n && i < list.size(); ++i) {
        if (list[i].draw)
            list[i].draw();
    }
}

}  // namespace engine
