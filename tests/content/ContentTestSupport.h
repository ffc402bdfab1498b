#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "tests/support/SceneContext.h"

namespace content_test {

/// The game's own assets folder for one test: project settings read, caches and the asset report fresh
/// before, every loaded resource forgotten after. Declare it after the scene context.
class GameAssets {
public:
    GameAssets();
    ~GameAssets();
    GameAssets(const GameAssets&) = delete;
    GameAssets& operator=(const GameAssets&) = delete;
};

/// Records the animation events that reach its object, with the world position of `watched` at that moment.
class EventProbe final : public engine::Component {
    ENGINE_TYPE(EventProbe, engine::Component)
public:
    struct Seen {
        std::string method;
        engine::Vector3 watchedPosition;
    };
    engine::Transform* watched = nullptr;
    std::vector<Seen> seen;
    int Count(std::string_view method) const;

protected:
    bool ReceiveMessage(std::string_view method, const engine::MessageArg& arg) override;
};

/// Loads a scene of the assets folder the way the game does (build list, content loader, the load at the
/// start of the next frame) and runs that frame; the scene is active afterwards.
engine::Scene LoadScene(test::SceneContext& ctx, const std::string& name);

/// The root object called `name` of `scene`, or null.
engine::GameObject* Root(engine::Scene scene, std::string_view name);

/// Every root object of `scene` whose name starts with `prefix`, in scene order.
std::vector<engine::GameObject*> RootsNamed(engine::Scene scene, std::string_view prefix);

}  // namespace content_test
