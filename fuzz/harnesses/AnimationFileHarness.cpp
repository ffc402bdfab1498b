#include <memory>
#include <string>

#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimatorController.h"
#include "fuzz/FuzzHarness.h"

namespace fuzz {

// An animation file read as a controller and as a clip (the files are one or the other; both readers must
// survive either). Clips a controller names load from the shipped assets.
void FuzzAnimationFile(Input input) {
    PrepareOnce();
    const std::string file = (WorkFolder() / "Animation.json").string();
    WriteFile(file, input);
    const int problemsBefore = LoggedProblems();
    std::shared_ptr<const engine::AnimatorController> controller = engine::AnimatorController::FromFile(file);
    Expect(controller != nullptr || LoggedProblems() > problemsBefore, "a controller file refused without a report");
    const int problemsBetween = LoggedProblems();
    std::shared_ptr<const engine::AnimationClip> clip = engine::AnimationClip::FromFile(file);
    Expect(clip != nullptr || LoggedProblems() > problemsBetween, "a clip file refused without a report");
}

}  // namespace fuzz
