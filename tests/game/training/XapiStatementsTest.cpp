// The record as xAPI statements: each statement checked against the statement rules of the
// Experience API (required properties, allowed properties, formats of ids, IRIs, language maps,
// timestamps and durations, no nulls or empty objects), then field by field against the runs
// it came from.

#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>
#include <vector>

#include "TrainingTestKit.h"
#include "engine/core/Log.h"
#include "game/training/Uuid.h"
#include "game/training/XapiStatements.h"

namespace {

using nlohmann::json;
using trainingtest::SampleRuns;

// ---- the statement rules ------------------------------------------------------------------

const std::regex kUuid("^[0-9a-f]{8}-[0-9a-f]{4}-[1-8][0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$");
// An absolute IRI: a scheme, then no white space, angle brackets or quotes.
const std::regex kIri("^[a-zA-Z][a-zA-Z0-9+.-]*:[^\\s<>\"{}|\\\\^`]+$");
// Exactly three decimals and a literal Z are demanded, so a time with an offset such as +01:00
// fails even though ISO 8601 allows it.
const std::regex kTimestamp("^\\d{4}-\\d{2}-\\d{2}T\\d{2}:\\d{2}:\\d{2}\\.\\d{3}Z$");
// The first lookahead refuses a bare "P", and the one after T refuses a T with nothing behind it,
// as in "PT" or "P1DT". Only the seconds may carry a fraction: "PT4.06S" matches, "PT1.5M" does
// not.
const std::regex kDuration(
    "^P(?=\\d|T\\d)(\\d+Y)?(\\d+M)?(\\d+D)?(T(?=\\d)(\\d+H)?(\\d+M)?(\\d+(\\.\\d+)?S)?)?$");
const std::regex kLanguageTag("^[a-z]{2,3}(-[A-Za-z0-9]{2,8})*$");

// Problems are collected rather than asserted on the spot, so one failing statement lists every
// rule it breaks.
void Problem(std::vector<std::string>& out, const std::string& where, const std::string& what) {
    out.push_back(where + ": " + what);
}

// Reports unknown properties only. A missing property is not noticed here; the callers check for
// those they require.
void OnlyKeys(const json& o, const std::set<std::string>& allowed, const std::string& where,
              std::vector<std::string>& out) {
    for (const auto& [k, v] : o.items())
        if (!allowed.count(k)) Problem(out, where, "property '" + k + "' is not allowed");
}

// Walks the whole tree and builds a path such as "statement.context.extensions" for the message.
// Empty arrays are accepted, which lets a list of faults be empty.
void NoNullsOrEmptyObjects(const json& v, const std::string& where, std::vector<std::string>& out) {
    if (v.is_null()) Problem(out, where, "null");
    if (v.is_object() && v.empty()) Problem(out, where, "empty object");
    // Extension keys are IRIs containing "/extensions/", so their values are skipped. The plain
    // key "extensions" has no slashes and is still entered, which means an empty extensions object
    // is reported.
    if (v.is_object())
        for (const auto& [k, c] : v.items())
            if (k.find("/extensions/") == std::string::npos)  // values inside are free
                NoNullsOrEmptyObjects(c, where + "." + k, out);
    if (v.is_array())
        for (const json& c : v)
            NoNullsOrEmptyObjects(c, where + "[]", out);
}

bool IsString(const json& o, const char* key, const std::regex& re) {
    // The order matters: indexing a const json with a missing key is undefined, and
    // get<std::string>() throws on other types. The regex has to match the whole text, not a part
    // of it.
    return o.contains(key) && o[key].is_string() && std::regex_match(o[key].get<std::string>(), re);
}

void LanguageMap(const json& m, const std::string& where, std::vector<std::string>& out) {
    // An empty map is refused as well, since a property without any text should be left out
    // altogether.
    if (!m.is_object() || m.empty()) return Problem(out, where, "not a language map");
    for (const auto& [k, v] : m.items()) {
        if (!std::regex_match(k, kLanguageTag)) Problem(out, where, "'" + k + "' is no tag");
        if (!v.is_string()) Problem(out, where, "a value is not a text");
    }
}

// Used for the statement's object and for each entry of the context activities, so both follow the
// same rules. The definition is optional, the id is not.
void Activity(const json& a, const std::string& where, std::vector<std::string>& out) {
    // Has to come before the value() call below, which throws when called on anything but an
    // object.
    if (!a.is_object()) return Problem(out, where, "not an object");
    OnlyKeys(a, {"objectType", "id", "definition"}, where, out);
    // A missing objectType counts as "Activity", so only a different value is a problem.
    if (a.value("objectType", "Activity") != "Activity") Problem(out, where, "not an Activity");
    if (!IsString(a, "id", kIri)) Problem(out, where, "id is not an IRI");
    if (a.contains("definition")) {
        const json& d = a["definition"];
        OnlyKeys(d, {"name", "description", "type", "moreInfo", "extensions"}, where, out);
        if (d.contains("name")) LanguageMap(d["name"], where + ".name", out);
        if (d.contains("description")) LanguageMap(d["description"], where + ".description", out);
        if (d.contains("type") && !IsString(d, "type", kIri))
            Problem(out, where, "type is not an IRI");
    }
}

// Only the keys are judged; the values may have any shape.
void Extensions(const json& e, const std::string& where, std::vector<std::string>& out) {
    if (!e.is_object()) return Problem(out, where, "extensions are not an object");
    for (const auto& [k, v] : e.items())
        if (!std::regex_match(k, kIri)) Problem(out, where, "key '" + k + "' is not an IRI");
}

// Every rule broken by the statement; empty when it is valid.
std::vector<std::string> Validate(const json& s) {
    std::vector<std::string> out;
    // Everything below reads properties by name, which would throw on a value that is no object.
    if (!s.is_object()) return {"not an object"};
    OnlyKeys(s,
             {"id", "actor", "verb", "object", "result", "context", "timestamp", "stored",
              "authority", "version", "attachments"},
             "statement", out);
    for (const char* required : {"actor", "verb", "object"})
        if (!s.contains(required)) Problem(out, "statement", std::string("no ") + required);
    // Runs over the complete statement once, so the checks below need not look for nulls or empty
    // objects themselves.
    NoNullsOrEmptyObjects(s, "statement", out);
    if (s.contains("id") && !IsString(s, "id", kUuid)) Problem(out, "id", "not a UUID");
    // These three pass the list of allowed names above because the standard knows them, but an
    // exported statement must leave them to the receiver.
    if (s.contains("stored") || s.contains("authority") || s.contains("version"))
        Problem(out, "statement", "sets what the learning system sets");

    // value() returns a copy, and the const reference keeps that copy alive to the end of the
    // function. A missing actor becomes an empty object, so the checks below run without throwing
    // and also report the missing identifier.
    const json& actor = s.value("actor", json::object());
    OnlyKeys(actor, {"objectType", "name", "mbox", "mbox_sha1sum", "openid", "account"}, "actor",
             out);
    // Counts how many of the four identifying properties are present. None and two are equally
    // wrong.
    int ifis = 0;
    for (const char* ifi : {"mbox", "mbox_sha1sum", "openid", "account"})
        ifis += actor.contains(ifi) ? 1 : 0;
    if (ifis != 1) Problem(out, "actor", "needs exactly one identifier");
    if (actor.value("objectType", "Agent") != "Agent") Problem(out, "actor", "not an Agent");
    if (actor.contains("account")) {
        const json& acc = actor["account"];
        OnlyKeys(acc, {"homePage", "name"}, "actor.account", out);
        // IsString comes first so that the get() after it never meets a missing or non-text value.
        // rfind with position 0 only looks at the start, which makes it a test for the prefix
        // "http".
        if (!IsString(acc, "homePage", kIri) ||
            acc["homePage"].get<std::string>().rfind("http", 0) != 0)
            Problem(out, "actor.account", "homePage is not an IRL");
        if (!acc.contains("name") || !acc["name"].is_string() || acc["name"] == "")
            Problem(out, "actor.account", "no name");
    }

    const json& verb = s.value("verb", json::object());
    OnlyKeys(verb, {"id", "display"}, "verb", out);
    if (!IsString(verb, "id", kIri)) Problem(out, "verb", "id is not an IRI");
    if (verb.contains("display")) LanguageMap(verb["display"], "verb.display", out);

    // A missing object is checked as an empty one and is reported for its id too.
    Activity(s.value("object", json::object()), "object", out);

    if (s.contains("result")) {
        const json& r = s["result"];
        OnlyKeys(r, {"score", "success", "completion", "response", "duration", "extensions"},
                 "result", out);
        // Both flags are optional, but when present they must be real booleans: the text "true" or
        // the number 1 is a problem.
        for (const char* flag : {"success", "completion"})
            if (r.contains(flag) && !r[flag].is_boolean())
                Problem(out, "result", std::string(flag) + " is not a boolean");
        if (r.contains("duration") && !IsString(r, "duration", kDuration))
            Problem(out, "result", "duration is not an ISO 8601 duration");
        if (r.contains("extensions")) Extensions(r["extensions"], "result.extensions", out);
    }
    if (s.contains("context")) {
        const json& c = s["context"];
        OnlyKeys(c,
                 {"registration", "instructor", "team", "contextActivities", "revision", "platform",
                  "language", "statement", "extensions"},
                 "context", out);
        if (c.contains("registration") && !IsString(c, "registration", kUuid))
            Problem(out, "context", "registration is not a UUID");
        if (c.contains("language") && !IsString(c, "language", kLanguageTag))
            Problem(out, "context", "language is no tag");
        if (c.contains("contextActivities")) {
            const json& ca = c["contextActivities"];
            OnlyKeys(ca, {"parent", "grouping", "category", "other"}, "contextActivities", out);
            // Each of the four relations must hold a list, even for a single activity.
            for (const auto& [k, list] : ca.items()) {
                if (!list.is_array()) Problem(out, "contextActivities", k + " is not a list");
                for (const json& a : list)
                    Activity(a, "contextActivities." + k, out);
            }
        }
        if (c.contains("extensions")) Extensions(c["extensions"], "context.extensions", out);
    }
    if (s.contains("timestamp") && !IsString(s, "timestamp", kTimestamp))
        Problem(out, "timestamp", "not an ISO 8601 time in UTC with milliseconds");
    // The order of the entries follows the checks above; an empty vector is the only sign of a
    // valid statement.
    return out;
}

std::string Verb(const json& s) {
    const std::string id = s["verb"]["id"];
    return id.substr(id.rfind('/') + 1);
}

// ---- tests --------------------------------------------------------------------------------

TEST(XapiStatements, EveryStatementKeepsTheStatementRules) {
    const json all = xapi::Statements(SampleRuns(), "");
    ASSERT_TRUE(all.is_array());
    ASSERT_FALSE(all.empty());
    std::set<std::string> ids;
    for (const json& s : all) {
        SCOPED_TRACE(s.dump());
        // Comparing with an empty vector, rather than testing empty(), makes a failure print the
        // broken rules.
        EXPECT_EQ(Validate(s), std::vector<std::string>{});
        EXPECT_TRUE(ids.insert(s["id"].get<std::string>()).second) << "ids repeat";
    }
    // Exporting again must give equal statements, so nothing in them may be random or taken from
    // the current time.
    EXPECT_EQ(xapi::Statements(SampleRuns(), ""), all) << "the same record gives the same ids";
}

TEST(XapiStatements, AttemptsAreAttemptedThenPassedOrFailedAndSafeRunsCompleted) {
    const auto runs = SampleRuns();
    const json all = xapi::Statements(runs, "https://lms.example.org/gs/");
    // In the order played: run one (09:00), the other learner (10:00), run two (next day).
    std::vector<std::string> verbs;
    for (const json& s : all)
        verbs.push_back(Verb(s));
    // By index: run one gives 0 to 7 (failed at 2, warned and left at 4, passed at 6, completed at
    // 7), the other learner 8 to 10, run two 11 to 13. The checks below pick statements by these
    // positions, so a change to the sample runs shifts them.
    const std::vector<std::string> expected = {
        "attempted", "responded", "failed", "attempted", "responded", "attempted", "passed",
        "completed", "attempted", "passed", "completed", "attempted", "attempted", "failed"};
    EXPECT_EQ(verbs, expected) << "an attempt left before its outcome (for the menu, or to "
                                  "change the gear after a warning) has no verdict";

    const std::string base = "https://lms.example.org/gs";  // the trailing slash dropped
    for (const json& s : all) {
        EXPECT_EQ(s["actor"]["account"]["homePage"], base);
        EXPECT_EQ(s["verb"]["id"], "http://adlnet.gov/expapi/verbs/" + Verb(s));
        EXPECT_EQ(s["verb"]["display"]["en-US"], Verb(s));
        // Position 0 means the id begins with the base address; the base has to appear in every
        // activity id.
        EXPECT_EQ(s["object"]["id"].get<std::string>().rfind(base + "/activities/", 0), 0u);
        EXPECT_EQ(s["context"]["platform"], "Grinder Safety");
    }

    // The accident of run one: the attempt, its result and its faults.
    const json& attempted = all[0];
    const json& carriedOn = all[1];
    const json& failed = all[2];
    EXPECT_EQ(attempted["actor"]["account"]["name"], runs[0].learner);
    // The run starts at 08:00:00 UTC, which is 09:00 local time, and this attempt 20 s into it.
    EXPECT_EQ(attempted["timestamp"], "2024-03-04T08:00:20.000Z");
    EXPECT_EQ(attempted["object"]["id"], base + "/activities/grinder-safety/grinding");
    EXPECT_EQ(attempted["context"]["registration"], runs[0].id);
    EXPECT_EQ(attempted["context"]["language"], "de");
    EXPECT_EQ(attempted["context"]["contextActivities"]["parent"][0]["id"],
              base + "/activities/grinder-safety");
    // Attempts are counted from 1. The extension key itself contains the base address, so it
    // changes with the configured one.
    EXPECT_EQ(attempted["context"]["extensions"][base + "/extensions/attempt"], 1);
    // The loadout is a list and entry 1 is the gloves. Objects compare equal whatever the order of
    // their keys.
    EXPECT_EQ(attempted["context"]["extensions"][base + "/extensions/loadout"][1],
              (json{{"category", "HandGear"},
                    {"categoryText", "Gloves"},
                    {"id", 1},
                    {"name", "Rubber gloves"},
                    {"nameText", "Rubber gloves"}}));
    EXPECT_FALSE(attempted.contains("result"));
    // The warning's answer, when the warning came (the first judgement, at 4 s).
    EXPECT_EQ(carriedOn["timestamp"], "2024-03-04T08:00:24.000Z");
    // Carrying on counts as an unsuccessful response; changing the gear, further down, as a
    // successful one.
    EXPECT_EQ(carriedOn["result"]["response"], "carry-on");
    EXPECT_EQ(carriedOn["result"]["success"], false);
    // Two plain strings in braces make a JSON list, not a key and a value. The outer parentheses
    // keep the macro from splitting its arguments at the comma.
    EXPECT_EQ(carriedOn["result"]["extensions"][base + "/extensions/warned-of"],
              (json{"FACEBREAK", "HANDBREAK"}));
    EXPECT_EQ(carriedOn["result"]["extensions"][base + "/extensions/answer"], "Carried on");
    // The time cannot be derived from the duration: 08:00:20 plus 9.5 s would be 08:00:29.5, while
    // whole seconds are expected here.
    EXPECT_EQ(failed["timestamp"], "2024-03-04T08:00:29.000Z");
    EXPECT_EQ(failed["result"]["success"], false);
    EXPECT_EQ(failed["result"]["completion"], true);
    EXPECT_EQ(failed["result"]["duration"], "PT9.5S");
    const json& ext = failed["result"]["extensions"];
    EXPECT_EQ(ext[base + "/extensions/faults"], (json{"FACEBREAK", "HANDBREAK"}));
    // The one warning splits into ignored and heeded, 1 + 0.
    EXPECT_EQ(ext[base + "/extensions/warnings"], 1);
    EXPECT_EQ(ext[base + "/extensions/warnings-ignored"], 1);
    EXPECT_EQ(ext[base + "/extensions/warnings-heeded"], 0);
    EXPECT_EQ(ext[base + "/extensions/outcome"], "accident");
    // The faults in words too (no engine here: the English texts).
    EXPECT_EQ(ext[base + "/extensions/fault-texts"],
              (json{"The face was not fully protected", "The hands were not protected"}));

    // Warned, then the gloves changed: the answer heeds the warning and names the change; no
    // verdict follows.
    const json& warned = all[4];
    EXPECT_EQ(warned["result"]["response"], "change-gear");
    EXPECT_EQ(warned["result"]["success"], true);
    // The braces make a list with one entry, so a bare "HandGear" text would fail.
    EXPECT_EQ(warned["result"]["extensions"][base + "/extensions/gear-changed"], json{"HandGear"});
    EXPECT_EQ(warned["result"]["extensions"][base + "/extensions/answer"], "Changed the gear");
    // Both are responses within the same run, so the id must depend on more than the run and the
    // verb.
    EXPECT_NE(warned["id"], carriedOn["id"]);

    const json& passed = all[6];
    EXPECT_EQ(passed["result"]["success"], true);
    EXPECT_EQ(passed["result"]["duration"], "PT4.06S");
    // A pass without faults still carries the property, as an empty list rather than null or
    // nothing.
    EXPECT_EQ(passed["result"]["extensions"][base + "/extensions/faults"], json::array());

    const json& completed = all[7];
    // Completion is about the whole course, not one exercise. That is the activity the attempts
    // name as their parent, which is why this statement has no context activities of its own.
    EXPECT_EQ(completed["object"]["id"], base + "/activities/grinder-safety");
    EXPECT_EQ(completed["object"]["definition"]["type"],
              "http://adlnet.gov/expapi/activities/course");
    // Measured over the whole run, from 08:00:00 to 08:03:00, and not from the first attempt at
    // 08:00:20.
    EXPECT_EQ(completed["result"]["duration"], "PT3M0S");
    EXPECT_EQ(completed["timestamp"], "2024-03-04T08:03:00.000Z");
    EXPECT_FALSE(completed["context"].contains("contextActivities"));

    // The named learner; a run without a language says none.
    EXPECT_EQ(all[8]["actor"]["account"]["name"], "Apprentice <7>");
    EXPECT_FALSE(all[11]["context"].contains("language"));
    EXPECT_EQ(all[13]["result"]["duration"], "PT1M5.25S");
}

TEST(XapiStatements, TheBaseAddressIsCheckedAndABadOneFallsBackWithALogLine) {
    struct Case {
        const char* given;
        const char* used;
    };
    // The first five are usable: empty means the default, all trailing slashes go, and a port or a
    // non-ASCII path stays. The others each break one rule: scheme, missing host, white space,
    // query, fragment, user name, non-numeric port, no scheme.
    const Case cases[] = {
        {"", xapi::kDefaultBase},
        {"https://lms.example.org", "https://lms.example.org"},
        {"http://localhost:8080/xapi//", "http://localhost:8080/xapi"},
        {"https://lrs.example/ü-kurs", "https://lrs.example/ü-kurs"},
        {"ftp://lms.example.org", xapi::kDefaultBase},
        {"https://", xapi::kDefaultBase},
        {"https://lms.example.org/a b", xapi::kDefaultBase},
        {"https://lms.example.org/?q=1", xapi::kDefaultBase},
        {"https://lms.example.org/#top", xapi::kDefaultBase},
        {"https://user@lms.example.org", xapi::kDefaultBase},
        {"https://lms.example.org:80a", xapi::kDefaultBase},
        {"lms.example.org", xapi::kDefaultBase},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.given);
        std::vector<std::string> logs;
        // The sink writes into this round's vector through a reference, so it has to be removed
        // before the round ends, or later log lines would reach a destroyed vector. Each line is
        // copied because a string_view does not own its text.
        const int sink = eng::LogRouter::AddSink([&](std::string_view l) { logs.emplace_back(l); });
        EXPECT_EQ(xapi::CheckedBase(c.given), c.used);
        eng::LogRouter::RemoveSink(sink);
        // An empty address also yields the default, but by choice, so it must not log. Only a
        // given address that was replaced counts as a fallback.
        const bool fellBack =
            std::string(c.given) != "" && std::string(c.used) == xapi::kDefaultBase;
        EXPECT_EQ(logs.size(), fellBack ? 1u : 0u);
        // EXPECT_EQ does not stop the test, so the size is checked again before logs[0] is read.
        if (fellBack && !logs.empty()) {
            EXPECT_EQ(logs[0], std::string("xapi::CheckedBase(): xapi.base '") + c.given +
                                   "' is not an http(s) address without query or fragment; "
                                   "using " +
                                   xapi::kDefaultBase);
        }
    }
}

