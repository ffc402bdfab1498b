/*
 * Runs the REST client's picture stream against a loopback server and checks its deliveries,
 * errors, pauses and endings. A pass asks "/api" for JSON, takes the address in picture.large,
 * fetches that picture and hands over a texture; a failed pass reports an error and the stream
 * tries again after a pause. The fixture serves a good answer and picture by default, and tests
 * replace the routes they need. Start records callbacks with their frame numbers in a Journal, and
 * server hits show which requests were really made.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/routine/RoutineHandle.h"
#include "engine/scene/Objects.h"
#include "game/kit/randomuser/KelRandomUserApiRestClient.h"
#include "tests/kit/randomuser/RandomUserTestSupport.h"

namespace {

using randomuser_test::Journal;
using Reply = test::LoopbackHttpServer::Reply;

// Builds an answer with a few fields beside the picture address. The address is put in unescaped,
// so it must not contain quotes or backslashes.
std::string AnswerWithPicture(const std::string& large) {
    return R"({"info":{"seed":"x"},"results":[{"gender":"f","picture":{"large":")" + large +
           R"(","thumbnail":"ignored"}}]})";
}

// Copies the bytes by iterator, so zero bytes inside the PNG do not cut the body short.
Reply Png(int width, int height) {
    std::vector<std::uint8_t> png = test::MakePng(width, height);
    return Reply{200, std::string(png.begin(), png.end()), "image/png"};
}

class RestClientTest : public testing::Test, public randomuser_test::StreamFixture {
protected:
    RestClientTest() {
        server.Serve("/api", Reply{200, AnswerWithPicture(server.Url("/pic"))});
        server.Serve("/pic", Png(64, 48));
        client.SetAnswerOptions(Quick(engine::HttpOptions::Text()));
        client.SetPictureOptions(Quick(engine::HttpOptions::Picture()));
    }

    // Works on a copy of the options and cuts both time limits to 0.3 s, so a server that never
    // answers fails quickly.
    static engine::HttpOptions Quick(engine::HttpOptions options) {
        options.timeoutSeconds = 0.3;
        options.connectTimeoutSeconds = 0.3;
        return options;
    }

    // Starts a stream on the host that writes what it gets into `journal`.
    engine::RoutineHandle Start(KelRandomUserApiRestClient& on, Journal& journal, float waitSeconds,
                                bool withErrors = true) {
        // Stays empty when errors are not wanted, which makes the client log its failures instead.
        KelRandomUserApiRestClient::ErrorCallback onError;
        if (withErrors) {
            // Both callbacks keep a reference to the journal, so it must outlive every frame in
            // which the stream can still run.
            onError = [&journal](const std::string& text) {
                journal.errorFrames.push_back(engine::Time::FrameCount());
                journal.errors.push_back(text);
            };
        }
        return engine::StartRoutine(host, on.GetRandomUserPictureRoutine(
                                              [&journal](std::shared_ptr<engine::Texture> texture) {
                                                  journal.getFrames.push_back(engine::Time::FrameCount());
                                                  journal.lastWidth = texture->Width();
                                                  journal.lastHeight = texture->Height();
                                              },
                                              onError, waitSeconds));
    }

    // The base classes are constructed before this member, so the server can already give its
    // address here.
    KelRandomUserApiRestClient client{server.Url("/api")};
};

// Every case replaces both the answer and the picture, runs one pass and looks for either a 64x48
// texture or one error with the expected words. Failing cases then wait for a second error, since
// a failure must not end the stream.
TEST_F(RestClientTest, each_answer_ends_the_pass_with_a_picture_or_a_clear_error_and_the_stream_goes_on) {
    struct Case {
        const char* name;
        Reply answer;
        Reply picture;
        std::string apiUrl;
        const char* errorPart;  // null: a picture of 64x48 is delivered
    };
    // Kept in a variable of its own because the refused case points into this text with c_str()
    // for as long as the table is used.
    const std::string refused = "http://127.0.0.1:" + std::to_string(closed.Port()) + "/api";
    // The last field makes the server hold the answer back, so only the client's time limit can
    // end the request.
    Reply stall{200, "", "text/plain", "", true};
    // The cases follow the pass: the request for the answer, the shape of its JSON, then the
    // picture. The JSON cases fail at different depths, from a body that does not parse to a
    // `large` of the wrong type, and need messages of their own. The 3000x8 picture breaks the
    // limit by its width alone. Plain http is accepted for the loopback server in the success case
    // but refused for another host.
    const std::vector<Case> cases = {
        {"success", Reply{200, AnswerWithPicture(server.Url("/pic"))}, Png(64, 48), "", nullptr},
        {"503 on the answer", Reply{503, "busy"}, Png(64, 48), "", "HTTP status 503"},
        {"404 on the picture", Reply{200, AnswerWithPicture(server.Url("/pic"))}, Reply{404, "gone"}, "",
         "HTTP status 404"},
        {"a stalled server", stall, Png(64, 48), "", "timed out"},
        {"a refused port", Reply{}, Png(64, 48), refused, refused.c_str()},
        {"an unresolvable host", Reply{}, Png(64, 48), "https://no-such-host.invalid/api", "resolve"},
        {"a body that is not JSON", Reply{200, "<html>oops</html>"}, Png(64, 48), "", "not valid JSON"},
        {"an empty results list", Reply{200, R"({"results":[]})"}, Png(64, 48), "", "no entry in \"results\""},
        {"results that are no list", Reply{200, R"({"results":{}})"}, Png(64, 48), "", "is not a list"},
        {"no picture", Reply{200, R"({"results":[{"name":"x"}]})"}, Png(64, 48), "", "no \"picture\""},
        {"a null picture", Reply{200, R"({"results":[{"picture":null}]})"}, Png(64, 48), "", "no \"picture\""},
        {"a large that is no text", Reply{200, R"({"results":[{"picture":{"large":42}}]})"}, Png(64, 48), "",
         "is not a text"},
        {"a null large", Reply{200, R"({"results":[{"picture":{"large":null}}]})"}, Png(64, 48), "",
         "no \"picture.large\""},
        {"a picture that does not decode", Reply{200, AnswerWithPicture(server.Url("/pic"))},
         Reply{200, "not a png", "image/png"}, "", "is not a PNG or JPEG"},
        {"a picture too large", Reply{200, AnswerWithPicture(server.Url("/pic"))}, Png(3000, 8), "",
         "larger than the 2048x2048"},
        {"a file address", Reply{200, AnswerWithPicture("file:///etc/passwd")}, Png(64, 48), "", "refused"},
        {"plain http elsewhere", Reply{200, AnswerWithPicture("http://192.0.2.7/pic.png")}, Png(64, 48), "", "refused"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.Serve("/api", c.answer);
        server.Serve("/pic", c.picture);
        // The address goes in through the constructor, so each case has a client of its own and
        // sets the short time limits on it again.
        KelRandomUserApiRestClient caseClient(c.apiUrl.empty() ? server.Url("/api") : c.apiUrl);
        caseClient.SetAnswerOptions(Quick(engine::HttpOptions::Text()));
        caseClient.SetPictureOptions(Quick(engine::HttpOptions::Picture()));
        Journal journal;
        engine::RoutineHandle stream = Start(caseClient, journal, 0.0f);
        StepUntil([&] { return journal.getFrames.size() + journal.errors.size() >= 1; }, 30);
        if (c.errorPart == nullptr) {
            ASSERT_EQ(journal.getFrames.size(), 1u) << (journal.errors.empty() ? "" : journal.errors.front());
            EXPECT_EQ(journal.lastWidth, 64);
            EXPECT_EQ(journal.lastHeight, 48);
        } else {
            // Exactly one error and no picture: a failing pass reports once and delivers nothing.
            ASSERT_EQ(journal.errors.size(), 1u);
            EXPECT_TRUE(journal.getFrames.empty());
            EXPECT_NE(journal.errors.front().find(c.errorPart), std::string::npos) << journal.errors.front();
            // The stream goes on: a second attempt follows after the 1 s pause of a first failure.
            StepUntil([&] { return journal.errors.size() >= 2; }, 200);
            EXPECT_EQ(journal.errors.size(), 2u);
        }
        // Neither a delivery nor a failure ends the stream, so it is stopped by hand before the
        // next case.
        EXPECT_TRUE(stream.IsRunning());
        engine::StopRoutine(stream);
    }
    // The stopped streams must not leave any request open behind them.
    EXPECT_EQ(engine::Http::Backend().ActiveCount(), 0);
}

TEST_F(RestClientTest, refused_picture_addresses_are_never_read_or_asked_for) {
    server.Serve("/api", Reply{200, AnswerWithPicture("file:///etc/passwd")});
    Journal journal;
    Start(client, journal, 0.0f);
    StepUntil([&] { return !journal.errors.empty(); }, 10);
    ASSERT_EQ(journal.errors.size(), 1u);
    EXPECT_EQ(server.Hits("/api"), 1);
    // The one hit is the request for the answer; the address in it was turned down before any
    // request was made for it.
    EXPECT_EQ(server.TotalHits(), 1);
}

// A wait of 0.5 s is 30 frames, and the two requests add one frame each, which gives 32 from one
// delivery to the next.
TEST_F(RestClientTest, waits_are_counted_in_frames_of_game_time_after_each_delivery) {
    Step(1);
    const int startFrame = engine::Time::FrameCount();
    Journal journal;
    Start(client, journal, 0.5f);
    StepUntil([&] { return journal.getFrames.size() >= 3; }, 200);
    ASSERT_EQ(journal.getFrames.size(), 3u);
    // Each pass: 30 frames of pause, then one frame for the answer and one for the picture.
    EXPECT_EQ(journal.getFrames[0] - startFrame, 2) << "no pause before the first delivery";
    EXPECT_EQ(journal.getFrames[1] - journal.getFrames[0], 32);
    EXPECT_EQ(journal.getFrames[2] - journal.getFrames[1], 32);
    // Three deliveries cost three answers: the next one is not asked for ahead of its pause.
    EXPECT_EQ(server.Hits("/api"), 3);
}

// The wait of -1 means no pause between successes, so the gaps between errors come from the
// back-off alone.
TEST_F(RestClientTest, failures_back_off_from_one_second_doubling_and_a_success_brings_the_normal_wait_back) {
    server.Serve("/api", Reply{503, "busy"});
    Journal journal;
    Start(client, journal, -1.0f);
    StepUntil([&] { return journal.errors.size() >= 4; }, 1000);
    ASSERT_EQ(journal.errors.size(), 4u);
    // 1, 2 and 4 seconds of pause (60, 120, 240 frames), each followed by the frame of the failing answer.
    EXPECT_EQ(journal.errorFrames[1] - journal.errorFrames[0], 61);
    EXPECT_EQ(journal.errorFrames[2] - journal.errorFrames[1], 121);
    EXPECT_EQ(journal.errorFrames[3] - journal.errorFrames[2], 241);
    // The server recovers while the pause after the fourth failure is already running. That pause
    // is still served in full: 8 × 60 = 480 frames, then 2 for the answer and the picture, makes
    // 482.
    server.Serve("/api", Reply{200, AnswerWithPicture(server.Url("/pic"))});
    StepUntil([&] { return journal.getFrames.size() >= 3; }, 1000);
    ASSERT_EQ(journal.getFrames.size(), 3u);
    EXPECT_EQ(journal.getFrames[0] - journal.errorFrames[3], 482) << "8 s of pause, then answer and picture";
    EXPECT_EQ(journal.getFrames[1] - journal.getFrames[0], 2) << "no pause once it works again (wait -1)";
}

// Repeated failures of one kind give one warning, and a failure of another kind gives a second
// one.
TEST_F(RestClientTest, without_an_error_callback_each_kind_of_failure_is_warned_about_once) {
    server.Serve("/api", Reply{503, "busy"});
    engine::LogCapture log;
    Journal journal;
    Start(client, journal, 0.0f, false);
    // With pauses of 60 and 120 frames the attempts fall at about frames 1, 62 and 183, so 200
    // frames hold three of them.
    Step(200);
    EXPECT_GE(server.Hits("/api"), 3);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "HTTP status 503"));
    server.Serve("/api", Reply{200, "not json"});
    // The pause is now 240 frames, so the next attempt, which meets the unreadable body, falls
    // within these 300.
    Step(300);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 2);
}

// There is no pause at a wait of -1, so a cancel noticed too late would show up as a second hit on
// "/api" within the 100 frames.
TEST_F(RestClientTest, cancelling_inside_onget_ends_the_stream_before_another_request) {
    Journal journal;
    engine::RoutineHandle stream =
        engine::StartRoutine(host, client.GetRandomUserPictureRoutine(
                                       [&](std::shared_ptr<engine::Texture>) {
                                           journal.getFrames.push_back(engine::Time::FrameCount());
                                           client.SetIsGetRandomUserPictureRoutineCancelled(true);
                                       },
                                       nullptr, -1.0f));
    Step(100);
    EXPECT_EQ(journal.getFrames.size(), 1u);
    EXPECT_FALSE(stream.IsRunning());
    EXPECT_EQ(server.Hits("/api"), 1);
    EXPECT_EQ(server.Hits("/pic"), 1);
    // The flag stays set after the stream has ended; it is the next start that clears it.
    EXPECT_TRUE(client.IsGetRandomUserPictureRoutineCancelled());
}

// Cancels between the two requests of a pass. The picture request was already made and counts as a
// hit, but its result must not reach the callback.
TEST_F(RestClientTest, cancelling_while_the_picture_downloads_delivers_nothing) {
    Journal journal;
    engine::RoutineHandle stream = Start(client, journal, -1.0f);
    Step(1);  // the answer arrived; the picture request is out
    ASSERT_EQ(server.Hits("/api"), 1);
    client.SetIsGetRandomUserPictureRoutineCancelled(true);
    Step(50);
    EXPECT_TRUE(journal.getFrames.empty());
    EXPECT_FALSE(stream.IsRunning());
    EXPECT_EQ(server.Hits("/pic"), 1);
    EXPECT_EQ(server.Hits("/api"), 1);
}

// The request is open when the host object goes away. It has to be aborted with the host, and
// neither callback may run afterwards.
TEST_F(RestClientTest, destroying_the_owner_mid_request_aborts_it_and_nothing_is_called_back) {
    server.Serve("/api", Reply{200, "", "text/plain", "", true});
    // Puts the 0.3 s limit of the fixture aside, so a timeout that early cannot end the held
    // request before the host is destroyed.
    client.SetAnswerOptions(engine::HttpOptions::Text());
    Journal journal;
    engine::RoutineHandle stream = Start(client, journal, -1.0f);
    context.Step(2);  // without waiting for the server, which holds the answer back
    ASSERT_EQ(engine::Http::Backend().ActiveCount(), 1);
    engine::Destroy(host->GetGameObject());
    context.Step(1);
    EXPECT_FALSE(stream.IsRunning());
    EXPECT_EQ(engine::Http::Backend().ActiveCount(), 0);
    context.Step(100);
    EXPECT_TRUE(journal.getFrames.empty());
    EXPECT_TRUE(journal.errors.empty());
}

// The host lives on here; it is the client that goes out of scope while its request is still open.
TEST_F(RestClientTest, destroying_the_client_stops_its_stream) {
    server.Serve("/api", Reply{200, "", "text/plain", "", true});
    Journal journal;
    // Declared outside the block, so the stream can still be asked about after its client is gone.
    engine::RoutineHandle stream;
    {
        KelRandomUserApiRestClient shortLived(server.Url("/api"));
        stream = Start(shortLived, journal, -1.0f);
        context.Step(1);
        ASSERT_EQ(engine::Http::Backend().ActiveCount(), 1);
    }
    // Checked without a frame in between: the client's destruction itself ends the request.
    EXPECT_EQ(engine::Http::Backend().ActiveCount(), 0);
    // The routine belongs to the host, so it gets a few frames to finish, without an error being
    // reported.
    context.Step(3);
    EXPECT_FALSE(stream.IsRunning());
    EXPECT_TRUE(journal.errors.empty());
}

// The pause runs on game time, so at scale 0 the 0.5 s never pass, however many frames are
// stepped.
TEST_F(RestClientTest, a_time_scale_of_zero_starts_no_new_attempt) {
    Journal journal;
    Start(client, journal, 0.5f);
    StepUntil([&] { return !journal.getFrames.empty(); }, 10);
    ASSERT_EQ(journal.getFrames.size(), 1u);
    engine::Time::SetTimeScale(0.0f);
    Step(300);
    EXPECT_EQ(server.Hits("/api"), 1);
    // The time scale is global: setting it back lets the pause run out and keeps the other tests
    // at normal speed.
    engine::Time::SetTimeScale(1.0f);
    StepUntil([&] { return journal.getFrames.size() >= 2; }, 100);
    EXPECT_EQ(journal.getFrames.size(), 2u);
}

// Each stream writes to its own journal, so a late delivery from the first could not be mistaken
// for one of the second.
TEST_F(RestClientTest, a_second_stream_stops_the_first_and_keeps_its_own_cancel_flag) {
    // Starting a second stream stops the first, cancelled or not.
    for (bool cancelFirst : {false, true}) {
        SCOPED_TRACE(cancelFirst ? "first cancelled" : "first running");
        Journal first;
        Journal second;
        engine::RoutineHandle a = Start(client, first, -1.0f);
        if (cancelFirst)
            client.SetIsGetRandomUserPictureRoutineCancelled(true);
        engine::RoutineHandle b = Start(client, second, -1.0f);
        // In the second round the flag was set just before this start, so it must have been
        // cleared by the start itself.
        EXPECT_FALSE(client.IsGetRandomUserPictureRoutineCancelled()) << "the new stream starts uncancelled";
        Step(1);
        EXPECT_FALSE(a.IsRunning()) << "starting the second stream stopped the first";
        // A pass takes two frames at this wait, so three deliveries need about six.
        StepUntil([&] { return second.getFrames.size() >= 3; }, 20);
        EXPECT_EQ(second.getFrames.size(), 3u);
        EXPECT_TRUE(first.getFrames.empty());
        EXPECT_TRUE(first.errors.empty());
        // The flag now belongs to the second stream and ends it. It is still set when the next
        // round begins, and the first start of that round has to clear it again.
        client.SetIsGetRandomUserPictureRoutineCancelled(true);
        Step(5);
        EXPECT_FALSE(b.IsRunning());
        EXPECT_EQ(second.getFrames.size(), 3u);
    }
}

}  // namespace
