/*
 * Runs real transfers against a server on the loopback address and checks what a caller of
 * engine::HttpRequest sees. The fixture installs a curl backend before each test and takes it away
 * afterwards. A transfer has two stages: the backend's Drain lets it run, then Http::Poll hands
 * its result to the request, so a test that wants an answer has to call both in that order. A
 * refused address or an abort finishes the request without a poll.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/platform/http/CurlHttpBackend.h"
#include "engine/platform/http/Http.h"
#include "engine/platform/http/HttpAddress.h"
#include "engine/platform/http/HttpRequest.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/TempFolder.h"

namespace {

using Reply = test::LoopbackHttpServer::Reply;

// Name lookups go to a closed loopback port, so an unknown host fails without a packet leaving the machine.
class HttpRequestTest : public testing::Test {
protected:
    void SetUp() override {
        engine::CurlHttpBackend::Settings settings;
        settings.dnsOverHttpsUrl = "https://127.0.0.1:" + std::to_string(closed.Port()) + "/dns-query";
        engine::Http::SetBackend(std::make_unique<engine::CurlHttpBackend>(settings));
    }
    // Runs before the fixture's members are destroyed, so the backend is taken out while the
    // server and the closed port still exist.
    void TearDown() override { engine::Http::SetBackend(nullptr); }

    // Waits for the transfers of the server, then publishes them the way a frame does.
    static void Finish(engine::HttpRequest& request) {
        // Drain comes first because Poll can publish only what has finished. The limit of 100
        // rounds lets a request that never ends fail the caller's IsDone check instead of hanging
        // the run.
        for (int i = 0; i < 100 && !request.IsDone(); ++i) {
            engine::Http::Backend().Drain(5.0);
            engine::Http::Poll();
        }
    }

    test::RefusingPort closed;
    test::LoopbackHttpServer server;
};

// Half a second for both limits lets the stalled row end by timeout quickly. The body cap stays as
// Text() sets it.
engine::HttpOptions Quick() {
    engine::HttpOptions options = engine::HttpOptions::Text();
    options.timeoutSeconds = 0.5;
    options.connectTimeoutSeconds = 0.5;
    return options;
}

TEST_F(HttpRequestTest, each_answer_of_the_server_gives_its_result_and_a_clear_error) {
    const std::string big(70 * 1024, 'x');
    server.Serve("/ok", Reply{200, R"({"results":[]})"});
    server.Serve("/missing", Reply{404, "gone"});
    server.Serve("/busy", Reply{503, "later"});
    server.Serve("/big", Reply{200, big});
    server.Serve("/hop1", Reply{302, "", "text/plain", server.Url("/hop2")});
    server.Serve("/hop2", Reply{301, "", "text/plain", server.Url("/ok")});
    server.Serve("/loop", Reply{302, "", "text/plain", server.Url("/loop")});
    server.Serve("/to-file", Reply{302, "", "text/plain", "file:///etc/passwd"});
    server.Serve("/to-plain-web", Reply{302, "", "text/plain", "http://192.0.2.1/api"});
    server.Serve("/stall", Reply{200, "", "text/plain", "", true});

    struct Case {
        const char* name;
        std::string url;
        bool succeeded;
        long status;
        const char* errorPart;
        std::string body;
    };
    // Doubles as the expected error text, so the message has to quote the address in full. It must
    // outlive the table, which keeps a pointer into it.
    const std::string refused = "http://127.0.0.1:" + std::to_string(closed.Port()) + "/api";
    // The status is that of the last answer received: a redirect that is not followed leaves 302
    // and an oversized body (71680 bytes against a cap of 65536) leaves 200, though both fail.
    // With no answer, as for the stalled server, the refused port and the unknown host, it is 0.
    const std::vector<Case> cases = {
        {"a 200 answer", server.Url("/ok"), true, 200, "", R"({"results":[]})"},
        {"a 404 answer", server.Url("/missing"), false, 404, "HTTP status 404", ""},
        {"a 503 answer", server.Url("/busy"), false, 503, "HTTP status 503", ""},
        {"a body over the cap", server.Url("/big"), false, 200, "larger than 65536 bytes", ""},
        {"two redirects", server.Url("/hop1"), true, 200, "", R"({"results":[]})"},
        {"endless redirects", server.Url("/loop"), false, 302, "more than 3 redirects", ""},
        {"a redirect to a file", server.Url("/to-file"), false, 302, "refused", ""},
        {"a redirect to plain http elsewhere", server.Url("/to-plain-web"), false, 302, "refused", ""},
        {"a stalled server", server.Url("/stall"), false, 0, "timed out", ""},
        {"a refused port", refused, false, 0, refused.c_str(), ""},
        {"an unknown host", "https://no-such-host.invalid/api", false, 0, "resolve", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::HttpRequest request = engine::HttpRequest::Get(c.url, Quick());
        Finish(request);
        ASSERT_TRUE(request.IsDone());
        EXPECT_EQ(request.Succeeded(), c.succeeded) << request.Error();
        EXPECT_EQ(request.ResponseCode(), c.status);
        if (c.succeeded) {
            EXPECT_EQ(request.Error(), "");
            EXPECT_EQ(request.Text(), c.body);
        } else {
            EXPECT_NE(request.Error().find(c.errorPart), std::string::npos) << request.Error();
            EXPECT_NE(request.Error().find("GET "), std::string::npos) << request.Error();
            // A failure drops the body the server sent: the 404 answer carries "gone", yet the
            // request shows nothing.
            EXPECT_TRUE(request.Body().empty());
        }
    }
    EXPECT_EQ(server.Hits("/loop"), 4) << "the first request and three redirects, no more";
    EXPECT_EQ(engine::Http::Backend().ActiveCount(), 0);
}

TEST_F(HttpRequestTest, addresses_that_must_not_be_fetched_are_refused_before_anything_is_opened) {
    const std::filesystem::path secret = test::FreshTempFolder("http") / "secret.txt";
    std::ofstream(secret) << "secret";
    const std::vector<std::string> urls = {
        "file://" + secret.string(),
        "FILE://" + secret.string(),
        "http://192.0.2.1/api",
        "http://127.0.0.1.example.com/api",
        "http://127.0.0.1@example.com/api",
        "ftp://127.0.0.1/x",
        "gopher://127.0.0.1:70/",
        "https://exa mple.com/",
        "https://example.com\\@127.0.0.1/",
        "http://127.1/",
        "https:///nohost",
        "https://example.com:99999/",
        "",
        "no scheme at all",
    };
    const std::uint64_t startedBefore = engine::Http::StartedCount();
    for (const std::string& url : urls) {
        SCOPED_TRACE(url);
        engine::HttpRequest request = engine::HttpRequest::Get(url);
        EXPECT_TRUE(request.IsDone()) << "refused at once, before any frame";
        EXPECT_FALSE(request.Succeeded());
        EXPECT_NE(request.Error().find("refused"), std::string::npos) << request.Error();
        EXPECT_TRUE(request.Body().empty());
    }
    EXPECT_EQ(engine::Http::StartedCount(), startedBefore);
    EXPECT_EQ(engine::Http::Backend().ActiveCount(), 0);
    EXPECT_EQ(server.TotalHits(), 0);
    std::filesystem::remove(secret);
}

// Calls the check directly, without a request. Plain http passes for three spellings of loopback,
// and the upper-case HTTPS row shows that the case of the scheme does not matter.
TEST_F(HttpRequestTest, loopback_plain_http_and_https_anywhere_pass_the_address_rules) {
    for (const char* url : {"http://127.0.0.1:8080/api", "http://localhost/api", "http://[::1]:9/x",
                            "HTTPS://Example.com/api", "https://example.com"}) {
        std::string reason;
        EXPECT_TRUE(engine::HttpAddress::Check(url, reason)) << url << ": " << reason;
    }
}

TEST_F(HttpRequestTest, an_aborted_or_destroyed_request_never_changes_again) {
    server.Serve("/stall", Reply{200, "", "text/plain", "", true});
    engine::HttpRequest aborted = engine::HttpRequest::Get(server.Url("/stall"));
    {
        engine::HttpRequest dropped = engine::HttpRequest::Get(server.Url("/stall"));
        // Gives both stalled transfers time to get under way, so that one is destroyed and the
        // other aborted in mid-flight.
        engine::Http::Backend().Drain(0.2);
    }
    aborted.Abort();
    EXPECT_TRUE(aborted.IsDone());
    EXPECT_FALSE(aborted.Succeeded());
    EXPECT_NE(aborted.Error().find("aborted"), std::string::npos);
    EXPECT_EQ(engine::Http::Backend().ActiveCount(), 0);
    // A poll after the abort must not replace its error with a result of the transfer.
    engine::Http::Poll();
    EXPECT_NE(aborted.Error().find("aborted"), std::string::npos);
}

TEST_F(HttpRequestTest, a_finished_transfer_is_published_only_by_poll) {
    server.Serve("/ok", Reply{200, "hello"});
    engine::HttpRequest request = engine::HttpRequest::Get(server.Url("/ok"));
    engine::Http::Backend().Drain(5.0);
    EXPECT_FALSE(request.IsDone()) << "a result never appears between two polls";
    engine::Http::Poll();
    EXPECT_TRUE(request.Succeeded());
    EXPECT_EQ(request.Text(), "hello");
}

}  // namespace
