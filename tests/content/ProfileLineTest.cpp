/*
 * Checks the name and the avatar that a profile line shows, with and without a picture service.
 * The service is a loopback server: one address answers with JSON that names a second address, and
 * that one serves the picture, so a picture needs two transfers in a row. Whether a line asks for
 * it depends on the run policy, which has to be set before the line is made. Stored preferences,
 * the HTTP backend and the policy are shared by the whole process, so the fixture resets them
 * around each test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/math/Random.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/platform/http/CurlHttpBackend.h"
#include "engine/platform/http/Http.h"
#include "engine/scene/Objects.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/foundation/KelEnumExt.h"
#include "game/foundation/KelHostPrefs.h"
#include "game/foundation/VexHostPrefKeys.h"
#include "game/level/PlayerProfileLine.h"
#include "game/level/PlayerProfileSettings.h"
#include "game/level/VexUserInfoEntity.h"
#include "tests/content/ContentTestSupport.h"
#include "tests/support/LoopbackHttpServer.h"

using engine::GameObject;
using Reply = test::LoopbackHttpServer::Reply;

namespace {

class ProfileLineTest : public testing::Test {
protected:
    ProfileLineTest() {
        engine::PreferenceStore::Shared().DeleteAll();
        engine::Http::SetBackend(std::make_unique<engine::CurlHttpBackend>());
        // The served picture measures 64 by 48 while the shipped avatar is 128 wide, so the size
        // alone tells which of the two is shown.
        std::vector<std::uint8_t> png = test::MakePng(64, 48, 2);
        // The large picture's address is put together from the running server's own URL, so the
        // second request comes back to the same server.
        server.Serve("/api", Reply{200, R"({"results":[{"picture":{"large":")" + server.Url("/pic") + R"("}}]})"});
        server.Serve("/pic", Reply{200, std::string(png.begin(), png.end()), "image/png"});
    }
    // This body runs before the members go, so the policy is reset and the backend dropped while
    // the server is still up.
    ~ProfileLineTest() override {
        PlayerProfileSettings::SetRunPolicy(false, "");
        engine::Http::SetBackend(nullptr);
        engine::PreferenceStore::Shared().DeleteAll();
    }

    GameObject* MakeLine() {
        return engine::Instantiate(engine::Resources::Load<GameObject>("Prefabs/UI/ProfileLine"));
    }
    // Frames in which every transfer started in one frame has ended by the next.
    void Step(int frames) {
        for (int i = 0; i < frames; ++i) {
            // Transfers started in the previous frame are finished first, and the frame then lets
            // the line act on them. As the picture's request can only follow the JSON reply, one
            // such frame is not enough to show it.
            if (engine::Http::Backend().ActiveCount() > 0)
                engine::Http::Backend().Drain(5.0);
            ctx.Step(1);
        }
    }
    static std::string NameOn(GameObject* line) {
        return line->GetTransform()->Find("Name")->GetGameObject()->GetComponent<engine::Text>()->GetText();
    }
    // The plain pointer serves as an identity: two lines show the same picture only if they hold
    // the same sprite object.
    static engine::Sprite* AvatarOn(GameObject* line) {
        return line->GetTransform()->Find("Avatar")->GetGameObject()->GetComponent<engine::Image>()->GetSprite().get();
    }

    test::SceneContext ctx;
    content_test::GameAssets assets;
    test::LoopbackHttpServer server;
};

TEST_F(ProfileLineTest, shows_the_stored_name_or_a_player_name_that_is_never_stored) {
    const struct {
        const char* stored;  // null: no record
        const char* shown;   // null: a generated "Player" name
    } cases[] = {{"Ann", "Ann"}, {"You", nullptr}, {nullptr, nullptr}, {"", nullptr}};
    // This outlives the loop passes, so the name generated in the "You" row is what later
    // generated names are compared with.
    std::string generated;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored == nullptr ? "(none)" : c.stored);
        if (c.stored != nullptr)
            KelEnumExt::SetObject(VexHostPrefKeys::UserInfo, VexUserInfoEntity(c.stored));
        else
            KelEnumExt::DeleteKey(VexHostPrefKeys::UserInfo);
        // The raw stored text is compared before and after, which would reveal a generated name
        // written back to the record.
        const std::string storedBefore = KelHostPrefs::GetString("UserInfo");
        GameObject* line = MakeLine();
        ctx.Step(1);
        const std::string name = NameOn(line);
        if (c.shown != nullptr) {
            EXPECT_EQ(name, c.shown);
        } else {
            // Searching backwards from position 0 can match only at the very start, so this is a
            // test for the prefix. The next check starts at index 6, just past "Player", and
            // allows nothing but digits: "Player42" passes, "Player4a" does not.
            ASSERT_EQ(name.rfind("Player", 0), 0u) << name;
            EXPECT_EQ(name.find_first_not_of("0123456789", 6), std::string::npos) << name;
            if (generated.empty())
                generated = name;
            EXPECT_EQ(name, generated) << "one generated name for the whole run";
        }
        EXPECT_EQ(KelHostPrefs::GetString("UserInfo"), storedBefore) << "nothing is stored";
        // The line is destroyed and a frame stepped, so that the next case starts without it.
        engine::Destroy(line);
        ctx.Step(1);
    }
}

TEST_F(ProfileLineTest, shows_a_shipped_avatar_without_touching_the_shared_random_sequence) {
    engine::Random::InitState(9);
    // With the state saved here, a single draw from the shared generator while choosing the avatar
    // would make the later comparison fail.
    const engine::RandomGenerator::State before = engine::Random::GetState();
    // The counter may already include earlier requests, so only its change is checked.
    const std::uint64_t started = engine::Http::StartedCount();
    GameObject* line = MakeLine();
    ctx.Step(3);
    engine::Sprite* avatar = AvatarOn(line);
    ASSERT_NE(avatar, nullptr);
    EXPECT_EQ(avatar->GetTexture()->Width(), 128);
    EXPECT_EQ(engine::Random::GetState(), before);
    EXPECT_EQ(engine::Http::StartedCount(), started);
    EXPECT_EQ(server.TotalHits(), 0) << "the web service is off unless the run turns it on";
}

TEST_F(ProfileLineTest, a_served_picture_replaces_the_local_one_once_and_later_lines_reuse_it) {
    // An address given by the run turns the service on even though the first argument is false.
    PlayerProfileSettings::SetRunPolicy(false, server.Url("/api"));
    GameObject* first = MakeLine();
    // A single plain frame, without waiting for transfers, catches the local avatar before the
    // served one can replace it.
    ctx.Step(1);
    engine::Sprite* local = AvatarOn(first);
    ASSERT_NE(local, nullptr);
    Step(5);
    engine::Sprite* served = AvatarOn(first);
    ASSERT_NE(served, local);
    EXPECT_EQ(served->GetTexture()->Width(), 64);
    EXPECT_EQ(served->GetTexture()->Height(), 48);
    // The corner lies outside the circle cut from the picture and must be fully transparent, while
    // (32, 24), the middle of 64 by 48, stays opaque.
    EXPECT_EQ(served->GetTexture()->GetPixel(0, 0).a, 0.0f) << "made round";
    EXPECT_EQ(served->GetTexture()->GetPixel(32, 24).a, 1.0f);
    Step(120);
    EXPECT_EQ(server.Hits("/api"), 1) << "one picture, then the stream is cancelled";
    EXPECT_EQ(server.Hits("/pic"), 1);

    GameObject* later = MakeLine();
    Step(5);
    // The later line shows the very same sprite and the hit count stays at 1, so the picture was
    // kept and not fetched again.
    EXPECT_EQ(AvatarOn(later), served);
    EXPECT_EQ(server.Hits("/api"), 1);
}

TEST_F(ProfileLineTest, a_failing_service_leaves_the_local_avatar_with_one_warning_and_no_retries) {
    // This takes the place of the good reply that the fixture set up for the same address.
    server.Serve("/api", Reply{503, "busy"});
    PlayerProfileSettings::SetRunPolicy(false, server.Url("/api"));
    engine::LogCapture log;
    GameObject* line = MakeLine();
    ctx.Step(1);
    engine::Sprite* local = AvatarOn(line);
    // The long run leaves room for a retry, which would raise the hit count or add a second
    // warning.
    Step(400);
    EXPECT_EQ(AvatarOn(line), local);
    EXPECT_EQ(server.Hits("/api"), 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "HTTP status 503"));
}

TEST_F(ProfileLineTest, the_web_service_is_used_only_when_the_run_allows_it) {
    // The settings object is shared, so the changes made in the loop outlast it.
    PlayerProfileSettings* settings = PlayerProfileSettings::Instance();
    ASSERT_NE(settings, nullptr);
    EXPECT_FALSE(settings->useWebService) << "shipped off";
    const struct {
        bool assetOn;
        bool runAllows;
        const char* runUrl;
        const char* expected;
    } cases[] = {
        {false, true, "", ""},
        {true, false, "", ""},  // headless, bot and test runs
        {true, true, "", "https://asset.example/api"},
        {false, false, "http://127.0.0.1:9/api", "http://127.0.0.1:9/api"},
    };
    for (const auto& c : cases) {
        settings->useWebService = c.assetOn;
        settings->url = "https://asset.example/api";
        // The asset's switch and the run's permission have to be on together for the asset's
        // address to be used. The last row has both off and still gets the run's own address,
        // which wins over them.
        PlayerProfileSettings::SetRunPolicy(c.runAllows, c.runUrl);
        EXPECT_EQ(PlayerProfileSettings::WebServiceUrl(), c.expected);
    }
    // The switch goes back to its shipped state, which the start of this test expects. The run
    // policy is reset by the fixture.
    settings->useWebService = false;
}

}  // namespace
