// The partner link: the address comes from the setting, only an address the rules allow is
// opened, and a missing or refused one is a log line that does not repeat the address.

#include "game/shell/MorvellLink.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "TestWorld.h"
#include "TraceCapture.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Config.h"

namespace {

// A click target in a world whose configuration holds at most the partner address. A null url
// leaves the setting out altogether, which is a different case from setting it to empty text. The
// configuration is provided before the link is created, so the link finds it from the start.
struct LinkWorld {
    explicit LinkWorld(const std::string* url) {
        auto config = std::make_shared<eng::Config>();
        if (url) config->Set(std::string(eng::ConfigKey::kPartnerUrl), *url);
        world.engine().Provide<eng::Config>(config);
        link = world.Create("PartnerLink")->Add<MorvellLink>();
    }
    test::TestWorld world;
    MorvellLink* link = nullptr;
};

}  // namespace

// The address has a query and a fragment, the parts most easily lost if it were taken apart and
// put together again. The trace must hold exactly one opening, with the same text.
TEST(MorvellLink, OpensTheSettingsAddressUnchanged) {
    const std::string url = "https://partner.example/safety?from=game#top";
    LinkWorld w(&url);
    // Both captures start after the world is built, so they hold only what the click causes.
    test::TraceCapture trace;
    eng::LogCapture log;
    w.link->OnClick();
    ASSERT_EQ(trace.OfKind("open-url").size(), 1u);
    EXPECT_TRUE(trace.Contains("\"url\":\"" + url + "\""));
    EXPECT_TRUE(log.Lines().empty());
}

// Unset and empty give the same line, because to the link both mean that there is no address. A
// refusal names the rule that was broken, and since the whole line is compared, an address added
// to it would fail the test. In the user info case the text before the @ is not the host: a
// browser would go to elsewhere.example.
TEST(MorvellLink, AMissingOrRefusedAddressIsALogLineAndOpensNothing) {
    struct Case {
        const char* name;
        const char* url;  // null: not set
        const char* line;
    };
    const char* kNone =
        "MorvellLink::OnClick(): no partner address is set (partner.url); nothing opened";
    for (Case c : {
             Case{"unset", nullptr, kNone},
             Case{"empty", "", kNone},
             Case{"plain http", "http://partner.example/",
                  "MorvellLink::OnClick(): the partner address is refused (not an https:// "
                  "address); nothing opened"},
             Case{"script", "javascript:alert(1)",
                  "MorvellLink::OnClick(): the partner address is refused (not an https:// "
                  "address); nothing opened"},
             Case{"user info", "https://partner.example@elsewhere.example/",
                  "MorvellLink::OnClick(): the partner address is refused (user info in the "
                  "address); nothing opened"},
             Case{"white space", "https://partner.example/a b",
                  "MorvellLink::OnClick(): the partner address is refused (white space or "
                  "control character); nothing opened"},
         }) {
        SCOPED_TRACE(c.name);
        // A string cannot be built from a null pointer, so the unset case gets an empty one that
        // is not used: the next line then passes null instead of its address.
        std::string url = c.url ? c.url : "";
        LinkWorld w(c.url ? &url : nullptr);
        test::TraceCapture trace;
        eng::LogCapture log;
        w.link->OnClick();
        EXPECT_TRUE(trace.OfKind("open-url").empty());
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_EQ(log.Lines()[0], c.line);
    }
}
