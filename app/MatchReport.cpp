/*
 * Turns bus events into one printed line per match. A start event opens `current`, score, damage
 * and death events fill it, and the first success or fail closes it, copies it to `last` and
 * raises the totals. The line is then held back until the next load or start, an explicit Flush or
 * destruction, so that late scores still reach `last`. Events sent before Subscribe are not
 * counted.
 */
#include "app/MatchReport.h"

#include <cstdio>

#include "engine/reactive/CompositeDisposable.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Objects.h"
#include "engine/scene/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "game/foundation/EventManager.h"
#include "game/foundation/KelMessageBus.h"
#include "game/foundation/VexLevelEvents.h"
#include "game/level/VexEndLevelViewBase.h"
#include "game/level/VexLevelScene.h"

namespace app {
namespace {

// The result is the key of the score and hit maps, so characters with equal names share one entry,
// and null references share "(gone)".
std::string NameOf(const engine::Ref<engine::Transform>& t) {
    return t ? t->GetGameObject()->Name() : std::string("(gone)");
}

std::string List(const std::map<std::string, int>& values) {
    std::string text;
    for (const auto& [name, value] : values) {
        if (!text.empty())
            text += ", ";
        text += name + " " + std::to_string(value);
    }
    return text.empty() ? "none" : text;
}

}  // namespace

struct MatchReport::Subscriptions {
    engine::CompositeDisposable all;
};

MatchReport::MatchReport() = default;
MatchReport::~MatchReport() {
    // Prints a line still waiting, then drops the handlers, which capture `this` and must not
    // outlive it.
    Flush();
    if (subscriptions)
        subscriptions->all.Dispose();
}

void MatchReport::Subscribe() {
    subscriptions = std::make_unique<Subscriptions>();
    auto& all = subscriptions->all;
    all.Add(KelMessageBus::OnEvent<VexLevelEvents::OnLoad>().Subscribe([this](const VexLevelEvents::OnLoad& e) {
        Flush();
        // A load event without a scene leaves the previous level's name and number in place for
        // the next Begin.
        if (const VexLevelScene* scene = e.LevelScene()) {
            level = scene->Name();
            levelNumber = scene->LevelIndex() + 1;
        }
    }));
    all.Add(KelMessageBus::OnEvent<VexLevelEvents::OnStart>().Subscribe(
        [this](const VexLevelEvents::OnStart&) { Begin(); }));
    all.Add(KelMessageBus::OnEvent<VexLevelEvents::OnSuccess>().Subscribe(
        [this](const VexLevelEvents::OnSuccess&) { End("success"); }));
    all.Add(KelMessageBus::OnEvent<VexLevelEvents::OnFail>().Subscribe(
        [this](const VexLevelEvents::OnFail&) { End("fail"); }));
    all.Add(KelMessageBus::OnEvent<EventManager::OnCharacterScored>().Subscribe(
        [this](const EventManager::OnCharacterScored& e) {
            // The hit that ends a match scores just after the outcome: it still belongs to that match.
            if (current.open)
                current.scores[NameOf(e.Character)] = e.Score;
            else if (unprinted)
                last.scores[NameOf(e.Character)] = e.Score;
        }));
    all.Add(KelMessageBus::OnEvent<EventManager::OnCharacterTakeDamage>().Subscribe(
        [this](const EventManager::OnCharacterTakeDamage& e) {
            if (current.open)
                ++current.hits[NameOf(e.Character)];
        }));
    all.Add(KelMessageBus::OnEvent<EventManager::OnCharacterDeath>().Subscribe(
        [this](const EventManager::OnCharacterDeath& e) {
            // Deaths go into the same count as damage: two damage events and one death event for a
            // character print as 3.
            if (current.open)
                ++current.hits[NameOf(e.Character)];
        }));
}

void MatchReport::Begin() {
    // Must come before the new match can end, because End overwrites `last`. A match still open
    // here is discarded without an outcome and is not counted.
    Flush();
    current = Match();
    current.open = true;
    current.level = level;
    current.levelNumber = levelNumber;
    current.startTime = engine::Time::TimeSinceLevelLoad();
}

void MatchReport::End(const char* outcome) {
    if (!current.open)
        return;  // one outcome per match; anything later is not this match's
    current.open = false;
    current.outcome = outcome;
    current.seconds = engine::Time::TimeSinceLevelLoad() - current.startTime;
    last = current;
    ++outcomes;
    successes += last.outcome == "success" ? 1 : 0;
    failures += last.outcome == "fail" ? 1 : 0;
    unprinted = true;
}

// `outcomes` is still the number of the match in `last`: only Begin opens a match, and it flushes
// before another End can raise the count.
void MatchReport::Flush() {
    if (!unprinted)
        return;
    unprinted = false;
    const Match& m = last;
    char head[256];
    // A very long level name is cut to fit the buffer; scores and hits are appended to a string
    // afterwards and are not cut.
    std::snprintf(head, sizeof head, "match %d: level %s (level %d), %s after %.1f s", outcomes, m.level.c_str(),
                  m.levelNumber, m.outcome.c_str(), m.seconds);
    std::string line = std::string(head) + "; scores " + List(m.scores) + "; hits taken " + List(m.hits);
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
    if (lines.size() == kKeptLines)
        lines.pop_front();
    lines.push_back(std::move(line));
}

bool MatchReport::EndScreenShowing() {
    for (VexEndLevelViewBase* view : engine::FindObjectsOfType<VexEndLevelViewBase>()) {
        engine::GameObject* go = view->GetGameObject();
        // A screen still fading in, say at alpha 0.5, does not count yet; from 0.99 it does,
        // without having to reach exactly 1.
        if (go->ActiveInHierarchy() && engine::CanvasGroup::Resolve(*go).alpha >= 0.99f)
            return true;
    }
    return false;
}

}  // namespace app
