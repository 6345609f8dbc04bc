// The run's folders, the same on every platform: a data folder given for the run is made or
// refused with a log line, and the assets folder is the one given, else the program's own.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "LoopbackHttpServer.h"
#include "engine/core/Log.h"
#include "engine/platform/Paths.h"

namespace {

namespace fs = std::filesystem;
using eng::Paths::ChooseAssetsFolder;
using eng::Paths::MakeDataFolder;

// MakeDataFolder returns the path it settled on, so the result is compared as text: the two
// trailing slashes are dropped, and the missing parents "a" and "a/b" are made along with "data".
TEST(Paths, AGivenDataFolderIsMadeWhenMissing) {
    test::TempDir dir;
    const std::string nested = dir.File("a/b/data");
    eng::LogCapture log;
    EXPECT_EQ(MakeDataFolder(nested + "//"), nested);
    EXPECT_TRUE(fs::is_directory(nested));
    EXPECT_EQ(MakeDataFolder(nested), nested) << "an existing folder is used as it is";
    // One capture spans both calls, so neither making the folder nor reusing it may log.
    EXPECT_TRUE(log.Lines().empty());
}

TEST(Paths, ADataFolderThatIsAFileIsRefusedWithALogLine) {
    test::TempDir dir;
    const std::string file = dir.File("settings");
    std::ofstream(file) << "x";
    // The first path is the file itself, the second would need a folder beneath a file. The
    // capture is made anew in each pass, so the count of one belongs to a single call.
    for (const std::string& folder : {file, file + "/inside"}) {
        SCOPED_TRACE(folder);
        eng::LogCapture log;
        EXPECT_EQ(MakeDataFolder(folder), "");
        ASSERT_EQ(log.Lines().size(), 1u);
        const std::string want =
            "Paths::MakeDataFolder(): cannot use '" + folder + "' as the data folder";
        // rfind from position 0 can match only at the start, so this tests a prefix and leaves the
        // rest of the line free.
        EXPECT_EQ(log.Lines()[0].rfind(want, 0), 0u) << log.Lines()[0];
    }
}

TEST(Paths, TheAssetsFolderIsTheGivenOneElseTheProgramsOwn) {
    struct Case {
        const char* requested;
        const char* programDir;
        const char* want;
    };
    // A trailing slash goes, except from "/", which would otherwise become empty. An empty request
    // falls back to "assets" under the program's folder with one slash between, or to the relative
    // "assets" when that folder is empty too.
    const Case cases[] = {
        {"my/assets/", "/opt/game/", "my/assets"},
        {"/", "/opt/game/", "/"},
        {"", "/opt/game/", "/opt/game/assets"},
        {"", "/opt/game", "/opt/game/assets"},
        {"", "", "assets"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.requested) + " | " + c.programDir);
        EXPECT_EQ(ChooseAssetsFolder(c.requested, c.programDir), c.want);
    }
}

}  // namespace
