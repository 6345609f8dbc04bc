#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <thread>

#include "LoopbackHttpServer.h"
#include "TraceCapture.h"
#include "engine/core/Log.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/FileSettingsStore.h"

namespace {

using eng::AtomicFile;
using eng::FileSettingsStore;

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void WriteAll(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

bool Exists(const std::string& path) {
    return std::filesystem::exists(path);
}

TEST(FileSettingsStore, KeepsValuesAcrossInstances) {
    test::TempDir dir;
    const std::string path = dir.File("settings.json");
    {
        FileSettingsStore s(path);
        EXPECT_FALSE(s.Has("Language"));
        s.Set("Language", "German");
        s.Set("PlayDate", "2024-03-30T10:00:00+01:00");
        s.Set("list", "5,12,0,");
        s.Set("Über", "naïve ✓");
        s.Delete("list");
    }
    FileSettingsStore s(path);
    EXPECT_EQ(s.GetOr("Language", ""), "German");
    EXPECT_EQ(s.GetOr("PlayDate", ""), "2024-03-30T10:00:00+01:00");
    EXPECT_EQ(s.GetOr("Über", ""), "naïve ✓");
    EXPECT_FALSE(s.Has("list"));
    EXPECT_EQ(s.Get("missing"), std::nullopt);
    // No temporary file is left behind.
    EXPECT_FALSE(Exists(path + ".tmp"));
}

TEST(FileSettingsStore, WritesAndDeletesAppearInTheTrace) {
    test::TempDir dir;
    eng::MemorySettingsStore s;
    test::TraceCapture trace;
    s.Set("Language", "French");
    s.Set("Language", "French");  // a write of the same value is still a write
    s.Delete("Language");
    s.Delete("Language");  // nothing to delete: no line
    auto lines = trace.OfKind("settings");
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_NE(lines[0].find("\"key\":\"Language\",\"value\":\"French\""), std::string::npos);
    EXPECT_NE(lines[2].find("\"deleted\":true"), std::string::npos);
}

TEST(FileSettingsStore, RefusesTextThatIsNotUtf8) {
    eng::LogCapture log;
    eng::MemorySettingsStore s;
    s.Set("Language", "bad \xC3\x28 text");
    s.Set("\xFF", "x");
    s.Set("ok", "\xED\xA0\x80");  // an encoded surrogate
    EXPECT_TRUE(s.All().empty());
    EXPECT_EQ(log.Lines().size(), 3u);
}

// Every kind of file the store cannot read is kept aside, named in the log, and never written
// over; the store starts empty (there is no good copy here).
TEST(FileSettingsStore, MovesUnreadableFilesAside) {
    struct Case {
        const char* what;
        std::string text;
    };
    const Case cases[] = {
        {"empty", ""},
        {"truncated", "{\"Language\": \"Ger"},
        {"not JSON", "Language=German"},
        {"trailing garbage", "{\"Language\":\"German\"} x"},
        {"array", "[\"German\"]"},
        {"string", "\"German\""},
        {"number value", "{\"Language\": 3}"},
        {"null value", "{\"Language\": null}"},
        {"nested object", "{\"Language\": {\"name\": \"German\"}}"},
        {"invalid UTF-8", "{\"Language\": \"\xC3\x28\"}"},
        {"binary", std::string("\x00\x01\x02\xFF", 4)},
        {"too large", "{\"a\":\"" + std::string(FileSettingsStore::kMaxFileBytes, 'x') + "\"}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempDir dir;
        const std::string path = dir.File("settings.json");
        WriteAll(path, c.text);
        eng::LogCapture log;
        FileSettingsStore s(path);
        EXPECT_TRUE(s.All().empty());
        EXPECT_TRUE(s.Persistent());
        EXPECT_TRUE(log.Contains("Settings::Load(): '" + path + "' is unreadable"));
        EXPECT_TRUE(log.Contains(path + ".bad-1"));
        EXPECT_FALSE(Exists(path));  // nothing written in its place yet
        EXPECT_EQ(ReadAll(path + ".bad-1"), c.text);
        s.Set("Language", "English");
        EXPECT_EQ(ReadAll(path + ".bad-1"), c.text);
        EXPECT_EQ(FileSettingsStore(path).GetOr("Language", ""), "English");
    }
}

TEST(FileSettingsStore, StartsFromTheLastGoodCopy) {
    test::TempDir dir;
    const std::string path = dir.File("settings.json");
    {
        FileSettingsStore s(path);
        s.Set("Language", "Spanish");
        s.Set("list", "1,2,");
    }
    WriteAll(path, "{\"Language\": \"Spa");  // torn by something outside the game
    {
        eng::LogCapture log;
        FileSettingsStore s(path);
        EXPECT_EQ(s.GetOr("Language", ""), "Spanish");
        EXPECT_EQ(s.GetOr("list", ""), "1,2,");
        EXPECT_TRUE(log.Contains("last good copy"));
    }
    // The good copy was put back in place; a second bad file is kept beside the first.
    EXPECT_EQ(FileSettingsStore(path).GetOr("Language", ""), "Spanish");
    WriteAll(path, "garbage");
    FileSettingsStore s(path);
    EXPECT_EQ(s.GetOr("Language", ""), "Spanish");
    EXPECT_EQ(ReadAll(path + ".bad-1"), "{\"Language\": \"Spa");
    EXPECT_EQ(ReadAll(path + ".bad-2"), "garbage");
}

std::string Value(int i) {
    return std::to_string(i) + ":" +
           std::string(3 * AtomicFile::kChunk, static_cast<char>('a' + i % 26));
}

// Reads the file as a fresh run would and returns the version it holds (-1: unreadable).
int VersionOnDisk(const std::string& path) {
    std::string text, error;
    if (AtomicFile::Read(path, FileSettingsStore::kMaxFileBytes, text, error) !=
        AtomicFile::ReadStatus::Ok)
        return -1;
    FileSettingsStore::Map m;
    std::string why;
    if (!FileSettingsStore::Parse(text, m, why) || m.size() != 1 || !m.count("k")) return -1;
    const std::string& v = m["k"];
    int version = std::atoi(v.c_str());
    return v == Value(version) ? version : -1;
}

// A child killed at every point of a write leaves the old or the new contents.
TEST(FileSettingsStoreCrash, KilledAtEveryStepOfAWrite) {
    test::TempDir probe;
    int points = 0;
    {
        FileSettingsStore s(probe.File("settings.json"));
        s.Set("k", Value(1));
        AtomicFile::SetFaultHook([&](AtomicFile::Step) { ++points; });
        s.Set("k", Value(2));
        AtomicFile::SetFaultHook(nullptr);
    }
    ASSERT_GT(points, 10);  // both files, several chunks each

    for (int kill = 1; kill <= points; ++kill) {
        SCOPED_TRACE("killed at point " + std::to_string(kill));
        test::TempDir dir;
        const std::string path = dir.File("settings.json");
        FileSettingsStore(path).Set("k", Value(1));
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            int seen = 0;
            AtomicFile::SetFaultHook([&](AtomicFile::Step) {
                if (++seen == kill) ::raise(SIGKILL);
            });
            FileSettingsStore(path).Set("k", Value(2));
            ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status));
        int v = VersionOnDisk(path);
        EXPECT_TRUE(v == 1 || v == 2) << v;
        eng::LogCapture log;
        FileSettingsStore reopened(path);
        EXPECT_TRUE(log.Lines().empty());
        EXPECT_EQ(reopened.GetOr("k", ""), Value(v));
    }
}

// The same with kills at random moments of a child writing as fast as it can.
TEST(FileSettingsStoreCrash, KilledAtRandomMoments) {
    test::TempDir dir;
    const std::string path = dir.File("settings.json");
    FileSettingsStore(path).Set("k", Value(0));
    std::mt19937 rng(7);
    int last = 0;
    for (int round = 0; round < 25; ++round) {
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            FileSettingsStore s(path);
            for (int i = last + 1; i < last + 100000; ++i)
                s.Set("k", Value(i));
            ::_exit(0);
        }
        std::this_thread::sleep_for(std::chrono::microseconds(rng() % 3000));
        ::kill(pid, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        int v = VersionOnDisk(path);
        ASSERT_GE(v, last) << "round " << round;
        last = v;
    }
}

}  // namespace
