// The persist hook: told once for each durable write (replace, create, append), with the
// file's path, and never for a write that failed or a create that found the file there.

#include "engine/platform/Persistence.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LoopbackHttpServer.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/JsonLinesFile.h"

namespace {

// Records the reported paths in call order, repeats included. The hook and the injected failure
// are set through static calls and outlast a test, so TearDown clears both, even after a failed
// ASSERT.
struct PersistenceFixture : ::testing::Test {
    void SetUp() override {
        eng::Persistence::SetHook([this](const std::string& path) { written.push_back(path); });
    }
    void TearDown() override {
        // The hook holds this fixture's address, so it has to go before the fixture is destroyed.
        eng::Persistence::SetHook(nullptr);
        eng::AtomicFile::SetFailure(std::nullopt);
    }
    std::vector<std::string> written;
    test::TempDir dir;
};

TEST_F(PersistenceFixture, EachDurableWriteIsReportedOnce) {
    using eng::AtomicFile;
    std::string error;
    const std::string settings = dir.File("settings.json");
    const std::string id = dir.File("analytics-client-id");
    const std::string record = dir.File("attempts.jsonl");
    ASSERT_TRUE(AtomicFile::Write(settings, "{}", error)) << error;
    ASSERT_EQ(AtomicFile::Create(id, "abc\n", error), AtomicFile::CreateStatus::Created) << error;
    // This call finds the file from the line before and reports nothing, so five calls leave four
    // entries.
    ASSERT_EQ(AtomicFile::Create(id, "def\n", error), AtomicFile::CreateStatus::Exists);
    ASSERT_TRUE(eng::JsonLinesFile::Append(record, R"({"run":1})", error)) << error;
    ASSERT_TRUE(eng::JsonLinesFile::Append(record, R"({"run":2})", error)) << error;
    // Comparing the whole vector checks order as well as count: the record file appears twice,
    // once for each appended line.
    EXPECT_EQ(written, (std::vector<std::string>{settings, id, record, record}));
}

TEST_F(PersistenceFixture, AFailedWriteIsNotReported) {
    using eng::AtomicFile;
    const std::string settings = dir.File("settings.json");
    // FolderSynced is not in the list because a write that fails there has already put its new
    // contents in place.
    for (AtomicFile::Step step : {AtomicFile::Step::Opened, AtomicFile::Step::Chunk,
                                  AtomicFile::Step::Synced, AtomicFile::Step::Renamed}) {
        SCOPED_TRACE(static_cast<int>(step));
        // The failure stays set until it is replaced or cleared, so it hits both the Write and the
        // Create of this pass.
        AtomicFile::SetFailure(step);
        std::string error;
        EXPECT_FALSE(AtomicFile::Write(settings, "{\"a\":1}", error));
        if (step != AtomicFile::Step::Renamed) {  // Create renames nothing
            // The same name serves every pass, which works only while no Create succeeds: a file
            // left behind would turn the next result into Exists.
            EXPECT_EQ(AtomicFile::Create(dir.File("id"), "x", error),
                      AtomicFile::CreateStatus::Failed);
        }
    }
    // With the injected failure cleared, the append can fail only because its folder is missing.
    AtomicFile::SetFailure(std::nullopt);
    std::string error;
    EXPECT_FALSE(
        eng::JsonLinesFile::Append(dir.File("no-such-folder/attempts.jsonl"), "{}", error));
    // Nothing empties the vector along the way, so this one check covers every failed call above.
    EXPECT_TRUE(written.empty());
}

TEST_F(PersistenceFixture, NoHookMeansNothingIsCalled) {
    // Takes out the hook that SetUp installed; the write must still succeed without one.
    eng::Persistence::SetHook(nullptr);
    std::string error;
    ASSERT_TRUE(eng::AtomicFile::Write(dir.File("settings.json"), "{}", error)) << error;
    EXPECT_TRUE(written.empty());
}

}  // namespace
