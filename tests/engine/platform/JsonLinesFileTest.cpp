// The append-only file of JSON lines: whole lines come back with their numbers, a torn tail is
// reported and left out, and the next append ends the torn line before its own.

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "WebSkip.h"
#include "engine/platform/JsonLinesFile.h"

namespace {

namespace fs = std::filesystem;
using eng::JsonLinesFile;

// Gives a test a path that is free at the start and removed at the end. The process id keeps
// parallel test runs apart, but within one process the path is the same for each object, so two
// must not be alive together. remove_all copes with a missing path, a file and the folder that one
// test puts there.
struct TempFile {
    fs::path path = fs::temp_directory_path() / ("gs-jsonl-" + std::to_string(getpid()));
    TempFile() { fs::remove_all(path); }
    ~TempFile() { fs::remove_all(path); }
    std::string Text() const {
        // Binary, so line ends are compared byte for byte.
        std::ifstream in(path, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
};

TEST(JsonLinesFile, AppendsWholeLinesAndReadsThemBackNumbered) {
    TempFile f;
    std::string error;
    ASSERT_TRUE(JsonLinesFile::Append(f.path, "{\"a\":1}", error)) << error;
    ASSERT_TRUE(JsonLinesFile::Append(f.path, "{\"b\":2}", error)) << error;
    EXPECT_EQ(f.Text(), "{\"a\":1}\n{\"b\":2}\n");
    // A record with a line break inside would come back as two lines, so it is refused before
    // anything is written.
    EXPECT_FALSE(JsonLinesFile::Append(f.path, "{\"c\":\n3}", error));
    EXPECT_EQ(error, "a record for '" + f.path.string() + "' holds a line break");
    EXPECT_EQ(f.Text(), "{\"a\":1}\n{\"b\":2}\n") << "a refused record leaves the file alone";

    const auto c = JsonLinesFile::Read(f.path, 1 << 20);
    EXPECT_EQ(c.status, JsonLinesFile::Contents::Status::Ok);
    ASSERT_EQ(c.lines.size(), 2u);
    // Line numbers start at 1.
    EXPECT_EQ(c.lines[1].number, 2u);
    EXPECT_EQ(c.lines[1].text, "{\"b\":2}");
    EXPECT_FALSE(c.tornTail);
}

TEST(JsonLinesFile, ATornTailIsLeftOutAndTheNextAppendEndsItFirst) {
    struct Case {
        const char* text;
        size_t lines;
        bool torn;
        size_t tornLine;
    };
    // Only the line end makes a line whole: a complete object without one is still torn and not
    // handed out. In the last row the '\r' is no obstacle and the blank line is skipped, which
    // leaves two lines. A tornLine of 0 means there is none.
    const Case cases[] = {
        {"", 0, false, 0},
        {"{\"a\":1}", 0, true, 1},
        {"{\"a\":1}\n{\"b\"", 1, true, 2},
        {"{\"a\":1}\r\n\n{\"b\":2}\n", 2, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TempFile f;
        std::ofstream(f.path, std::ios::binary) << c.text;
        const auto read = JsonLinesFile::Read(f.path, 1 << 20);
        EXPECT_EQ(read.lines.size(), c.lines);
        EXPECT_EQ(read.tornTail, c.torn);
        EXPECT_EQ(read.tornLine, c.tornLine);
        std::string error;
        // For the torn rows the append first writes a line end, so the old tail becomes a line of
        // its own and the file is no longer torn.
        ASSERT_TRUE(JsonLinesFile::Append(f.path, "{\"new\":1}", error)) << error;
        const auto after = JsonLinesFile::Read(f.path, 1 << 20);
        EXPECT_FALSE(after.tornTail);
        ASSERT_FALSE(after.lines.empty());
        EXPECT_EQ(after.lines.back().text, "{\"new\":1}") << "the new record stands alone";
    }
}

TEST(JsonLinesFile, MissingTooLargeAndUnwritableAreSaid) {
    TempFile f;
    EXPECT_EQ(JsonLinesFile::Read(f.path, 10).status, JsonLinesFile::Contents::Status::Missing);
    std::ofstream(f.path) << "{\"a\":\"0123456789\"}\n";
    // The file is at least 18 bytes long, over the limit of 10, and the whole read is refused
    // instead of being cut.
    EXPECT_EQ(JsonLinesFile::Read(f.path, 10).status, JsonLinesFile::Contents::Status::TooLarge);
    std::string error;
    // The parent of this path is a regular file, so opening fails whatever rights the user has.
    EXPECT_FALSE(JsonLinesFile::Append((f.path / "inside").string(), "{}", error));
    EXPECT_NE(error.find("cannot open"), std::string::npos) << error;
}

TEST(JsonLinesFile, AppendsABatchWithOneWriteOrNotAtAll) {
    TempFile f;
    std::ofstream(f.path, std::ios::binary) << "{\"torn\"";
    std::string error;
    const std::vector<std::string> batch = {"{\"a\":1}", "{\"b\":2}"};
    ASSERT_TRUE(JsonLinesFile::AppendAll(f.path, batch, error)) << error;
    // The torn line is ended first, then both records follow.
    const std::string after = "{\"torn\"\n{\"a\":1}\n{\"b\":2}\n";
    EXPECT_EQ(f.Text(), after);
    // The first record alone would be fine, but the '\r' in the second counts as a line break and
    // refuses both, so a caller never has to work out which part was written.
    const std::vector<std::string> bad = {"{\"c\":3}", "{\"d\":\r4}"};
    EXPECT_FALSE(JsonLinesFile::AppendAll(f.path, bad, error));
    EXPECT_EQ(error, "a record for '" + f.path.string() + "' holds a line break");
    // An empty batch is a success with nothing to do.
    EXPECT_TRUE(JsonLinesFile::AppendAll(f.path, {}, error));
    EXPECT_EQ(f.Text(), after) << "neither the refused batch nor the empty one wrote anything";
}

TEST(JsonLinesFile, WritesOnlyARegularFileAndNeverThroughALink) {
    GS_SKIP_ON_WEB("FIFOs");
    TempFile f;
    // Here the path becomes a folder that holds the FIFO, the link and its target.
    fs::create_directories(f.path);
    const std::string fifo = (f.path / "fifo").string(), link = (f.path / "link").string();
    const std::string target = (f.path / "target").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::ofstream(target) << "{\"kept\":1}\n";
    fs::create_symlink(target, link);
    std::string error;
    // Nobody reads the FIFO: the call must come back rather than wait for a reader.
    EXPECT_FALSE(JsonLinesFile::Append(fifo, "{}", error));
    EXPECT_EQ(error, "not a regular file: '" + fifo + "'");
    // The target is a regular file that could be written directly, so the refusal is about the
    // link; the last check shows that the target still has its one line.
    EXPECT_FALSE(JsonLinesFile::Append(link, "{}", error));
    EXPECT_NE(error.find("cannot open '" + link + "'"), std::string::npos) << error;
    EXPECT_EQ(JsonLinesFile::Read(target, 1 << 10).lines.size(), 1u);
}

// Two copies on one folder: the other copy's line lands between this one's look at the file and
// its write, which then fails at a file-size limit. The other line stays, and so does the
// bytes this one got out (readers skip them, the next writer ends the line).
TEST(JsonLinesFile, AFailedAppendTakesBackNothingItDidNotWrite) {
    GS_SKIP_ON_WEB("no file-size limit (setrlimit) to make a write fail");
    TempFile f;
    std::ofstream(f.path, std::ios::binary) << "{\"a\":1}\n";
    rlimit before{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &before), 0);
    // Passing the limit raises SIGXFSZ, which ends the process by default; with the signal
    // ignored, the write fails with an error instead.
    auto* oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    // Runs inside Append, just before its write. The other line brings the file to 20 bytes, and
    // the limit of 23 leaves room for three more, so `{"m` gets out and the rest fails.
    JsonLinesFile::SetBeforeWriteHook([&] {
        std::ofstream(f.path, std::ios::binary | std::ios::app) << "{\"other\":2}\n";
        rlimit small = before;
        small.rlim_cur = static_cast<rlim_t>(fs::file_size(f.path) + 3);
        ::setrlimit(RLIMIT_FSIZE, &small);
    });
    std::string error;
    const bool written = JsonLinesFile::Append(f.path, "{\"mine\":\"a long record\"}", error);
    // The hook and the limit outlive the call and apply to the whole process. Both are undone
    // before the checks, since the next Append would otherwise run the hook again and fail as
    // well.
    JsonLinesFile::SetBeforeWriteHook({});
    ::setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(written);
    EXPECT_NE(error.find("cannot write"), std::string::npos) << error;
    EXPECT_EQ(f.Text(), "{\"a\":1}\n{\"other\":2}\n{\"m") << "the other copy's line is kept";

    ASSERT_TRUE(JsonLinesFile::Append(f.path, "{\"next\":3}", error)) << error;
    const auto read = JsonLinesFile::Read(f.path, 1 << 20);
    // The next append ended the cut line, so it now counts as the third of four; cutting the file
    // back instead could have removed the other copy's line.
    ASSERT_EQ(read.lines.size(), 4u);
    EXPECT_EQ(read.lines[1].text, "{\"other\":2}");
    EXPECT_EQ(read.lines[2].text, "{\"m") << "the cut line stands alone, for readers to skip";
    EXPECT_EQ(read.lines[3].text, "{\"next\":3}");
}

// A scan hands out the lines Read gives, with their places, across its read blocks too; a
// line past the scan's limit comes without its text and the next one is whole again.
TEST(JsonLinesFile, AScanHandsOutEachLineWithItsPlace) {
    TempFile f;
    const std::string big(3 << 20, 'b');
    // Six lines: a record with "\r\n", a blank one, 1048573 x's that run across the 1 MiB offset,
    // 3 MiB of b's, a record, and a torn tail. The blank line is not handed out but still counts,
    // so the numbers are 1, 3, 4 and 5, with the tail at 6.
    const std::string text =
        "{\"a\":1}\r\n\n" + std::string((1 << 20) - 3, 'x') + "\n" + big + "\n{\"c\":3}\n{\"torn\"";
    std::ofstream(f.path, std::ios::binary) << text;
    std::vector<JsonLinesFile::ScannedLine> lines;
    std::vector<std::string> texts;
    // The limit of 2 MiB lets the x line through and stops the b line. The text is copied during
    // the callback, so the checks below do not depend on it afterwards.
    const auto scan = JsonLinesFile::ForEachLine(f.path, 2 << 20, [&](const auto& line) {
        lines.push_back(line);
        texts.emplace_back(line.text);
    });
    EXPECT_EQ(scan.status, JsonLinesFile::Contents::Status::Ok);
    EXPECT_TRUE(scan.tornTail);
    EXPECT_EQ(scan.tornLine, 6u);
    ASSERT_EQ(lines.size(), 4u);
    const size_t numbers[] = {1, 3, 4, 5};
    const bool tooLong[] = {false, false, true, false};
    eng::JsonLinesReader reader(f.path);
    ASSERT_TRUE(reader.IsOpen()) << reader.Error();
    for (size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(lines[i].number, numbers[i]);
        EXPECT_EQ(lines[i].tooLong, tooLong[i]);
        std::string again;
        // Offset and length are enough to fetch a line again, even one that came without its text,
        // because its length is the full 3 MiB. For the first line the length leaves out the '\r',
        // or the comparison with the scanned text would fail.
        ASSERT_TRUE(reader.ReadAt(lines[i].offset, lines[i].length, again)) << reader.Error();
        EXPECT_EQ(again, text.substr(lines[i].offset, lines[i].length));
        if (!tooLong[i]) {
            EXPECT_EQ(again, texts[i]);
        }
    }
    EXPECT_EQ(texts[0], "{\"a\":1}");
    EXPECT_EQ(lines[2].length, big.size());
    EXPECT_EQ(texts[3], "{\"c\":3}");
    std::string past;
    // Only two bytes are left at this offset, and asking for ten fails instead of giving a short
    // result.
    EXPECT_FALSE(reader.ReadAt(text.size() - 2, 10, past));
    EXPECT_EQ(JsonLinesFile::ForEachLine(f.path.string() + ".none", 10, [](const auto&) {}).status,
              JsonLinesFile::Contents::Status::Missing);
}

}  // namespace
