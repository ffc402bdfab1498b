#pragma once

#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/reflect/FieldIO.h"
#include "engine/scene/Component.h"
#include "tests/support/SceneContext.h"

namespace animation_test {

/// Frames in these tests are 1/8 s long, so that clip times land exactly on frames.
inline constexpr double kStep = 0.125;

/// Parses JSON text written in a test.
inline engine::Json ParseJson(const std::string& text) {
    return engine::Json::parse(text);
}

/// A controller from JSON text, or a test failure when it does not load at all.
inline std::shared_ptr<const engine::AnimatorController> MakeController(const std::string& text) {
    auto controller = engine::AnimatorController::LoadFromJson(ParseJson(text), "test controller");
    EXPECT_NE(controller, nullptr);
    return controller;
}

/// A fresh folder under the system temp directory, removed at the end of the test.
class TempFolder {
public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "dodgeball-animation-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("cannot create a temporary folder");
        path = pattern;
    }
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    /// Writes `text` to `relative` below the folder, making the folders on the way.
    std::filesystem::path Write(const std::string& relative, const std::string& text) const {
        std::filesystem::path file = path / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
        return file;
    }

    std::filesystem::path path;
};

/// Resolves resource paths into a folder for one test, and forgets cached assets before and after.
class ScopedResourceFolder {
public:
    explicit ScopedResourceFolder(const std::filesystem::path& root);
    ~ScopedResourceFolder();
    ScopedResourceFolder(const ScopedResourceFolder&) = delete;
    ScopedResourceFolder& operator=(const ScopedResourceFolder&) = delete;
};

/// One message received by a MessageRecorder.
struct ReceivedMessage {
    std::string method;
    engine::MessageArg arg;
    std::string text;  // a string argument, copied (the view points into the clip)
};

/// Records the messages (animation events) that reach its object and answers every one of them, except
/// methods named "Ignored"; `onMessage` runs after each recorded one.
class MessageRecorder final : public engine::Component {
    ENGINE_TYPE(MessageRecorder, engine::Component)
public:
    std::vector<ReceivedMessage> received;
    std::function<void(MessageRecorder&, std::string_view method)> onMessage;
    int Count(std::string_view method) const {
        int n = 0;
        for (const ReceivedMessage& m : received)
            n += m.method == method ? 1 : 0;
        return n;
    }

protected:
    bool ReceiveMessage(std::string_view method, const engine::MessageArg& arg) override;
};

/// Sets a trigger on the Animator of its object in its frame hook, once, when armed.
class TriggerInUpdate final : public engine::Component {
    ENGINE_TYPE(TriggerInUpdate, engine::Component)
public:
    std::string trigger;
    bool armed = false;

protected:
    void Update() override;
};

/// A scene with one warm-up frame done (the first frame of a run has its own fixed length), stepping 1/8 s.
class AnimationScene {
public:
    AnimationScene() { ctx.Step(1); }
    void Advance(int frames = 1) { ctx.Step(frames, kStep); }
    engine::GameObject* Make(const std::string& name, engine::GameObject* parent = nullptr) {
        return ctx.Make(name, parent);
    }
    /// An object with an Animator playing `controller`.
    engine::Animator* MakeAnimated(const std::string& name, std::shared_ptr<const engine::AnimatorController> c) {
        engine::GameObject* go = Make(name);
        auto* animator = go->AddComponent<engine::Animator>();
        animator->SetController(std::move(c));
        return animator;
    }

    test::SceneContext ctx;
};

}  // namespace animation_test
