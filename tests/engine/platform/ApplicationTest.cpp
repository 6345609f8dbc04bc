#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestWorld.h"
#include "TraceCapture.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/Services.h"

namespace {

using eng::Application;

TEST(Application, OpensOnlyPlainHttpsAddresses) {
    const std::string longUrl = "https://example.com/" + std::string(2048, 'a');
    struct Case {
        std::string url;
        bool ok;
    };
    const Case cases[] = {
        {"https://example.com", true},
        {"https://example.com/path?q=1&r=%20#top", true},
        {"https://example.com:8443/", true},
        {"https://example.com/" + std::string(2048 - 20, 'a'), true},  // exactly 2 KiB
        {longUrl, false},
        {"http://example.com", false},
        {"HTTPS://example.com", false},
        {"javascript:alert(1)", false},
        {"file:///etc/passwd", false},
        {"example.com", false},
        {"", false},
        {"https://", false},
        {"https:///path", false},
        {" https://example.com", false},
        {"https://example.com/a b", false},
        {"https://example.com/\tx", false},
        {"https://example.com/\nx", false},
        {"https://example.com/\rx", false},
        {std::string("https://example.com/\0x", 22), false},
        {"https://example.com/\x7f", false},
        {"https://example.com/\xc2\xa0", false},      // no-break space
        {"https://example.com/\xe2\x80\xa8", false},  // line separator
        {"https://exаmple.com/", false},              // Cyrillic a
        {"https://example.com\\@evil.example/", false},
        {"https://example.com@evil.example/", false},
        {"https://user:pass@example.com/", false},
        {"https://example.com/a@b", true},  // '@' in the path is harmless
    };
    for (const Case& c : cases) {
        std::string why;
        EXPECT_EQ(Application::IsOpenableUrl(c.url, why), c.ok) << "'" << c.url << "' " << why;
        EXPECT_EQ(why.empty(), c.ok);
    }
}

TEST(Application, HeadlessRecordsOpensInTheTrace) {
    test::TestWorld world;
    eng::ProvideService<Application>(world.engine(), std::make_shared<eng::DesktopApplication>());
    test::TraceCapture trace;
    eng::LogCapture log;
    EXPECT_TRUE(Application::Current().OpenURL("https://partner.example/games"));
    EXPECT_FALSE(Application::Current().OpenURL("https://x.example/\n<script>"));
    auto lines = trace.OfKind("open-url");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("\"url\":\"https://partner.example/games\""), std::string::npos);
    EXPECT_NE(lines[1].find("\"refused\""), std::string::npos);
    EXPECT_EQ(lines[1].find("script"), std::string::npos);  // the hostile text is not echoed
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(log.Contains("Application::OpenURL(): refused"));
}

TEST(Application, HandsSafeAddressesToTheBrowserAndLogsWhyItFailed) {
    test::TestWorld world;
    std::vector<std::string> opened;
    bool works = true;
    eng::ProvideService<Application>(
        world.engine(),
        std::make_shared<eng::DesktopApplication>([&](const std::string& url, std::string& error) {
            opened.push_back(url);
            if (!works) error = "no browser here";
            return works;
        }));
    test::TraceCapture trace;
    eng::LogCapture log;
    EXPECT_TRUE(Application::Current().OpenURL("https://partner.example/games"));
    EXPECT_FALSE(Application::Current().OpenURL("http://partner.example/games"));
    works = false;
    EXPECT_FALSE(Application::Current().OpenURL("https://partner.example/more"));
    EXPECT_EQ(opened, (std::vector<std::string>{"https://partner.example/games",
                                                "https://partner.example/more"}));
    EXPECT_NE(trace.OfKind("open-url")[0].find("\"browser\":true"), std::string::npos);
    EXPECT_EQ(log.Lines().back(),
              "Application::OpenURL(): the system could not open it: no browser here");
}

TEST(Application, QuitEndsTheLoopWithExitCodeZero) {
    test::TestWorld world;
    test::TraceCapture trace;
    world.Step();
    EXPECT_FALSE(world.engine().QuitRequested());
    Application::Current().Quit();
    EXPECT_TRUE(world.engine().QuitRequested());
    EXPECT_EQ(world.engine().ExitCode(), 0);
    EXPECT_EQ(trace.OfKind("quit").size(), 1u);
}

}  // namespace
