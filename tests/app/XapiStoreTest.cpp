// Statements delivered live to a real learning record store: Learning Locker's xapi-statements
// service, in memory on loopback behind the steerable front of scripts/web-checks/lrs.js, each
// statement it keeps checked with @learninglocker/xapi-validation. The game runs headless on
// the play-through scripts over one data folder: first with the store there, then unreachable
// (everything queued on disk), then with wrong credentials (a clear line, nothing lost), then
// with the right ones and the store refusing one statement (set aside with a line, the rest
// delivered, the queue of the earlier runs included). In the
// end the store holds every statement of the record's export but the refused one, each taken
// once.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "Processes.h"
#include "game/training/TrainingTestKit.h"
#include "game/training/XapiDelivery.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
const std::string kGame = std::string(GS_BINARY_DIR) + "/grinder-safety-headless";
const fs::path kWeb = fs::path(GS_SOURCE_DIR) / "scripts" / "web-checks";

using Result = test::ShellResult;
using test::Shell;

size_t LineCount(const fs::path& file) {
    std::ifstream in(file);
    size_t n = 0;
    for (std::string l; std::getline(in, l);)
        n += l.empty() ? 0 : 1;
    return n;
}

// The store for one test: started with the test's credentials, ended when the test ends (its
// standard input closes).
class Store {
  public:
    Store(const fs::path& folder) : out_(folder / "lrs.out") {
        const std::string command =
            "node " + (kWeb / "lrs.js").string() + " trainer s3cr3t > " + out_.string() + " 2>&1";
        pipe_ = popen(command.c_str(), "w");
        // Waits for the outside process to come up (it starts a service of its own).
        for (int i = 0; i < 600 && port_.empty(); ++i) {
            std::ifstream in(out_);
            std::string word, port;
            if (in >> word >> port && word == "ready") port_ = port;
            if (port_.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }
    ~Store() {
        if (pipe_) pclose(pipe_);
    }
    bool Up() const { return !port_.empty(); }
    std::string Endpoint() const { return "http://127.0.0.1:" + port_ + "/xAPI/"; }
    std::string Log() const { return trainingtest::ReadText(out_); }
    json Control(const std::string& what) const {
        const Result r = Shell(
            "node -e 'require(\"http\").get(process.argv[1], (r) => { let b = \"\"; "
            "r.on(\"data\", (c) => b += c); r.on(\"end\", () => process.stdout.write(b)); })' "
            "http://127.0.0.1:" +
            port_ + "/control/" + what);
        return json::parse(r.out, nullptr, false);
    }

  private:
    fs::path out_;
    FILE* pipe_ = nullptr;
    std::string port_;
};

struct Folder {
    fs::path root, data;
    Folder() {
        root = fs::temp_directory_path() / ("gs-xapi-store-" + std::to_string(getpid()));
        fs::remove_all(root);
        data = root / "data";
        fs::create_directories(data);
    }
    ~Folder() { fs::remove_all(root); }
    // A play-through script with time at its end for the posts to be answered.
    fs::path Script(const std::string& name, const std::string& playThrough) const {
        const fs::path script = root / name;
        std::ofstream out(script);
        if (!playThrough.empty())
            out << trainingtest::ReadText(fs::path(GS_SOURCE_DIR) / "scripts" / "play" /
                                          playThrough);
        // One post at a time is in flight: each wait for its answer lets the next one go.
        out << "\nwait 1\n";
        for (int i = 0; i < 40; ++i)
            out << "http-answers 10\nwait 0.1\n";
        return script;
    }
};

TEST(XapiStore, StatementsReachARealStoreThroughAnOutageWrongCredentialsAndARefusal) {
    ASSERT_TRUE(fs::exists(kWeb / "node_modules" / "@learninglocker" / "xapi-statements"))
        << "the npm packages of scripts/web-checks are not installed (run scripts/setup.sh)";
    Folder f;
    Store store(f.root);
    ASSERT_TRUE(store.Up()) << store.Log();
    const fs::path queue = f.data / XapiDelivery::kQueueName;
    auto play = [&](const fs::path& script, const std::string& secret) {
        return Shell(kGame + " --script " + script.string() + " --data-dir " + f.data.string() +
                     " --assets " + GS_SOURCE_DIR + "/assets --set xapi.endpoint=" +
                     store.Endpoint() + " --set xapi.key=trainer --set xapi.secret=" + secret);
    };

    // 1. The store takes the first run's statements as they come (its "completed", made as
    // the program closes, waits on disk for the next start).
    const Result first = play(f.Script("success.txt", "success.txt"), "s3cr3t");
    ASSERT_EQ(first.code, 0) << first.out;
    const size_t takenFirst = store.Control("statements")["taken"].size();
    EXPECT_GE(takenFirst, 2u) << first.out;

    // 2. Then the store cannot be reached: the accident's statements wait on disk with it.
    ASSERT_TRUE(store.Control("down").is_object());
    const Result away = play(f.Script("accident.txt", "accident.txt"), "s3cr3t");
    ASSERT_EQ(away.code, 0) << away.out;
    EXPECT_NE(away.out.find("xAPI: learning record store unreachable"), std::string::npos)
        << away.out;
    const size_t afterOutage = LineCount(queue);
    EXPECT_GE(afterOutage, 4u);

    // 3. Back, but the secret is wrong: a line that says so (and not the secret), nothing lost.
    ASSERT_TRUE(store.Control("up").is_object());
    const Result wrong = play(f.Script("idle.txt", ""), "not-the-secret");
    ASSERT_EQ(wrong.code, 0) << wrong.out;
    EXPECT_NE(wrong.out.find("the store refused the credentials (HTTP status 401); check "
                             "xapi.key and xapi.secret"),
              std::string::npos)
        << wrong.out;
    EXPECT_EQ(wrong.out.find("not-the-secret"), std::string::npos);
    EXPECT_EQ(LineCount(queue), afterOutage) << "nothing lost";
    EXPECT_EQ(store.Control("statements")["taken"].size(), takenFirst);

    // 4. The right secret, and the store refuses one statement: that one is set aside.
    ASSERT_TRUE(store.Control("refuse-one").is_object());
    const Result back = play(f.Script("idle.txt", ""), "s3cr3t");
    ASSERT_EQ(back.code, 0) << back.out;
    EXPECT_EQ(LineCount(queue), 0u) << back.out;

    const json kept = store.Control("statements");
    ASSERT_TRUE(kept.is_object());
    const std::string refused = kept.value("refused", json()).is_string() ? kept["refused"] : "";
    ASSERT_FALSE(refused.empty()) << "the store saw a warning's answer to refuse";
    EXPECT_NE(back.out.find("the store refused statement " + refused + " (HTTP status 400)"),
              std::string::npos)
        << back.out;
    const fs::path aside = f.data / XapiDelivery::kSetAsideName;
    ASSERT_EQ(LineCount(aside), 1u);
    EXPECT_EQ(json::parse(trainingtest::ReadText(aside))["id"], refused);

    // Every statement valid, each taken once, and all of the export's but the refused one.
    EXPECT_EQ(kept["problems"], json::object()) << kept["problems"].dump(2);
    std::set<std::string> stored;
    for (const json& s : kept["statements"])
        stored.insert(s["id"].get<std::string>());
    for (const auto& [id, times] : kept["taken"].items())
        EXPECT_EQ(times, 1) << id;
    EXPECT_EQ(stored.size(), kept["taken"].size());
    const Result exported = Shell(std::string(GS_BINARY_DIR) + "/grinder-safety --report " +
                                  (f.root / "export.json").string() + " --format xapi --data-dir " +
                                  f.data.string() + " --assets " + GS_SOURCE_DIR + "/assets");
    ASSERT_EQ(exported.code, 0) << exported.out;
    std::set<std::string> all;
    for (const json& s : json::parse(trainingtest::ReadText(f.root / "export.json")))
        all.insert(s["id"].get<std::string>());
    std::set<std::string> expected = all;
    expected.erase(refused);
    EXPECT_EQ(all.count(refused), 1u);
    EXPECT_EQ(stored, expected);
    // Nothing of the credentials in the data folder.
    for (const auto& e : fs::directory_iterator(f.data))
        EXPECT_EQ(trainingtest::ReadText(e.path()).find("s3cr3t"), std::string::npos) << e.path();
    store.Control("stop");
}

}  // namespace
