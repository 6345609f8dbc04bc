// The request rules that hold whatever transport carries a request, fed what a transport's
// parser would read: the address's text, its scheme and host, loopback hosts, and what a
// finished request comes to.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/platform/HttpClient.h"
#include "engine/platform/HttpPolicy.h"

namespace {

namespace HttpPolicy = eng::HttpPolicy;

TEST(HttpPolicy, TheTextOfAnAddressIsCheckedBeforeAnyParserReadsIt) {
    struct Case {
        std::string url;
        const char* why;  // null: passes
    };
    const Case cases[] = {
        {"https://games.example/a?b=c#d", nullptr},
        {"not checked for sense here", "white space or control character in the address"},
        {"https://games.example/\tx", "white space or control character in the address"},
        {std::string("https://games.example/\0x", 23),
         "white space or control character in the address"},
        {"https://games.example/\x7f", "white space or control character in the address"},
        {"https://games.example/" + std::string(HttpPolicy::kMaxUrlBytes, 'a'), "address too long"},
        {"https://" + std::string(HttpPolicy::kMaxUrlBytes - 8, 'a'), nullptr},
    };
    for (const Case& c : cases) {
        // Cut to 40 characters so that the entries of maximum length do not flood a failure
        // message.
        SCOPED_TRACE(c.url.substr(0, 40));
        std::string why;
        EXPECT_EQ(HttpPolicy::CheckText(c.url, why), c.why == nullptr);
        // A passing address must leave the reason empty.
        EXPECT_EQ(why, c.why ? c.why : "");
    }
}

TEST(HttpPolicy, HttpsGoesAnywhereAndPlainHttpOnlyToLoopback) {
    struct Case {
        const char* url;
        const char* scheme;
        const char* host;
        const char* why;  // null: allowed
    };
    // Scheme and host are given as a parser would report them, next to the text they came from.
    // The ftp row names a loopback host and is still refused, so loopback loosens the rule for
    // http only. In the last two rows the parsed parts look fine and the text alone decides: one
    // spells the scheme in capitals, the other lacks the slashes.
    const Case cases[] = {
        {"https://games.example/ad.php", "https", "games.example", nullptr},
        {"http://127.0.0.1:8080/x", "http", "127.0.0.1", nullptr},
        {"http://[::1]/x", "http", "[::1]", nullptr},
        {"http://localhost/x", "http", "localhost", nullptr},
        {"http://games.example/", "http", "games.example",
         "plain http is only allowed to a loopback address"},
        {"ftp://127.0.0.1/x", "ftp", "127.0.0.1", "scheme 'ftp' is not allowed"},
        // The parser lower-cased a scheme the text spells otherwise.
        {"HTTPS://games.example/", "https", "games.example", "not a valid address"},
        {"https:games.example", "https", "games.example", "not a valid address"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        std::string why;
        EXPECT_EQ(HttpPolicy::CheckParts(c.url, c.scheme, c.host, why), c.why == nullptr);
        EXPECT_EQ(why, c.why ? c.why : "");
    }
}

TEST(HttpPolicy, KnowsLoopbackHosts) {
    struct Case {
        const char* host;
        bool loopback;
    };
    // The whole 127 block counts, and the IPv6 loopback counts in short, full and bracketed form,
    // but an IPv4 loopback mapped into IPv6 does not. "localhost.example" and "127.0.0.1.example"
    // begin like loopback hosts and are ordinary names, so comparing only the start would let them
    // through. "" and "[]" leave no host to compare and must give false.
    const Case cases[] = {
        {"localhost", true},
        {"127.0.0.1", true},
        {"127.255.3.4", true},
        {"::1", true},
        {"[::1]", true},
        {"0:0:0:0:0:0:0:1", true},
        {"128.0.0.1", false},
        {"10.0.0.1", false},
        {"[::2]", false},
        {"::ffff:127.0.0.1", false},
        {"localhost.example", false},
        {"127.0.0.1.example", false},
        {"", false},
        {"[]", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.host);
        EXPECT_EQ(HttpPolicy::IsLoopbackHost(c.host), c.loopback);
    }
}

TEST(HttpPolicy, AFinishedRequestIsOkOnlyWithA2xxAnswerWithinTheCap) {
    struct Case {
        const char* name;
        long status;
        bool tooLarge;
        const char* transportError;
        bool ok;
        const char* error;
    };
    // The rows fix which cause wins: the size cap comes first, then the transport's own error,
    // then the status. A transfer cut off at the cap may also make the transport report a write
    // failure, and the caller should still read about the size. 199 and 302 lie outside the 2xx
    // range on either side, and status 0 stands for a request that got no answer.
    const Case cases[] = {
        {"200", 200, false, "", true, ""},
        {"204", 204, false, "", true, ""},
        {"404", 404, false, "", false, "HTTP status 404"},
        {"302 is not followed", 302, false, "", false, "HTTP status 302"},
        {"199", 199, false, "", false, "HTTP status 199"},
        {"too large", 200, true, "", false, "answer larger than 1024 bytes"},
        {"too large beats the transport's word", 200, true, "Failure writing output", false,
         "answer larger than 1024 bytes"},
        {"the transport failed", 0, false, "Connection refused", false, "Connection refused"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        eng::HttpResponse r;
        // The last argument is the cap, and it reappears in the error text as "1024 bytes".
        HttpPolicy::Finish(r, c.status, c.tooLarge, c.transportError, "body", 1024);
        EXPECT_EQ(r.ok, c.ok);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.error, c.error);
        // The same body is handed in for each row, so on a failure it has to be dropped: the
        // optional is then unset, which differs from an empty body.
        EXPECT_EQ(r.body, c.ok ? std::optional<std::string>("body") : std::nullopt);
    }
}

}  // namespace
