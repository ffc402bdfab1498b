/*
 * Keeps the registered checks in one list and calls them in turn on a built scene.
 */
#include "engine/assets/SceneChecks.h"

#include <vector>

namespace engine {
namespace {

std::vector<SceneChecks::Check>& Checks() {
    // Created on first use, so Add works from another file's static initialiser.
    static std::vector<SceneChecks::Check> checks;
    return checks;
}

}  // namespace

bool SceneChecks::Add(Check check) {
    Checks().push_back(std::move(check));
    return true;
}

void SceneChecks::Run(Scene scene, const std::string& file) {
    for (const Check& check : Checks())
        check(scene, file);
}

}  // namespace engine