TEST(XapiStatements, DurationsAndTimestampsFollowIso8601) {
    // Seconds are rounded to hundredths before they are split up: 59.999 becomes 60.00 and carries
    // over to "PT1M0S", never "PT60S". Once hours appear the minutes are written even when 0, and
    // 3725.1 is 3600 + 2 * 60 + 5.1. Negative input counts as 0.
    const std::pair<double, const char*> durations[] = {
        {0, "PT0S"},        {0.004, "PT0S"},        {4.0625, "PT4.06S"},
        {9.5, "PT9.5S"},    {59.999, "PT1M0S"},     {65.25, "PT1M5.25S"},
        {3600, "PT1H0M0S"}, {3725.1, "PT1H2M5.1S"}, {-3, "PT0S"},
    };
    for (const auto& [seconds, text] : durations) {
        SCOPED_TRACE(seconds);
        EXPECT_EQ(xapi::Duration(seconds), text);
        EXPECT_TRUE(std::regex_match(xapi::Duration(seconds), kDuration));
    }
    // Two hours ahead of UTC, so 01:30 falls on the evening before. The next case goes the other
    // way: five hours behind moves the last second of 1999 into 2000.
    EXPECT_EQ(xapi::Timestamp(trainingtest::At("2024-03-31T01:30:00+02:00")),
              "2024-03-30T23:30:00.000Z");
    EXPECT_EQ(xapi::Timestamp(trainingtest::At("1999-12-31T23:59:59-05:00")),
              "2000-01-01T04:59:59.000Z");
    // Past a 32-bit time_t's end (the browser's), and far past it.
    EXPECT_EQ(xapi::Timestamp(trainingtest::At("2038-01-19T03:14:08+00:00")),
              "2038-01-19T03:14:08.000Z");
    // One hour back crosses into February, which has 28 days in 2101.
    EXPECT_EQ(xapi::Timestamp(trainingtest::At("2101-03-01T00:30:00+01:00")),
              "2101-02-28T23:30:00.000Z");
    EXPECT_EQ(xapi::Timestamp(trainingtest::At("9999-12-31T23:59:59+00:00")),
              "9999-12-31T23:59:59.000Z");
}

