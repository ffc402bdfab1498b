#pragma once

namespace engine {

/// While one is alive, physics queries read the world as the last step or sync left it: they push no moved
/// transform or changed collider into it. For code that watches the game without taking part in it (the
/// autoplay bot, tools): a query that syncs rebuilds broad-phase entries at a moment the game itself does not,
/// and Bullet's later contact order, and so the match, depends on those moments. What was moved since the last
/// sync is seen where it was then, and a collider added since is not seen yet. Scopes nest.
class OnlookerQueries {
public:
    OnlookerQueries();
    ~OnlookerQueries();
    OnlookerQueries(const OnlookerQueries&) = delete;
    OnlookerQueries& operator=(const OnlookerQueries&) = delete;

    /// True while any scope is alive.
    static bool Active();
};

}  // namespace engine
