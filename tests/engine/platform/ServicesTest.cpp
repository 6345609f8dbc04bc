// A service a front end forgot is named in the log: at the start-up check for what the front
// end was expected to provide, or when its offline stand-in is first taken, once either way.
// Worlds that chose the stand-ins (the test world) take them without a word.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "TestWorld.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/HttpClient.h"
#include "engine/platform/Services.h"
#include "engine/platform/SettingsStore.h"

using namespace eng;

// Per-engine state that is nobody's to provide: made where first asked for.
namespace probe {
struct Tally {
    int n = 0;
};
}  // namespace probe

namespace {

using probe::Tally;

const std::string kNoHttp =
    "Engine::CheckServices(): no eng::HttpClient was provided by the front end; using its "
    "offline stand-in";
const std::string kNoSettingsAtFirstUse =
    "CurrentService(): no eng::SettingsStore was provided by the front end; using its offline "
    "stand-in";

TEST(Services, TheStartUpCheckNamesEachExpectedServiceNobodyProvidedOnce) {
    LogCapture log;
    Engine engine;
    engine.ExpectService<SettingsStore>();
    engine.ExpectService<HttpClient>();
    ProvideService<SettingsStore>(engine, std::make_shared<MemorySettingsStore>());

    EXPECT_EQ(engine.CheckServices(), 1u);
    EXPECT_EQ(log.Lines(), std::vector<std::string>{kNoHttp});
    // Taking the stand-in later, or checking again, adds nothing: it was named already.
    HttpClient::Current();
    EXPECT_EQ(engine.CheckServices(), 1u);
    EXPECT_EQ(log.Lines(), std::vector<std::string>{kNoHttp});
}

TEST(Services, AStandInTakenAtFirstUseIsLoggedAndStillCountsAsMissing) {
    LogCapture log;
    Engine engine;
    SettingsStore& first = SettingsStore::Current();
    EXPECT_EQ(&SettingsStore::Current(), &first);
    EXPECT_EQ(log.Lines(), std::vector<std::string>{kNoSettingsAtFirstUse});

    engine.ExpectService<SettingsStore>();
    EXPECT_EQ(engine.CheckServices(), 1u);  // the stand-in is no front end's service
    EXPECT_EQ(log.Lines(), std::vector<std::string>{kNoSettingsAtFirstUse});

    // Provided for real after all: nothing is missing any more.
    ProvideService<SettingsStore>(engine, std::make_shared<MemorySettingsStore>());
    EXPECT_NE(&SettingsStore::Current(), &first);
    EXPECT_EQ(engine.CheckServices(), 0u);
    EXPECT_EQ(log.Lines(), std::vector<std::string>{kNoSettingsAtFirstUse});
}

TEST(Services, StateNobodyProvidesIsMadeSilentlyUnlessExpected) {
    LogCapture log;
    Engine engine;
    CurrentService<Tally, Tally>().n = 3;
    EXPECT_EQ((CurrentService<Tally, Tally>().n), 3);
    EXPECT_TRUE(log.Lines().empty());

    // Expected of the front end, though: made at first use, then named by the check.
    engine.ExpectService<Tally>();
    EXPECT_EQ(engine.CheckServices(), 1u);
    EXPECT_EQ(log.Lines(),
              std::vector<std::string>{"Engine::CheckServices(): no probe::Tally was "
                                       "provided by the front end; using its offline stand-in"});
}

TEST(Services, WorldsThatChoseTheStandInsTakeThemQuietly) {
    struct Case {
        const char* what;
        bool standIns;
        size_t lines;
    };
    const Case cases[] = {
        {"the test world's default", true, 0},
        {"a world that did not choose them", false, 2},  // the first use, then the check
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LogCapture log;
        test::WorldSystems systems;
        systems.offlineStandIns = c.standIns;
        test::TestWorld world({}, 1.0f / 60.0f, systems);
        EXPECT_EQ(world.engine().UsesOfflineStandIns(), c.standIns);
        SettingsStore::Current();
        world.engine().ExpectService<HttpClient>();
        EXPECT_EQ(world.engine().CheckServices(), 1u);
        EXPECT_EQ(log.Lines().size(), c.lines);
    }
}

}  // namespace
