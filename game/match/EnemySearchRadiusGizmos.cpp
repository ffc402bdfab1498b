/*
 * Passes the Enemy's radius to the base drawer before it draws; without an Enemy the drawer keeps
 * its own radius.
 */
#include "game/match/EnemySearchRadiusGizmos.h"

#include "engine/scene/GameObject.h"
#include "game/match/Enemy.h"

ENGINE_REGISTER(EnemySearchRadiusGizmos, "game.match") {}

void EnemySearchRadiusGizmos::OnGizmos() {
    if (const Enemy* enemy = GetGameObject()->GetComponent<Enemy>())
        SetRadius(enemy->SearchRadius());
    KelSphereGizmosDrawer::OnGizmos();
}
