// The training run's text form (one JSON line) and the reader of the record file.

#include "game/training/TrainingRun.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <unordered_map>
#include <utility>

#include "engine/core/Check.h"
#include "engine/core/Log.h"
#include "engine/platform/JsonLinesFile.h"
#include "engine/platform/SettingsStore.h"
#include "game/model/AccidentRules.h"

using nlohmann::json;

// ---- names --------------------------------------------------------------------------------

namespace {
// Turns training runs into single JSON lines and reads them back, checking each member as it goes.
// The name tables serve both directions: the writer looks a name up by enum value, the reader
// searches the same table for the name. Reading builds a fresh run through Reader, whose methods
// return false or null at the first bad member and leave the reason in the caller's `why`.
// Scanning a record file sends each line through that parser, drops repeated ids and passes the
// rest to a callback; the whole-file read is that scan with a callback that collects.
constexpr std::string_view kCategoryNames[] = {
    "EyeGear", "HandGear", "HeadGear", "GrinderDisc", "GrindingObject", "Grinder", "Pose"};
constexpr std::string_view kOutcomeNames[] = {"success", "accident", "unfinished"};
// Position is meaning in these tables: an enum value is the index of its name, so a new value
// needs its name at the same place. The empty first entry stands for None, which is written by
// leaving the key out.
constexpr std::string_view kLeftNames[] = {"", "loadout", "menu", "quit", "closed"};
constexpr std::string_view kRunEndNames[] = {"menu", "quit", "closed", "restarted"};
constexpr std::string_view kAnswerNames[] = {"", "carry-on", "change-gear"};

// Returns the index of the matching name as the enum value. Empty entries never match, so a "" in
// the file is refused instead of being read as None.
template <class E, size_t N>
std::optional<E> FromName(const std::string_view (&names)[N], std::string_view name) {
    for (size_t i = 0; i < N; ++i)
        if (!names[i].empty() && names[i] == name) return static_cast<E>(i);
    return std::nullopt;
}
}  // namespace

std::string_view CategoryName(LoadoutObjectType type) {
    const auto i = static_cast<size_t>(type);
    // A value past the table gives "?", which CategoryFromName doesn't know, so a line holding it
    // is refused on reading.
    return i < std::size(kCategoryNames) ? kCategoryNames[i] : "?";
}
std::optional<LoadoutObjectType> CategoryFromName(std::string_view name) {
    return FromName<LoadoutObjectType>(kCategoryNames, name);
}
std::optional<AccidentType> AccidentFromName(std::string_view name) {
    // Only kinds listed in kRuleOrder can be found; the name of any other kind gives nothing.
    for (AccidentType kind : model::kRuleOrder)
        if (AccidentTypeName(kind) == name) return kind;
    return std::nullopt;
}
std::string_view OutcomeName(AttemptOutcome outcome) {
    return kOutcomeNames[static_cast<size_t>(outcome)];
}
std::string_view LeftName(LeftFor left) {
    return kLeftNames[static_cast<size_t>(left)];
}
std::string_view RunEndName(RunEnd end) {
    return kRunEndNames[static_cast<size_t>(end)];
}
std::string_view AnswerName(WarningAnswer answer) {
    return kAnswerNames[static_cast<size_t>(answer)];
}

std::vector<LoadoutObjectType> CategoriesFor(AccidentType kind) {
    return model::ChoicesReadBy(kind);
}

std::vector<AccidentType> AttemptRecord::Faults() const {
    std::vector<AccidentType> out;
    // The outer loop runs over the rules, not the judgements, which puts the result in rule order
    // whatever order the failures came in. With rules A before B, judgements failing {B} and then
    // {A, B} give A, B.
    for (AccidentType kind : model::kRuleOrder)
        for (const Judgement& j : judgements)
            if (std::find(j.failed.begin(), j.failed.end(), kind) != j.failed.end()) {
                out.push_back(kind);
                // One failing judgement is enough; going on would list the kind once for each
                // judgement it failed in.
                break;
            }
    return out;
}

// ---- writing ------------------------------------------------------------------------------

namespace {
json Kinds(const std::vector<AccidentType>& kinds) {
    // Starts as an array so that no kinds is written as [] and not null, which Reader::Array would
    // refuse.
    json a = json::array();
    for (AccidentType k : kinds)
        a.push_back(std::string(AccidentTypeName(k)));
    return a;
}
json Categories(const std::vector<LoadoutObjectType>& types) {
    json a = json::array();
    for (LoadoutObjectType t : types)
        a.push_back(std::string(CategoryName(t)));
    return a;
}
}  // namespace

