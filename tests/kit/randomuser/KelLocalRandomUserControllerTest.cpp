/*
 * Runs the stream of a controller that hands out sprites from a local list, and checks its pace,
 * its errors and the ways it ends. The fixture makes a controller with three avatars; Start runs
 * its routine and records frames, sprites and errors, while the tests step the context frame by
 * frame. A controller has one current stream, so starting another ends the one before.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/math/Random.h"
#include "engine/routine/RoutineHandle.h"
#include "engine/scene/Objects.h"
#include "game/kit/randomuser/KelLocalRandomUserController.h"
#include "tests/support/SceneContext.h"

namespace {

// Each sprite gets a texture of its own and is a separate object, so the tests can tell avatars
// apart by pointer.
std::vector<std::shared_ptr<engine::Sprite>> MakeAvatars(int count) {
    std::vector<std::shared_ptr<engine::Sprite>> avatars;
    for (int i = 0; i < count; ++i)
        avatars.push_back(engine::Sprite::Create(std::make_shared<engine::Texture>(4, 4), {0, 0, 4, 4}, {0.5f, 0.5f}));
    return avatars;
}

class LocalControllerTest : public testing::Test {
protected:
    LocalControllerTest() {
        controller = context.Make("Avatars")->AddComponent<KelLocalRandomUserController>();
        controller->SetAvatars(MakeAvatars(3));
        context.Step(1);  // streams start between frames, as they do in a game
    }

    // Starts a stream on the controller itself. Without errors the callback stays an empty
    // std::function, which sends failures to the log instead.
    engine::RoutineHandle Start(float waitSeconds, bool withErrors = true) {
        KelLocalRandomUserController::ErrorCallback onError;
        if (withErrors)
            onError = [this](const std::string& text) { errors.push_back(text); };
        return engine::StartRoutine(controller, controller->GetRandomUserPictureRoutine(
                                                    [this](std::shared_ptr<engine::Sprite> sprite) {
                                                        // `frames` and `got` grow together, so entry i of
                                                        // both belongs to the same delivery.
                                                        frames.push_back(engine::Time::FrameCount());
                                                        got.push_back(sprite);
                                                    },
                                                    onError, waitSeconds));
    }

    test::SceneContext context;
    KelLocalRandomUserController* controller = nullptr;
    std::vector<int> frames;
    std::vector<std::shared_ptr<engine::Sprite>> got;
    std::vector<std::string> errors;
};

TEST_F(LocalControllerTest, every_avatar_comes_up_and_deliveries_are_at_least_a_frame_apart_or_the_wait) {
    // Waits turn into frames at 60 a second: 0.25 s is 15 frames and 1 s is 60. A wait of 0 or
    // below still leaves one frame between deliveries.
    const struct {
        float wait;
        int gap;
    } cases[] = {{-1.0f, 1}, {0.0f, 1}, {0.25f, 15}, {1.0f, 60}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.wait);
        frames.clear();
        got.clear();
        // A fixed seed makes the picks repeatable; with free picks, 30 deliveries could by chance
        // miss one of the three avatars.
        engine::Random::InitState(7);
        engine::RoutineHandle stream = Start(c.wait);
        context.Step(c.gap * 30);
        ASSERT_GE(frames.size(), 30u);
        for (std::size_t i = 1; i < frames.size(); ++i)
            EXPECT_EQ(frames[i] - frames[i - 1], c.gap);
        std::set<engine::Sprite*> distinct;
        for (const auto& sprite : got)
            distinct.insert(sprite.get());
        EXPECT_EQ(distinct.size(), 3u);
        for (const auto& avatar : controller->Avatars())
            EXPECT_EQ(distinct.count(avatar.get()), 1u);
        // Ends this stream before the next case clears the lists and starts with another wait.
        engine::StopRoutine(stream);
    }
}

// Three frames pass but only one error arrives, which shows that the stream ends and does not try
// again.
TEST_F(LocalControllerTest, an_empty_list_is_an_error_that_ends_the_stream) {
    controller->SetAvatars({});
    engine::RoutineHandle stream = Start(-1.0f);
    context.Step(3);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors.front().find("no avatars"), std::string::npos);
    EXPECT_FALSE(stream.IsRunning());

    // Captured from here on, the log sees two streams failing the same way without a callback, and
    // only the first of them may warn.
    engine::LogCapture log;
    Start(-1.0f, false);
    Start(-1.0f, false);
    context.Step(3);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1) << "one warning per kind of failure";
}

// First the callback itself sets the cancel flag, then a second stream replaces the first while it
// is running.
TEST_F(LocalControllerTest, cancelling_in_onget_or_starting_another_stream_ends_a_stream) {
    engine::RoutineHandle cancelled =
        engine::StartRoutine(controller, controller->GetRandomUserPictureRoutine(
                                             [this](std::shared_ptr<engine::Sprite>) {
                                                 frames.push_back(engine::Time::FrameCount());
                                                 controller->SetIsGetRandomUserPictureRoutineCancelled(true);
                                             },
                                             nullptr, -1.0f));
    context.Step(5);
    // Five frames would have brought more deliveries at this wait; the flag set inside the first
    // one stops them.
    EXPECT_EQ(frames.size(), 1u);
    EXPECT_FALSE(cancelled.IsRunning());

    frames.clear();
    engine::RoutineHandle first = Start(-1.0f);
    engine::RoutineHandle second = Start(-1.0f);
    // Starting a stream clears the flag that the cancelled one left set.
    EXPECT_FALSE(controller->IsGetRandomUserPictureRoutineCancelled());
    context.Step(5);
    EXPECT_FALSE(first.IsRunning());
    EXPECT_TRUE(second.IsRunning());
    EXPECT_EQ(frames.size(), 2u + 5u) << "one delivery at each start, then one a frame from the second";
}

// The routine runs on `other`, which stays alive, so the stream has to notice by itself that the
// controller it reads from is gone.
TEST_F(LocalControllerTest, a_destroyed_controller_ends_a_stream_run_by_another_component) {
    auto* other = context.Make("Runner")->AddComponent<KelLocalRandomUserController>();
    engine::RoutineHandle stream = engine::StartRoutine(
        other, controller->GetRandomUserPictureRoutine([this](std::shared_ptr<engine::Sprite>) { frames.push_back(0); },
                                                       nullptr, -1.0f));
    context.Step(2);
    engine::Destroy(controller->GetGameObject());
    context.Step(1);
    // Counted one frame after the destruction, so the five frames that follow must add nothing.
    const std::size_t delivered = frames.size();
    context.Step(5);
    EXPECT_EQ(frames.size(), delivered);
    EXPECT_FALSE(stream.IsRunning());
}

}  // namespace
