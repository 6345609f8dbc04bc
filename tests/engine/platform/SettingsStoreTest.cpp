#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <thread>

#include "LoopbackHttpServer.h"
#include "Processes.h"
#include "TraceCapture.h"
#include "WebSkip.h"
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

// Names in the folder that are temporary files of a write.
std::vector<std::string> TempFiles(const std::string& folder) {
    std::vector<std::string> out;
    for (const auto& e : std::filesystem::directory_iterator(folder)) {
        const std::string name = e.path().filename().string();
        if (name.find(".tmp") != std::string::npos) out.push_back(name);
    }
    return out;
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
    EXPECT_TRUE(s.Saved());
    // No temporary file is left behind.
    EXPECT_EQ(TempFiles(dir.Path()), std::vector<std::string>{});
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
        EXPECT_TRUE(log.Contains("FileSettingsStore::Load(): '" + path + "' is unreadable"));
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
    GS_SKIP_ON_WEB("processes killed mid-write");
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
        // The cut-off write's temporary file is gone once the next run owns the folder.
        EXPECT_EQ(TempFiles(dir.Path()), std::vector<std::string>{});
    }
}

// The same with kills at random moments of a child writing as fast as it can.
TEST(FileSettingsStoreCrash, KilledAtRandomMoments) {
    GS_SKIP_ON_WEB("processes killed mid-write");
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

// Two processes replacing one file at once: every read sees one writer's whole contents.
TEST(AtomicFile, TwoWritersAtOnceNeverLeaveAMix) {
    GS_SKIP_ON_WEB("two writer processes");
    test::TempDir dir;
    const std::string path = dir.File("shared.json");
    const std::string a = "A" + std::string(3 * AtomicFile::kChunk, 'a');
    const std::string b = "B" + std::string(3 * AtomicFile::kChunk, 'b');
    test::Gate start;
    auto writer = [&](const std::string& text) {
        return test::Spawn([&start, &path, text] {
            start.Wait();
            int failed = 0;
            for (int i = 0; i < 200; ++i) {
                std::string error;
                if (!AtomicFile::Write(path, text, error)) ++failed;
            }
            return failed;
        });
    };
    const pid_t pa = writer(a), pb = writer(b);
    start.Open("ab");
    int reads = 0, mixed = 0, codeA = -1, codeB = -1;
    bool doneA = false, doneB = false;
    while (!doneA || !doneB) {
        std::string text, error;
        if (AtomicFile::Read(path, 1 << 20, text, error) == AtomicFile::ReadStatus::Ok) {
            ++reads;
            if (text != a && text != b) ++mixed;
        }
        doneA = doneA || test::Ended(pa, codeA);
        doneB = doneB || test::Ended(pb, codeB);
    }
    EXPECT_EQ(codeA, 0) << "failed writes";
    EXPECT_EQ(codeB, 0) << "failed writes";
    EXPECT_GT(reads, 0);
    EXPECT_EQ(mixed, 0) << "of " << reads << " reads";
    std::string text, error;
    ASSERT_EQ(AtomicFile::Read(path, 1 << 20, text, error), AtomicFile::ReadStatus::Ok);
    EXPECT_TRUE(text == a || text == b);
    EXPECT_EQ(TempFiles(dir.Path()), std::vector<std::string>{});
}

TEST(AtomicFile, CreatesOnlyWhatIsNotThereAndCleansUpAfterCutOffWrites) {
    test::TempDir dir;
    const std::string path = dir.File("id");
    std::string error;
    EXPECT_EQ(AtomicFile::Create(path, "first\n", error), AtomicFile::CreateStatus::Created)
        << error;
    EXPECT_EQ(AtomicFile::Create(path, "second\n", error), AtomicFile::CreateStatus::Exists);
    EXPECT_EQ(ReadAll(path), "first\n");
    EXPECT_EQ(TempFiles(dir.Path()), std::vector<std::string>{});

    // Temporary files of cut-off writes of one file go; nothing else does.
    const std::string mine = "settings.json.tmp-a1B2c3";
    const std::vector<std::string> others = {"settings.json.bak.tmp-a1B2c3",
                                             "settings.json.tmp-kept", "other.json.tmp-a1B2c3",
                                             "settings.json"};
    WriteAll(dir.File(mine), "x");
    for (const auto& name : others)
        WriteAll(dir.File(name), "x");
    AtomicFile::RemoveLeftovers(dir.File("settings.json"));
    EXPECT_FALSE(Exists(dir.File(mine)));
    for (const auto& name : others)
        EXPECT_TRUE(Exists(dir.File(name))) << name;
}

// Storage without hard links (FAT, the browser's file system): Create still makes the file
// whole once and then says it exists; a link error of another kind is a failure.
TEST(AtomicFile, CreatesWhereThereAreNoHardLinks) {
    struct Case {
        int linkError;
        AtomicFile::CreateStatus first;
    } cases[] = {
        {EMLINK, AtomicFile::CreateStatus::Created}, {ENOSYS, AtomicFile::CreateStatus::Created},
        {EPERM, AtomicFile::CreateStatus::Created},  {ENOTSUP, AtomicFile::CreateStatus::Created},
        {EIO, AtomicFile::CreateStatus::Failed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::strerror(c.linkError));
        test::TempDir dir;
        const std::string path = dir.File("analytics-client-id");
        AtomicFile::SetLinkError(c.linkError);
        std::string error;
        EXPECT_EQ(AtomicFile::Create(path, "first\n", error), c.first) << error;
        EXPECT_EQ(AtomicFile::Create(path, "second\n", error),
                  c.first == AtomicFile::CreateStatus::Created ? AtomicFile::CreateStatus::Exists
                                                               : AtomicFile::CreateStatus::Failed);
        AtomicFile::SetLinkError(0);
        if (c.first == AtomicFile::CreateStatus::Created) {
            EXPECT_EQ(ReadAll(path), "first\n");
        } else {
            EXPECT_FALSE(Exists(path));
            EXPECT_NE(error.find("cannot create"), std::string::npos) << error;
        }
        EXPECT_EQ(TempFiles(dir.Path()), std::vector<std::string>{});
    }
}

// The desktop game started twice on one folder: one copy writes, the other reads the same
// settings and keeps its changes in memory; a file read meanwhile is always whole.
TEST(FileSettingsStore, TwoCopiesOnOneFolderNeverCorruptTheFile) {
    GS_SKIP_ON_WEB("two processes");
    test::TempDir dir;
    const std::string path = dir.File("settings.json");
    FileSettingsStore(path).Set("k", Value(0));
    test::Gate ready, go;
    // Exit codes: 10 the copy that saved every change, 20 the copy that saved none and said
    // so in one log line, anything else a fault.
    auto copy = [&](int first) {
        return test::Spawn([&, first] {
            eng::LogCapture log;
            FileSettingsStore s(path);
            if (s.GetOr("k", "") != Value(0)) return 1;
            ready.Open(s.Persistent() ? "w" : "r");
            go.Wait();
            int saved = 0;
            for (int i = first; i < first + 100; ++i)
                saved += s.Set("k", Value(i)) ? 1 : 0;
            if (s.GetOr("k", "") != Value(first + 99)) return 2;
            if (saved == 100 && s.Saved() && log.Lines().empty()) return 10;
            if (saved == 0 && !s.Saved() && log.Lines().size() == 1 &&
                log.Contains("in use by another running copy"))
                return 20;
            return 3;
        });
    };
    const pid_t p1 = copy(1), p2 = copy(1001);
    std::string roles = ready.Wait() + ready.Wait();
    std::sort(roles.begin(), roles.end());
    EXPECT_EQ(roles, "rw") << "one copy writes, the other reads";
    go.Open("go");

    int reads = 0, corrupt = 0, code1 = -1, code2 = -1;
    bool done1 = false, done2 = false;
    while (!done1 || !done2) {
        ++reads;
        if (VersionOnDisk(path) < 0) ++corrupt;
        done1 = done1 || test::Ended(p1, code1);
        done2 = done2 || test::Ended(p2, code2);
    }
    EXPECT_EQ(corrupt, 0) << "of " << reads << " reads";
    EXPECT_EQ(std::min(code1, code2), 10);
    EXPECT_EQ(std::max(code1, code2), 20);
    // The file holds the writing copy's last change.
    EXPECT_EQ(VersionOnDisk(path), code1 == 10 ? 100 : 1100);
}

// A FIFO, a folder or a link to a FIFO in the place of the file (or of its copy) never blocks
// the start; it is set aside like any unreadable file.
TEST(FileSettingsStore, SetsAsideWhatIsNotARegularFile) {
    GS_SKIP_ON_WEB("FIFOs and a child process");
    enum class Kind { Fifo, Folder, LinkToFifo };
    struct Case {
        const char* what;
        Kind kind;
        bool backup;
    };
    const Case cases[] = {
        {"FIFO", Kind::Fifo, false},
        {"folder", Kind::Folder, false},
        {"link to a FIFO", Kind::LinkToFifo, false},
        {"FIFO as the last good copy", Kind::Fifo, true},
    };
    auto make = [](Kind kind, const std::string& at) {
        switch (kind) {
            case Kind::Fifo:
                return ::mkfifo(at.c_str(), 0600) == 0;
            case Kind::Folder:
                return ::mkdir(at.c_str(), 0700) == 0;
            case Kind::LinkToFifo:
                return ::mkfifo((at + "-fifo").c_str(), 0600) == 0 &&
                       ::symlink((at + "-fifo").c_str(), at.c_str()) == 0;
        }
        return false;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        {
            // A store that blocks would stop the whole test program: a child tries it first.
            test::TempDir probe;
            const std::string p = probe.File("settings.json");
            ASSERT_TRUE(make(c.kind, c.backup ? p + ".bak" : p));
            ASSERT_EQ(test::ExitCode(test::Spawn(
                          [&] {
                              FileSettingsStore s(p);
                              return 0;
                          },
                          10)),
                      0)
                << "the store blocks";
        }
        test::TempDir dir;
        const std::string path = dir.File("settings.json");
        const std::string odd = c.backup ? path + ".bak" : path;
        ASSERT_TRUE(make(c.kind, odd));
        eng::LogCapture log;
        FileSettingsStore s(path);
        EXPECT_TRUE(s.All().empty());
        if (c.backup) {
            EXPECT_TRUE(
                log.Contains("last good copy '" + odd + "' is unreadable too (not a regular file"));
        } else {
            EXPECT_TRUE(log.Contains("FileSettingsStore::Load(): '" + path +
                                     "' is unreadable (not a regular file"));
            struct stat st {};
            ASSERT_EQ(::lstat((path + ".bad-1").c_str(), &st), 0);  // kept aside as it was
            EXPECT_FALSE(S_ISREG(st.st_mode));
        }
        EXPECT_TRUE(s.Set("Language", "English"));
        EXPECT_EQ(FileSettingsStore(path).GetOr("Language", ""), "English");
    }
}

// The store writes no file that a later run would refuse to read: such a change is refused,
// named in the log, and the store and its file stay as they were.
TEST(FileSettingsStore, RefusesAChangeTheFileCouldNotHoldBack) {
    test::TempDir dir;
    const std::string path = dir.File("settings.json");
    FileSettingsStore s(path);
    ASSERT_TRUE(s.Set("Language", "German"));
    ASSERT_TRUE(s.Set("big", ""));
    // The longest value that still fits leaves the file exactly at the limit.
    const size_t room =
        FileSettingsStore::kMaxFileBytes - FileSettingsStore::Serialize(s.All()).size();
    const std::string before = ReadAll(path);
    eng::LogCapture log;
    EXPECT_FALSE(s.Set("big", std::string(room + 1, 'x')));
    EXPECT_FALSE(s.Set("new", std::string(FileSettingsStore::kMaxFileBytes, 'x')));
    EXPECT_EQ(log.Lines().size(), 2u);
    EXPECT_TRUE(log.Contains("FileSettingsStore::Store(): 'big' not stored"));
    EXPECT_EQ(s.GetOr("big", "?"), "");
    EXPECT_FALSE(s.Has("new"));
    EXPECT_TRUE(s.Saved());  // the file holds every change that was made
    EXPECT_EQ(ReadAll(path), before);
    EXPECT_EQ(FileSettingsStore(path).GetOr("Language", ""), "German");

    EXPECT_TRUE(s.Set("big", std::string(room, 'x')));
    EXPECT_EQ(ReadAll(path).size(), FileSettingsStore::kMaxFileBytes);
    FileSettingsStore reopened(path);
    EXPECT_EQ(reopened.GetOr("Language", ""), "German");
    EXPECT_EQ(reopened.GetOr("big", "").size(), room);
}

// A write that fails at any step says so: Set returns false and Saved() stays false until a
// later change is saved. Only a failed folder sync leaves the new contents in place.
TEST(FileSettingsStore, SaysWhenAChangeWasNotSaved) {
    using Step = AtomicFile::Step;
    for (Step step : {Step::Opened, Step::Chunk, Step::Synced, Step::Renamed, Step::FolderSynced}) {
        SCOPED_TRACE(static_cast<int>(step));
        test::TempDir dir;
        const std::string path = dir.File("settings.json");
        FileSettingsStore s(path);
        ASSERT_TRUE(s.Set("Language", "German"));
        eng::LogCapture log;
        AtomicFile::SetFailure(step);
        const bool saved = s.Set("Language", "French");
        AtomicFile::SetFailure(std::nullopt);
        EXPECT_FALSE(saved);
        EXPECT_FALSE(s.Saved());
        EXPECT_EQ(s.GetOr("Language", ""), "French");  // kept for this run
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_TRUE(log.Contains("FileSettingsStore::Save(): ")) << log.Lines()[0];
        EXPECT_EQ(FileSettingsStore(path).GetOr("Language", ""),
                  step == Step::FolderSynced ? "French" : "German");
        EXPECT_EQ(TempFiles(dir.Path()), std::vector<std::string>{});
        EXPECT_TRUE(s.Set("list", "1,"));
        EXPECT_TRUE(s.Saved());
    }
}

}  // namespace