std::string TrainingRun::ToJsonLine() const {
    json attemptsJson = json::array();
    for (const AttemptRecord& a : attempts) {
        json choices = json::array();
        // A braced list of pairs that each begin with a string becomes a JSON object, so each
        // choice is an object with three keys.
        for (const RecordedChoice& c : a.choices)
            choices.push_back({{"category", std::string(CategoryName(c.category))},
                               {"id", c.id},
                               {"name", c.name}});
        json judgementsJson = json::array();
        for (const Judgement& j : a.judgements)
            judgementsJson.push_back({{"at", j.atSeconds}, {"failed", Kinds(j.failed)}});
        json warningsJson = json::array();
        for (const ShownWarning& w : a.warnings) {
            json wj = {{"kinds", Kinds(w.kinds)}};
            // An unanswered warning has no "answer" key at all. The reader treats the missing key
            // as None but would refuse an empty text.
            if (w.answer != WarningAnswer::None) wj["answer"] = std::string(AnswerName(w.answer));
            warningsJson.push_back(std::move(wj));
        }
        json aj = {{"start", a.start.ToText()},
                   {"end", a.end.ToText()},
                   {"seconds", a.seconds},
                   {"choices", std::move(choices)},
                   {"judgements", judgementsJson},
                   {"warnings", warningsJson},
                   {"outcome", std::string(OutcomeName(a.outcome))}};
        if (a.left != LeftFor::None) aj["left"] = std::string(LeftName(a.left));
        if (a.discBelowTopSpeed) aj["note"] = std::string(kDiscBelowTopSpeedNote);
        // Written only when there is one: the reader takes the presence of the key as the sign
        // that the player went back, even if both lists are empty.
        if (a.gearChange)
            aj["gearChange"] = {{"named", Categories(a.gearChange->named)},
                                {"changed", Categories(a.gearChange->changed)},
                                {"resolved", a.gearChange->resolved}};
        attemptsJson.push_back(std::move(aj));
    }
    json run = {{"v", kVersion},
                {"run", id},
                {"learner", learner},
                {"named", learnerNamed},
                {"start", start.ToText()},
                {"end", end.ToText()},
                {"playSeconds", playSeconds},
                {"ended", std::string(RunEndName(ended))},
                {"attempts", std::move(attemptsJson)}};
    // Left out when empty, because the reader accepts a missing language but not an empty one.
    if (!language.empty()) run["language"] = language;
    // Invalid UTF-8 is replaced rather than thrown on: the line must always be written.
    return run.dump(-1, ' ', false, json::error_handler_t::replace);
}

// ---- reading ------------------------------------------------------------------------------

namespace {
// Counted in bytes, not characters: 500 bytes pass, 501 don't, so text with multi-byte letters
// reaches the limit sooner.
constexpr size_t kMaxText = 500;
// Applies to the judgements and to the warnings of one attempt separately.
constexpr size_t kMaxEntries = 1000;

// Checks the shape only: 36 characters, dashes at 8, 13, 18 and 23, lower-case hex elsewhere. That
// leaves 32 hex digits, which the scan relies on when it packs an id into two 64-bit halves.
// Upper-case digits are refused, so one id has just one spelling.
bool IsUuid(const std::string& s) {
    if (s.size() != 36) return false;
    for (size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        if (i == 8 || i == 13 || i == 18 || i == 23) {
            if (c != '-') return false;
        } else if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) {
            return false;
        }
    }
    return true;
}

// Typed reads of one member; each says what was wrong in `why`.
struct Reader {
    // Refers to the string of FromJsonLine's caller, so a reason set deep inside an attempt needs
    // no passing back.
    std::string& why;

