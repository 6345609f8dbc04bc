// The record file: every run reads back as it was written; a torn last line (a write cut short)
// is skipped with a note and nothing else is lost, also after the next run is appended; lines
// that are not runs are refused one by one.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "TestWorld.h"
#include "TrainingTestKit.h"
#include "engine/core/Log.h"
#include "engine/platform/JsonLinesFile.h"
#include "game/training/TrainingRecord.h"

namespace {

namespace fs = std::filesystem;
using trainingtest::SampleRuns;

// A fresh folder for each test, removed with everything in it when the test ends. The process id
// keeps test processes running side by side apart, and the counter does the same for folders
// within one process.
struct Folder {
    fs::path path;
    Folder() {
        static int n = 0;
        path = fs::temp_directory_path() /
               ("gs-trainfile-" + std::to_string(getpid()) + "-" + std::to_string(++n));
        // Clears what an earlier process with the same id may have left; an old record would add
        // runs to the new one.
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~Folder() { fs::remove_all(path); }
    std::string File() const { return (path / kTrainingRecordFile).string(); }
};

// Appends one line per run, as the game's record grows. A failed ASSERT leaves this helper but not
// the calling test, which goes on to its own checks.
void Write(const std::string& path, const std::vector<TrainingRun>& runs) {
    for (const TrainingRun& run : runs) {
        std::string error;
        ASSERT_TRUE(eng::JsonLinesFile::Append(path, run.ToJsonLine(), error)) << error;
    }
}

TEST(TrainingRecordFile, EveryRunReadsBackAsItWasWritten) {
    Folder f;
    const auto runs = SampleRuns();
    Write(f.File(), runs);
    const RecordRead back = ReadTrainingRecord(f.File());
    EXPECT_EQ(back.status, RecordRead::Status::Ok);
    EXPECT_EQ(back.skipped, 0u);
    EXPECT_EQ(back.runs, runs);
    // Owner-only: the record names learners.
    struct stat st {};
    ASSERT_EQ(::stat(f.File().c_str(), &st), 0);
    // The mask drops the file type bits; 0600 is read and write for the owner and nothing for
    // group or others.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST(TrainingRecordFile, ATornLastLineIsSkippedWithANoteAndTheNextRunStaysWhole) {
    Folder f;
    const auto runs = SampleRuns();
    Write(f.File(), {runs[0], runs[1]});
    // A crash in the middle of writing the third run.
    const std::string third = runs[2].ToJsonLine();
    {
        std::ofstream out(f.File(), std::ios::app | std::ios::binary);
        out << third.substr(0, third.size() / 2);
    }
    std::vector<std::string> logs;
    const int sink = eng::LogRouter::AddSink([&](std::string_view l) { logs.emplace_back(l); });
    RecordRead torn = ReadTrainingRecord(f.File());
    EXPECT_EQ(torn.status, RecordRead::Status::Ok);
    EXPECT_EQ(torn.runs, (std::vector<TrainingRun>{runs[0], runs[1]}));
    EXPECT_EQ(torn.skipped, 1u);
    ASSERT_EQ(torn.notes.size(), 1u);
    EXPECT_EQ(torn.notes[0], "line 3 was cut short while it was written; skipped");
    ASSERT_FALSE(logs.empty());
    EXPECT_EQ(logs.back(), "ScanTrainingRecord(): '" + f.File() + "': " + torn.notes[0]);

    // The next run ends the torn line first: it is not glued to it.
    Write(f.File(), {runs[2]});
    RecordRead after = ReadTrainingRecord(f.File());
    eng::LogRouter::RemoveSink(sink);
    EXPECT_EQ(after.runs, runs);
    EXPECT_EQ(after.skipped, 1u);
    ASSERT_EQ(after.notes.size(), 1u);
    EXPECT_EQ(after.notes[0], "line 3 is not a training run (not a JSON object); skipped");
}

TEST(TrainingRecordFile, LinesThatAreNotRunsAreRefusedOneByOne) {
    const std::string good = SampleRuns()[0].ToJsonLine();
    // Replaces the first match in a good line. Text that is not found fails the test, because the
    // unchanged line would otherwise be parsed as a valid run.
    auto with = [&](const std::string& from, const std::string& to) {
        std::string line = good;
        const size_t at = line.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return at == std::string::npos ? line : line.replace(at, from.size(), to);
    };
    struct Case {
        std::string line;
        const char* why;
    };
    // Apart from the first, each case changes one field of a valid line, so the reason must name
    // that field. The run id, for example, gets an x, which is no hex digit, and keeps its length.
    const Case cases[] = {
        {"[1,2]", "not a JSON object"},
        {with("\"v\":1", "\"v\":2"), "not a record of version 1"},
        {with("\"run\":\"1b4e28ba", "\"run\":\"xb4e28ba"), "run is not a UUID"},
        {with("\"learner\":\"0123456789abcdef0123456789abcdef\"", "\"learner\":\"\""),
         "learner is empty, too long or not UTF-8"},
        {with("\"learner\":\"0123456789abcdef0123456789abcdef\"", "\"learner\":\"a\\nb\""),
         "learner holds a control character"},
        {with("\"start\":\"" + SampleRuns()[0].start.ToText() + "\"", "\"start\":\"yesterday\""),
         "start is not a date and time"},
        {with("\"playSeconds\":180.0", "\"playSeconds\":-1"), "playSeconds is not a time"},
        {with("\"ended\":\"menu\"", "\"ended\":\"MENU\""), "ended is not one of its names"},
        {with("\"failed\":[\"FACEBREAK\"", "\"failed\":[\"NONE\""), "failed holds an unknown"},
        {with("\"category\":\"EyeGear\"", "\"category\":\"Hat\""),
         "category is not one of its names"},
        {with("\"outcome\":\"accident\"", "\"outcome\":1"), "outcome is not one of its names"},
        {with("\"answer\":\"carry-on\"", "\"answer\":\"maybe\""), "answer is not one of"},
        {with("\"resolved\":true", "\"resolved\":\"yes\""), "resolved is not true or false"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        std::string why;
        EXPECT_FALSE(TrainingRun::FromJsonLine(c.line, why));
        // A match at position 0 means the reason starts with the expected text; more may follow
        // it.
        EXPECT_EQ(why.rfind(c.why, 0), 0u) << why;
    }
    std::string why;
    // The unedited line is accepted, so the refusals above come from the edits.
    EXPECT_TRUE(TrainingRun::FromJsonLine(good, why)) << why;
}

TEST(TrainingRecordFile, AMissingRecordIsNoErrorAndAnUnreadableOneIsSaid) {
    Folder f;
    // A missing record has its own status, so a first start can be told from a record that is
    // there but cannot be read.
    EXPECT_EQ(ReadTrainingRecord(f.File()).status, RecordRead::Status::Missing);
    fs::create_directories(f.File());  // a folder where the file should be
    const RecordRead r = ReadTrainingRecord(f.File());
    EXPECT_EQ(r.status, RecordRead::Status::Unreadable);
    EXPECT_EQ(r.notes.size(), 1u);
    std::string error;
    // Writing to the same path fails too, and must say why through the error text.
    EXPECT_FALSE(eng::JsonLinesFile::Append(f.File(), "{}", error));
    EXPECT_FALSE(error.empty());
}

// The record is read as a stream: a file larger than the old whole-file limit reads, and a line
// longer than a run can be is skipped alone, with a note.
TEST(TrainingRecordFile, ARecordOfAnyLengthReadsAndAnOverlongLineIsSkippedAlone) {
    Folder f;
    const auto runs = SampleRuns();
    {
        std::ofstream out(f.File(), std::ios::binary);
        out << runs[0].ToJsonLine() << "\n{\"pad\":\"" << std::string(kMaxRecordLineBytes, 'x')
            << "\"}\n";
    }
    Write(f.File(), {runs[1]});
    eng::LogCapture log;
    const RecordRead r = ReadTrainingRecord(f.File());
    EXPECT_EQ(r.status, RecordRead::Status::Ok);
    ASSERT_EQ(r.runs.size(), 2u);
    EXPECT_EQ(r.runs[0], runs[0]);
    EXPECT_EQ(r.runs[1], runs[1]);
    EXPECT_EQ(r.skipped, 1u);
    ASSERT_EQ(r.notes.size(), 1u);
    EXPECT_NE(r.notes[0].find("line 2 is longer than"), std::string::npos) << r.notes[0];
    for (const std::string& line : log.Lines())
        EXPECT_LT(line.size(), 300u) << "the overlong line is not logged whole";
}

// A run of more attempts than one line holds is written as runs of at most that many, one
// after the other, so every attempt reads back.
TEST(TrainingRecordFile, ARunOfManyAttemptsIsWrittenSoEveryAttemptReadsBack) {
    test::TestWorld world;
    Folder f;
    TrainingRecordConfig config;
    config.filePath = f.File();
    config.learnerName = "Apprentice 7";
    TrainingRecord record(config);
    record.BeginRun();
    const size_t attempts = kMaxAttemptsPerRun + 1;
    for (size_t i = 0; i < attempts; ++i) {
        record.BeginAttempt(model::Loadout{});
        record.Outcome(i + 1 == attempts ? AttemptOutcome::Success : AttemptOutcome::Accident);
    }
    record.EndRun(RunEnd::Menu);
    const RecordRead r = ReadTrainingRecord(f.File());
    EXPECT_EQ(r.skipped, 0u);
    ASSERT_EQ(r.runs.size(), 2u);
    EXPECT_EQ(r.runs[0].attempts.size(), kMaxAttemptsPerRun);
    EXPECT_EQ(r.runs[0].ended, RunEnd::Restarted);
    EXPECT_EQ(r.runs[1].attempts.size(), 1u);
    EXPECT_EQ(r.runs[1].ended, RunEnd::Menu);
    EXPECT_EQ(r.runs[1].learner, "Apprentice 7");
    EXPECT_EQ(r.runs[1].attempts[0].outcome, AttemptOutcome::Success);
}

// A line written twice (a copy of the file joined onto itself, a restore) is one run: the
// second is skipped with a note naming the first.
TEST(TrainingRecordFile, ARepeatedRunIsReadOnce) {
    Folder f;
    const auto runs = SampleRuns();
    Write(f.File(), {runs[0], runs[1], runs[0]});
    const RecordRead r = ReadTrainingRecord(f.File());
    ASSERT_EQ(r.runs.size(), 2u);
    EXPECT_EQ(r.runs[0], runs[0]);
    EXPECT_EQ(r.runs[1], runs[1]);
    EXPECT_EQ(r.skipped, 1u);
    ASSERT_EQ(r.notes.size(), 1u);
    EXPECT_EQ(r.notes[0], "line 3 repeats run " + runs[0].id + " of line 1; skipped");
}

}  // namespace
