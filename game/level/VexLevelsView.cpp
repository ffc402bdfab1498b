/*
 * Fills a scrolling list with one entry per level, locks those above the unlocked index and
 * scrolls to that index after a short wait. Entry buttons report their own index through the
 * callback, while the separate open button reports the panel the list is currently on.
 */
#include "game/level/VexLevelsView.h"

#include "engine/core/Log.h"
#include "engine/routine/Wait.h"
#include "engine/scene/GameObject.h"

ENGINE_REGISTER(VexLevelsView, "game.level") {
    Field("levelViewTemplate", &VexLevelsView::levelViewTemplate);
    Field("scrollSnap", &VexLevelsView::scrollSnap);
    Field("btnOpenLevel", &VexLevelsView::btnOpenLevel);
}

namespace {

// How long the list waits before it scrolls to the highest unlocked entry, so the player sees it move there.
constexpr float kScrollDelaySeconds = 0.5f;

}  // namespace

void VexLevelsView::Initialize(int unlockedMaxLevel, int count, std::function<void(int)> onOpenLevel) {
    SetLevelCount(count);
    SetUnlockedMaxLevelIndex(unlockedMaxLevel);
    engine::ScrollSnap* snap = scrollSnap.Get();
    if (engine::Button* open = btnOpenLevel.Get()) {
        // The listener can outlive this call, so it holds a reference to the list and tests it on
        // each click instead of keeping a raw pointer.
        engine::Ref<engine::ScrollSnap> list(snap);
        open->OnClick().Add([list, onOpenLevel] {
            if (onOpenLevel && list)
                onOpenLevel(list->CurrentPanel());
        });
    }
    VexLevelView* entryTemplate = levelViewTemplate.Get();
    // The open button is already connected at this point, so it keeps its listener even when no
    // entries can be built.
    if (snap == nullptr || entryTemplate == nullptr) {
        engine::Log::Error("The level list '" + GetGameObject()->Name() + "' needs its " +
                               (snap == nullptr ? "scrollSnap" : "levelViewTemplate") + " to build its entries.",
                           this);
        return;
    }
    for (int i = 0; i < LevelCount(); ++i) {
        // The new panel is the last one; a failed add (already reported by the list) adds none.
        engine::GameObject* panel = snap->AddToBack(entryTemplate->GetGameObject());
        VexLevelView* entry = panel != nullptr ? panel->GetComponent<VexLevelView>() : nullptr;
        if (entry == nullptr) {
            engine::Log::Error("The level list '" + GetGameObject()->Name() + "' made a panel without a level entry.",
                               this);
            continue;
        }
        // The index is captured by value, so each entry reports its own level and not the loop's
        // final count.
        entry->Initialize([onOpenLevel, i] {
            if (onOpenLevel)
                onOpenLevel(i);
        });
        entry->SetValue(i);
        levels.emplace_back(entry);
        // The unlocked index itself stays open: with 5 levels and an unlocked index of 2, entries
        // 0 to 2 can be clicked and 3 and 4 are locked.
        if (i > UnlockedMaxLevelIndex())
            entry->Lock();
    }
    engine::StartRoutine(this, ScrollToUnlockedLevel());
}

engine::Routine VexLevelsView::ScrollToUnlockedLevel() {
    co_await engine::WaitForSeconds(kScrollDelaySeconds);
    // The list is fetched again after the wait, since it may have gone in the meantime; the target
    // index is also read now, not when the routine started.
    if (engine::ScrollSnap* snap = scrollSnap.Get())
        snap->GoToPanel(UnlockedMaxLevelIndex());
}