    // Always returns false, so a check can record its reason and leave in one statement.
    bool Fail(const std::string& what) {
        why = what;
        return false;
    }
    // `out` is filled before the checks, so after a failure it may hold the refused text; callers
    // drop the whole run then.
    bool Text(const json& o, const char* key, std::string& out, bool allowEmpty,
              bool oneLine = true) {
        auto it = o.find(key);
        if (it == o.end() || !it->is_string()) return Fail(std::string(key) + " is not a text");
        out = it->get<std::string>();
        if ((!allowEmpty && out.empty()) || out.size() > kMaxText || !eng::IsValidUtf8(out))
            return Fail(std::string(key) + " is empty, too long or not UTF-8");
        // The unsigned type matters: as a signed char, the bytes of a multi-byte UTF-8 letter
        // would be negative and count as control characters. Tabs and line breaks are both below
        // 0x20 and are refused unless `oneLine` is off.
        for (unsigned char c : out)
            if (oneLine && c < 0x20) return Fail(std::string(key) + " holds a control character");
        return true;
    }
    bool Seconds(const json& o, const char* key, double& out) {
        auto it = o.find(key);
        if (it == o.end() || !it->is_number()) return Fail(std::string(key) + " is not a number");
        out = it->get<double>();
        // Both ends are allowed: 0 and 1e9 pass. Whole JSON numbers such as 12 are taken as well
        // as 12.5.
        if (!std::isfinite(out) || out < 0 || out > 1e9)
            return Fail(std::string(key) + " is not a time in seconds");
        return true;
    }
    bool Time(const json& o, const char* key, eng::LocalDateTime& out) {
        std::string text, parseWhy;
        if (!Text(o, key, text, false)) return false;
        auto t = eng::LocalDateTime::Parse(text, &parseWhy);
        if (!t) return Fail(std::string(key) + " is not a date and time (" + parseWhy + ")");
        out = *t;
        return true;
    }
    // The returned pointer points into `o`, so it's good only while the parsed document lives. A
    // list of exactly `max` entries passes; null means `why` has been set.
    const json* Array(const json& o, const char* key, size_t max) {
        auto it = o.find(key);
        if (it == o.end() || !it->is_array() || it->size() > max) {
            Fail(std::string(key) + " is not a list (of at most " + std::to_string(max) + ")");
            return nullptr;
        }
        return &*it;
    }
    bool Kinds(const json& o, const char* key, std::vector<AccidentType>& out) {
        // No list may be longer than the number of rules there are. Order and repeats aren't
        // checked.
        const json* a = Array(o, key, std::size(model::kRuleOrder));
        if (!a) return false;
        for (const json& k : *a) {
            auto kind = k.is_string() ? AccidentFromName(k.get<std::string>()) : std::nullopt;
            if (!kind) return Fail(std::string(key) + " holds an unknown rule");
            out.push_back(*kind);
        }
        return true;
    }
    bool Categories(const json& o, const char* key, std::vector<LoadoutObjectType>& out) {
        const json* a = Array(o, key, 7);
        if (!a) return false;
        for (const json& k : *a) {
            auto type = k.is_string() ? CategoryFromName(k.get<std::string>()) : std::nullopt;
            if (!type) return Fail(std::string(key) + " holds an unknown category");
            out.push_back(*type);
        }
        return true;
    }
    // `fromName` takes the text and returns an optional E. When `optional` is set, a missing key
    // succeeds and leaves `out` at its default, but a key that is present must still hold a known
    // name.
    template <class E, class F>
    bool Enum(const json& o, const char* key, F fromName, E& out, bool optional) {
        auto it = o.find(key);
        if (it == o.end() && optional) return true;
        std::optional<E> v;
        if (it != o.end() && it->is_string()) v = fromName(it->template get<std::string>());
        if (!v) return Fail(std::string(key) + " is not one of its names");
        out = *v;
        return true;
    }

