#pragma once

// Button.h uses Graphic without defining it.
#include "engine/ui/Graphic.h"

#include <functional>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollSnap.h"
#include "game/level/VexLevelView.h"

/// The level selection list: one entry per level on a horizontally snapping list, the levels past the unlocked
/// one locked, and an open button for the entry in the middle.
///
/// Initialize() only ever adds: calling it again appends a second set of entries and listeners. Half a second
/// (of game time) after it, the list scrolls to the highest unlocked entry; the routine ends with the view.
class VexLevelsView : public engine::Component {
    ENGINE_TYPE(VexLevelsView, engine::Component)
public:
    /// Made when the component is added; its settings come from the scene file.
    VexLevelsView() = default;

    /// Number of entries.
    int LevelCount() const { return levelCount; }
    /// Highest 0-based level index that may be opened.
    int UnlockedMaxLevelIndex() const { return unlockedMaxLevelIndex; }
    /// The entries in level order.
    const std::vector<engine::Ref<VexLevelView>>& Levels() const { return levels; }
    /// Builds `levelCount` entries; `onOpenLevel` gets the 0-based index of an opened level (the open button
    /// passes the current panel's index, which it does not check against the unlocked range).
    void Initialize(int unlockedMaxLevelIndex, int levelCount, std::function<void(int)> onOpenLevel);

protected:
    /// Sets the number of entries.
    void SetLevelCount(int value) { levelCount = value; }
    /// Sets the highest level index that may be opened.
    void SetUnlockedMaxLevelIndex(int value) { unlockedMaxLevelIndex = value; }
    /// Replaces the entries.
    void SetLevels(std::vector<engine::Ref<VexLevelView>> value) { levels = std::move(value); }

private:
    engine::Routine ScrollToUnlockedLevel();

    engine::Ref<VexLevelView> levelViewTemplate;
    engine::Ref<engine::ScrollSnap> scrollSnap;
    engine::Ref<engine::Button> btnOpenLevel;
    int levelCount = 0;
    int unlockedMaxLevelIndex = 0;
    std::vector<engine::Ref<VexLevelView>> levels;
};
