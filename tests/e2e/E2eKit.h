#pragma once
// Whole play-throughs: the game binary runs headless with a script from tests/e2e/scripts and
// its trace is read back as events. Checks look for events in order (each match after the one
// before it) and read their frames and game times.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace e2e {

using nlohmann::json;

// An event to look for: its kind and fields it must have (others may be there too).
struct Match {
    std::string kind;
    json fields = json::object();
    std::string Describe() const { return kind + " " + fields.dump(); }
};

struct GameRun {
    int code = -1;
    std::vector<json> events;  // every trace line, in order
    std::string output;        // stderr (and stdout when the trace is elsewhere)

    static bool Fits(const json& e, const Match& m) {
        if (e.value("kind", "") != m.kind) return false;
        for (const auto& [k, v] : m.fields.items())
            if (!e.contains(k) || e[k] != v) return false;
        return true;
    }
    // The first event at or after `from` that fits.
    std::optional<size_t> Find(const Match& m, size_t from = 0) const {
        for (size_t i = from; i < events.size(); ++i)
            if (Fits(events[i], m)) return i;
        return std::nullopt;
    }
    size_t Count(const Match& m) const {
        size_t n = 0;
        for (const json& e : events)
            n += Fits(e, m);
        return n;
    }
    int64_t Frame(size_t i) const { return events[i].value("frame", int64_t{-1}); }
    double Time(size_t i) const { return events[i].value("time", -1.0); }
    // The texts of every log line.
    std::vector<std::string> Logs() const {
        std::vector<std::string> out;
        for (const json& e : events)
            if (e.value("kind", "") == "log") out.push_back(e.value("text", ""));
        return out;
    }
    std::string Dump(size_t from = 0, size_t count = 400) const {
        std::string s;
        for (size_t i = from; i < events.size() && i < from + count; ++i)
            s += events[i].dump() + "\n";
        return s;
    }
};

// Each match in turn, every one after the one before it; the positions found, or a failure
// naming the first one missing.
inline ::testing::AssertionResult InOrder(const GameRun& r, std::initializer_list<Match> matches,
                                          std::vector<size_t>* at = nullptr) {
    size_t from = 0;
    std::vector<size_t> found;
    for (const Match& m : matches) {
        std::optional<size_t> i = r.Find(m, from);
        if (!i) {
            std::string before = found.empty() ? "the start" : r.events[found.back()].dump();
            return ::testing::AssertionFailure()
                   << "no " << m.Describe() << " after " << before << "\ntrace:\n"
                   << r.Dump();
        }
        found.push_back(*i);
        from = *i + 1;
    }
    if (at) *at = found;
    return ::testing::AssertionSuccess();
}

inline std::string ScriptPath(const std::string& name) {
    return std::string(GS_SOURCE_DIR) + "/tests/e2e/scripts/" + name;
}

// Runs the game headless on a script (a file of tests/e2e/scripts, or the text itself when it
// holds a line break) with `args`; the trace goes to a file read back afterwards.
inline GameRun Play(const std::string& script, const std::string& args = "") {
    static int counter = 0;
    const std::string base = ::testing::TempDir() + "gs-e2e-" + std::to_string(getpid()) + "-" +
                             std::to_string(counter++);
    std::string scriptFile = ScriptPath(script);
    if (script.find('\n') != std::string::npos) {
        scriptFile = base + ".txt";
        std::ofstream(scriptFile) << script;
    }
    const std::string traceFile = base + ".jsonl";
    const std::string cmd = std::string(GS_BINARY_DIR) + "/grinder-safety --headless --script '" +
                            scriptFile + "' --trace '" + traceFile + "' " + args + " 2>&1";
    GameRun r;
    if (FILE* p = popen(cmd.c_str(), "r")) {
        char buf[4096];
        size_t n;
        while ((n = fread(buf, 1, sizeof buf, p)) > 0)
            r.output.append(buf, n);
        int status = pclose(p);
        r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::ifstream in(traceFile);
    for (std::string line; std::getline(in, line);) {
        json j = json::parse(line, nullptr, false);
        if (j.is_discarded()) {
            ADD_FAILURE() << "trace line is not JSON: " << line;
            continue;
        }
        r.events.push_back(std::move(j));
    }
    std::remove(traceFile.c_str());
    if (scriptFile != ScriptPath(script)) std::remove(scriptFile.c_str());
    return r;
}

inline Match Screen(const std::string& name, bool shown) {
    return {"screen", {{"name", name}, {"shown", shown}}};
}
inline Match Log(const std::string& text) {
    return {"log", {{"text", text}}};
}
inline Match Audio(const std::string& source, const std::string& event = "start") {
    return {"audio", {{"source", "AudioManager/" + source}, {"event", event}}};
}

}  // namespace e2e
