/*
 * Runs the whole game beside a loopback server and checks whether any HTTP transfer starts. The
 * assets are copied to a temporary folder and their profile settings rewritten to turn the web
 * service on, so a run that stays offline does so despite its settings. Only the case that passes
 * a service address in its options is expected to connect.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/CommandLine.h"
#include "app/GameRun.h"
#include "engine/app/Application.h"
#include "engine/assets/AssetPaths.h"
#include "engine/platform/http/Http.h"
#include "game/level/PlayerProfileSettings.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

// A copy of the game's assets whose profile settings turn the web service on, pointed at `url`.
fs::path AssetsWithWebServiceOn(const std::string& url) {
    const fs::path root = test::FreshTempFolder("no-connection");
    const char* assets = std::getenv("DODGEBALL_ASSETS");  // set by the test runner; else the working folder's
    fs::copy(fs::path(assets != nullptr ? assets : "assets"), root / "assets", fs::copy_options::recursive);
    // Replaces the copied settings file. The temporary stream closes at the end of the statement,
    // so the run finds the file complete.
    std::ofstream(root / "assets" / "Resources" / "Settings" / "PlayerProfileSettings.json")
        << R"({ "kind": "PlayerProfileSettings", "useWebService": true, "url": ")" << url << R"(" })";
    return root;
}

TEST(NoConnectionRun, headless_and_bot_runs_open_no_connection_even_with_the_web_service_turned_on) {
    test::LoopbackHttpServer server;
    const fs::path root = AssetsWithWebServiceOn(server.Url("/api"));
    struct Case {
        const char* name;
        bool autoplay;
        std::string runUrl;
        bool connects;
    };
    const Case cases[] = {
        {"a headless run", false, "", false},
        {"a headless bot run", true, "", false},
        {"a headless run given a service address", false, server.Url("/api"), true},
    };
    const fs::path shippedAssets = engine::AssetPaths::Root();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        app::Options options;
        options.headless = true;
        options.autoplay = c.autoplay;
        options.seed = 3;
        options.frames = 90;
        options.assetsDir = (root / "assets").string();
        // The first four characters of the address keep the third case's data folder apart from
        // the first's, as neither has the bot.
        options.dataDir =
            (root / (std::string("data-") + (c.autoplay ? "bot" : "plain") + c.runUrl.substr(0, 4))).string();
        options.randomUserUrl = c.runUrl;
        // Taken before the run, so that only transfers started by this case count.
        const std::uint64_t started = engine::Http::StartedCount();
        engine::Application::ResetQuit();
        ASSERT_EQ(app::RunGame(options), 0);
        EXPECT_EQ(engine::Http::StartedCount() > started, c.connects);
        if (!c.connects) {
            // The cases share one server, so the connecting case stays last: its hits could
            // otherwise show up here.
            EXPECT_EQ(server.TotalHits(), 0);
        }
    }
    // These settings are static and outlive the test, so they are put back by hand.
    PlayerProfileSettings::SetRunPolicy(false, "");
    engine::Http::SetWaitForTransfers(false);
    engine::AssetPaths::SetRoot(shippedAssets);  // the runs after this one in the process read the shipped files
    fs::remove_all(root);
}

}  // namespace
