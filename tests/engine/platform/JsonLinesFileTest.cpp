// The append-only file of JSON lines: whole lines come back with their numbers, a torn tail is
// reported and left out, and the next append ends the torn line before its own.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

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

struct TempFile {
    fs::path path = fs::temp_directory_path() / ("gs-jsonl-" + std::to_string(getpid()));
    TempFile() { fs::remove_all(path); }
    ~TempFile() { fs::remove_all(path); }
    std::string Text() const {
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
    EXPECT_FALSE(JsonLinesFile::Append(f.path, "{\"c\":\n3}", error));
    EXPECT_EQ(error, "a record for '" + f.path.string() + "' holds a line break");
    EXPECT_EQ(f.Text(), "{\"a\":1}\n{\"b\":2}\n") << "a refused record leaves the file alone";

    const auto c = JsonLinesFile::Read(f.path, 1 << 20);
    EXPECT_EQ(c.status, JsonLinesFile::Contents::Status::Ok);
    ASSERT_EQ(c.lines.size(), 2u);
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
    EXPECT_EQ(JsonLinesFile::Read(f.path, 10).status, JsonLinesFile::Contents::Status::TooLarge);
    std::string error;
    EXPECT_FALSE(JsonLinesFile::Append((f.path / "inside").string(), "{}", error));
    EXPECT_NE(error.find("cannot open"), std::string::npos) << error;
}

TEST(JsonLinesFile, AppendsABatchWithOneWriteOrNotAtAll) {
    TempFile f;
    std::ofstream(f.path, std::ios::binary) << "{\"torn\"";
    std::string error;
    const std::vector<std::string> batch = {"{\"a\":1}", "{\"b\":2}"};
    ASSERT_TRUE(JsonLinesFile::AppendAll(f.path, batch, error)) << error;
    const std::string after = "{\"torn\"\n{\"a\":1}\n{\"b\":2}\n";
    EXPECT_EQ(f.Text(), after);
    const std::vector<std::string> bad = {"{\"c\":3}", "{\"d\":\r4}"};
    EXPECT_FALSE(JsonLinesFile::AppendAll(f.path, bad, error));
    EXPECT_EQ(error, "a record for '" + f.path.string() + "' holds a line break");
    EXPECT_TRUE(JsonLinesFile::AppendAll(f.path, {}, error));
    EXPECT_EQ(f.Text(), after) << "neither the refused batch nor the empty one wrote anything";
}

TEST(JsonLinesFile, WritesOnlyARegularFileAndNeverThroughALink) {
    GS_SKIP_ON_WEB("FIFOs");
    TempFile f;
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
    EXPECT_FALSE(JsonLinesFile::Append(link, "{}", error));
    EXPECT_NE(error.find("cannot open '" + link + "'"), std::string::npos) << error;
    EXPECT_EQ(JsonLinesFile::Read(target, 1 << 10).lines.size(), 1u);
}

}  // namespace
