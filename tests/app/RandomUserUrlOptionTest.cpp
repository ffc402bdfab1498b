/*
 * Checks that the address option takes https to a public host but plain http only to the loopback
 * host, and that a refusal exits with 2 and names the option.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/CommandLine.h"

namespace {

TEST(RandomUserUrlOption, only_https_or_loopback_http_addresses_are_taken) {
    const struct {
        const char* url;
        bool accepted;
    } cases[] = {
        {"https://randomuser.me/api/", true},
        {"http://127.0.0.1:8000/api", true},
        {"http://localhost:8000/api", true},
        {"file:///etc/passwd", false},
        {"http://example.com/api", false},
        {"ftp://127.0.0.1/api", false},
        {"not an address", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        app::ParseResult result = app::ParseCommandLine({"--headless", "--random-user-url", c.url});
        if (c.accepted) {
            EXPECT_FALSE(result.exitCode.has_value()) << result.message;
            // An accepted address is kept exactly as typed.
            EXPECT_EQ(result.options.randomUserUrl, c.url);
        } else {
            // Leaves the test before the dereference below if a bad address was accepted.
            ASSERT_TRUE(result.exitCode.has_value());
            EXPECT_EQ(*result.exitCode, 2);
            EXPECT_NE(result.message.find("--random-user-url"), std::string::npos) << result.message;
        }
    }
}

}  // namespace