TEST(XapiStatements, IdsAreNameBasedUuids) {
    // SHA-1 of the FIPS 180 examples.
    auto hex = [](const std::array<uint8_t, 20>& h) {
        std::string s;
        // Two hex digits and the terminating zero that snprintf writes.
        char buf[3];
        for (uint8_t b : h) {
            std::snprintf(buf, sizeof buf, "%02x", b);
            s += buf;
        }
        return s;
    };
    EXPECT_EQ(hex(uuid::Sha1("abc")), "a9993e364706816aba3e25717850c26c9cd0d89d");
    // The empty input still hashes one block, made of padding alone.
    EXPECT_EQ(hex(uuid::Sha1("")), "da39a3ee5e6b4b0d3255bfef95601890afd80709");
    // These 56 bytes leave no room in a 64-byte block for the padding byte and the 8-byte length
    // (56 + 1 + 8 = 65), so this case exercises a second block.
    EXPECT_EQ(hex(uuid::Sha1("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq")),
              "84983e441c3bd26ebaae4aa1f95129e5e54670f1");
    // Version 5 of "python.org" in the DNS namespace, as RFC 4122 computes it.
    EXPECT_EQ(uuid::NameBased("6ba7b810-9dad-11d1-80b4-00c04fd430c8", "python.org"),
              "886313e1-3b8a-5372-9b90-0c9aee199e5d");
    for (int i = 0; i < 20; ++i) {
        const std::string id = uuid::Random();
        EXPECT_TRUE(std::regex_match(id, kUuid)) << id;
        // The pattern accepts versions 1 to 8; character 14, the first of the third group, holds
        // the version, and random ids must be version 4.
        EXPECT_EQ(id[14], '4');
    }
    EXPECT_NE(uuid::Random(), uuid::Random());
}

// A run given twice (a line repeated in the record) is exported once: a learning record store
// refuses a batch that holds an id twice. Run by run, the statements are the same.
TEST(XapiStatements, EachStatementOnceAndTheSameRunByRun) {
    const auto runs = SampleRuns();
    const json once = xapi::Statements(runs, "");
    // The repeats stand both between and after the other runs, so dropping only neighbouring
    // duplicates would not be enough.
    const json twice = xapi::Statements({runs[0], runs[1], runs[0], runs[2], runs[1]}, "");
    // Compares the lists in order, so a repeated run must not move the statements of the others
    // either.
    EXPECT_EQ(twice, once);
    std::set<std::string> ids;
    for (const json& s : twice)
        EXPECT_TRUE(ids.insert(s["id"].get<std::string>()).second) << s["id"];
    // In the order played: the first run, the other learner's, the second.
    json byRun = json::array();
    // Pointers avoid copying the runs. The default base is passed explicitly below, matching what
    // the empty address stands for in the export above.
    for (const TrainingRun* run : {&runs[0], &runs[1], &runs[2]})
        for (const json& s : xapi::StatementsOfRun(*run, xapi::kDefaultBase))
            byRun.push_back(s);
    EXPECT_EQ(byRun, once);
}

}  // namespace