    // Fills `a` step by step and stops at the first fault, so `a` is complete only when this
    // returns true. Keys it doesn't ask for are ignored.
    bool Attempt(const json& o, AttemptRecord& a) {
        if (!o.is_object()) return Fail("an attempt is not an object");
        if (!Time(o, "start", a.start) || !Time(o, "end", a.end) ||
            !Seconds(o, "seconds", a.seconds))
            return false;
        const json* choices = Array(o, "choices", 7);
        if (!choices) return false;
        for (const json& c : *choices) {
            RecordedChoice rc;
            if (!c.is_object()) return Fail("a choice is not an object");
            if (!Enum(c, "category", CategoryFromName, rc.category, false)) return false;
            auto id = c.find("id");
            // The type and range are tested before the conversion to int32_t. -1 is let through as
            // "none chosen"; 1000001 and 2.0 are refused, the latter because it's stored as a
            // floating-point number.
            if (id == c.end() || !id->is_number_integer() || *id < -1 || *id > 1000000)
                return Fail("a choice's id is not a whole number");
            rc.id = id->get<int32_t>();
            // The name may be empty and may hold control characters, unlike the other texts read
            // here.
            if (!Text(c, "name", rc.name, true, false)) return false;
            a.choices.push_back(std::move(rc));
        }
        const json* judgements = Array(o, "judgements", kMaxEntries);
        if (!judgements) return false;
        for (const json& j : *judgements) {
            Judgement jr;
            if (!j.is_object()) return Fail("a judgement is not an object");
            if (!Seconds(j, "at", jr.atSeconds) || !Kinds(j, "failed", jr.failed)) return false;
            a.judgements.push_back(std::move(jr));
        }
        const json* warnings = Array(o, "warnings", kMaxEntries);
        if (!warnings) return false;
        for (const json& w : *warnings) {
            ShownWarning sw;
            if (!w.is_object()) return Fail("a warning is not an object");
            if (!Kinds(w, "kinds", sw.kinds)) return false;
            // Binds the table so that Enum gets the one-argument function it expects.
            auto answer = [](const std::string& n) {
                return FromName<WarningAnswer>(kAnswerNames, n);
            };
            if (!Enum(w, "answer", answer, sw.answer, true)) return false;
            a.warnings.push_back(std::move(sw));
        }
        auto outcome = [](const std::string& n) {
            return FromName<AttemptOutcome>(kOutcomeNames, n);
        };
        auto left = [](const std::string& n) { return FromName<LeftFor>(kLeftNames, n); };
        if (!Enum(o, "outcome", outcome, a.outcome, false) || !Enum(o, "left", left, a.left, true))
            return false;
        if (auto n = o.find("note"); n != o.end()) {
            // The note works as a flag with a single permitted text; anything else refuses the
            // run.
            if (!n->is_string() || n->get<std::string>() != kDiscBelowTopSpeedNote)
                return Fail("note is not \"" + std::string(kDiscBelowTopSpeedNote) + "\"");
            a.discBelowTopSpeed = true;
        }
        if (auto g = o.find("gearChange"); g != o.end()) {
            GearChange gc;
            if (!g->is_object()) return Fail("gearChange is not an object");
            if (!Categories(*g, "named", gc.named) || !Categories(*g, "changed", gc.changed))
                return false;
            auto r = g->find("resolved");
            if (r == g->end() || !r->is_boolean()) return Fail("resolved is not true or false");
            gc.resolved = r->get<bool>();
            a.gearChange = std::move(gc);
        }
        return true;
    }
};
}  // namespace

std::optional<TrainingRun> TrainingRun::FromJsonLine(std::string_view line, std::string& why) {
    // The last argument turns exceptions off: malformed input comes back as a discarded value,
    // tested next.
    const json o = json::parse(line.begin(), line.end(), nullptr, false);
    if (o.is_discarded() || !o.is_object()) {
        why = "not a JSON object";
        return std::nullopt;
    }
    Reader r{why};
    auto v = o.find("v");
    // Checked before the other members, so a line of another version is reported as that and not
    // as a missing or odd member. A version written as 1.0 fails too, not being an integer.
    if (v == o.end() || !v->is_number_integer() || *v != kVersion) {
        why = "not a record of version " + std::to_string(kVersion);
        return std::nullopt;
    }
    TrainingRun run;
    if (!r.Text(o, "run", run.id, false)) return std::nullopt;
    if (!IsUuid(run.id)) {
        why = "run is not a UUID";
        return std::nullopt;
    }
    if (!r.Text(o, "learner", run.learner, false)) return std::nullopt;
    auto named = o.find("named");
    if (named == o.end() || !named->is_boolean()) {
        why = "named is not true or false";
        return std::nullopt;
    }
    run.learnerNamed = named->get<bool>();
    if (o.contains("language") && !r.Text(o, "language", run.language, false)) return std::nullopt;
    auto ended = [](const std::string& n) { return FromName<RunEnd>(kRunEndNames, n); };
    if (!r.Time(o, "start", run.start) || !r.Time(o, "end", run.end) ||
        !r.Seconds(o, "playSeconds", run.playSeconds) ||
        !r.Enum(o, "ended", ended, run.ended, false))
        return std::nullopt;
    const json* attempts = r.Array(o, "attempts", kMaxAttemptsPerRun);
    if (!attempts) return std::nullopt;
    for (const json& a : *attempts) {
        AttemptRecord ar;
        // One bad attempt refuses the whole run; no run is returned with some of its attempts
        // missing.
        if (!r.Attempt(a, ar)) return std::nullopt;
        run.attempts.push_back(std::move(ar));
    }
    return run;
}

// ---- the record file ----------------------------------------------------------------------

