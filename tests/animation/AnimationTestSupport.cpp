/*
 * Implements the shared helpers: a temporary lookup of resource paths in a test folder, and two
 * components that record messages or set a trigger during a frame.
 */
#include "tests/animation/AnimationTestSupport.h"

#include "engine/animation/AnimationResources.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Objects.h"

ENGINE_REGISTER(animation_test::MessageRecorder, "tests.animation") {}
ENGINE_REGISTER(animation_test::TriggerInUpdate, "tests.animation") {}

namespace animation_test {

ScopedResourceFolder::ScopedResourceFolder(const std::filesystem::path& root) {
    // Assets cached earlier under the same path would otherwise be returned without asking the new
    // resolver.
    engine::AnimationResources::ClearCache();
    engine::AnimationResources::SetResolver(
        [root](std::string_view resourcePath) { return root / "Resources" / (std::string(resourcePath) + ".json"); });
}

ScopedResourceFolder::~ScopedResourceFolder() {
    engine::AnimationResources::SetResolver({});
    engine::AnimationResources::ClearCache();
}

bool MessageRecorder::ReceiveMessage(std::string_view method, const engine::MessageArg& arg) {
    if (method == "Ignored")
        return false;
    ReceivedMessage m{std::string(method), arg, {}};
    if (const auto* text = std::get_if<std::string_view>(&arg))
        m.text = std::string(*text);
    // Stored before the callback runs, so the callback can already find it in the list.
    received.push_back(std::move(m));
    if (onMessage)
        onMessage(*this, method);
    return true;
}

void TriggerInUpdate::Update() {
    if (!armed)
        return;
    // Disarmed first, so one arming sets the trigger in one frame only.
    armed = false;
    GetComponent<engine::Animator>()->SetTrigger(trigger);
}

}  // namespace animation_test
