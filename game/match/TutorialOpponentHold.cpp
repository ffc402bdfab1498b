#include "game/match/TutorialOpponentHold.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Objects.h"
#include "game/kit/tutorial/KelTutorialController.h"
#include "game/match/BallThrower.h"
#include "game/match/Enemy.h"
#include "game/match/NavmeshAgentController.h"

ENGINE_REGISTER(TutorialOpponentHold, "game.match") {
    Field("tutorial", &TutorialOpponentHold::tutorial);
}

void TutorialOpponentHold::LateUpdate() {
    KelTutorialController* shown = tutorial.Get();
    // Held while the steps run; the closing text waits for OK, but the match need not wait with it.
    const bool open = shown != nullptr && shown->GetGameObject()->ActiveInHierarchy() &&
                      shown->Index() < static_cast<int>(shown->TutorialItemDefinitions().size());
    if (open && !holding)
        Hold();
    else if (!open && holding)
        Release();
    else if (holding)
        LetGoOfArmed();
}

void TutorialOpponentHold::LetGoOfArmed() {
    // A ball pushed into a held opponent ends in its hands; standing still with it would only invite a
    // shoving match, so it takes up the match at once.
    for (engine::Ref<Enemy>& ref : held) {
        Enemy* enemy = ref.Get();
        if (enemy == nullptr || enemy->Thrower() == nullptr || !enemy->Thrower()->HaveBall())
            continue;
        ReleaseOne(*enemy);
        ref = nullptr;
    }
}

void TutorialOpponentHold::OnDisable() {
    if (holding)
        Release();
}

void TutorialOpponentHold::Hold() {
    holding = true;
    held.clear();
    for (Enemy* enemy : engine::FindObjectsOfType<Enemy>()) {
        NavmeshAgentController* body = enemy->Controller();
        if (body == nullptr || body->Dead() || !enemy->Enabled())
            continue;
        enemy->SetEnabled(false);
        body->Deactivate();
        held.emplace_back(enemy);
    }
}

void TutorialOpponentHold::Release() {
    holding = false;
    for (const engine::Ref<Enemy>& ref : held) {
        if (Enemy* enemy = ref.Get())
            ReleaseOne(*enemy);
    }
    held.clear();
}

void TutorialOpponentHold::ReleaseOne(Enemy& enemy) {
    enemy.SetEnabled(true);
    NavmeshAgentController* body = enemy.Controller();
    if (body != nullptr && !body->Dead()) {
        body->Activate();
        enemy.Idle();
    }
}