RecordScan ScanTrainingRecord(const std::string& path,
                              const std::function<void(TrainingRun&&, const RunPlace&)>& fn) {
    RecordScan out;
    size_t unkept = 0;
    auto note = [&](std::string text) {
        // Past the limit a note is neither kept nor logged, only counted. With 130 bad lines, 100
        // are noted and 30 end up in the closing log line, while `skipped` still says 130.
        if (out.notes.size() >= kMaxRecordNotes) {
            ++unkept;
            return;
        }
        GS_LOG_HERE("'" + path + "': " + text);
        out.notes.push_back(std::move(text));
    };
    // Each run id (its 128 bits: a reader checked it is a UUID) with the line it was first
    // read from; a few dozen bytes a run.
    struct IdHash {
        // Multiplying one half first keeps ids whose halves are merely swapped from colliding, as
        // a plain XOR would. A collision costs only time, since the map compares both halves in
        // full.
        size_t operator()(const std::pair<uint64_t, uint64_t>& id) const {
            return static_cast<size_t>(id.first ^ (id.second * 0x9E3779B97F4A7C15ull));
        }
    };
    std::unordered_map<std::pair<uint64_t, uint64_t>, size_t, IdHash> seen;
    auto bits = [](const std::string& uuid) {
        std::pair<uint64_t, uint64_t> out{0, 0};
        size_t n = 0;
        for (char c : uuid) {
            if (c == '-') continue;
            const uint64_t v = static_cast<uint64_t>(c <= '9' ? c - '0' : c - 'a' + 10);
            // The first 16 hex digits go to `first`, the other 16 to `second`. An id starting
            // 12345678-9abc-4def gives first = 0x123456789abc4def.
            uint64_t& half = n++ < 16 ? out.first : out.second;
            half = half << 4 | v;
        }
        return out;
    };
    const auto scan = eng::JsonLinesFile::ForEachLine(
        path, kMaxRecordLineBytes, [&](const eng::JsonLinesFile::ScannedLine& line) {
            const std::string number = std::to_string(line.number);
            if (line.tooLong) {
                ++out.skipped;
                note("line " + number + " is longer than " +
                     std::to_string(kMaxRecordLineBytes >> 20) + " MiB; skipped");
                return;
            }
            std::string why;
            std::optional<TrainingRun> run = TrainingRun::FromJsonLine(line.text, why);
            if (!run) {
                ++out.skipped;
                note("line " + number + " is not a training run (" + why + "); skipped");
                return;
            }
            // emplace leaves an existing entry alone, so a third copy is also reported against the
            // line that came first. Only lines that parsed get here; a refused line doesn't block
            // a later good one with the same id.
            const auto [first, isNew] = seen.emplace(bits(run->id), line.number);
            if (!isNew) {
                ++out.skipped;
                note("line " + number + " repeats run " + run->id + " of line " +
                     std::to_string(first->second) + "; skipped");
                return;
            }
            ++out.runs;
            // The run is moved out here, so its id has to be used before this call.
            fn(std::move(*run), RunPlace{line.number, line.offset, line.length});
        });
    using Status = eng::JsonLinesFile::Contents::Status;
    if (scan.status == Status::Missing) {
        out.status = RecordScan::Status::Missing;
        return out;
    }
    if (scan.status != Status::Ok) {
        out.status = RecordScan::Status::Unreadable;
        // Added directly, not through `note`, so the reason for the failure is kept even when the
        // list is already full.
        out.notes.push_back(scan.error);
        GS_LOG_HERE(scan.error);
        return out;
    }
    out.status = RecordScan::Status::Ok;
    if (scan.tornTail) {
        ++out.skipped;
        note("line " + std::to_string(scan.tornLine) +
             " was cut short while it was written; skipped");
    }
    // Comes after the torn-line note, which may itself be over the limit and must be in the count.
    if (unkept > 0)
        GS_LOG_HERE("'" + path + "': " + std::to_string(unkept) + " more lines skipped");
    return out;
}

// Keeps every run in memory, unlike the scan. Runs handed over before the scan ended stay in
// `runs` whatever the final status, so callers need to look at `status` as well.
RecordRead ReadTrainingRecord(const std::string& path) {
    RecordRead out;
    const RecordScan scan = ScanTrainingRecord(
        path, [&](TrainingRun&& run, const RunPlace&) { out.runs.push_back(std::move(run)); });
    out.status = scan.status == RecordScan::Status::Ok        ? RecordRead::Status::Ok
                 : scan.status == RecordScan::Status::Missing ? RecordRead::Status::Missing
                                                              : RecordRead::Status::Unreadable;
    out.skipped = scan.skipped;
    out.notes = scan.notes;
    return out;
}
