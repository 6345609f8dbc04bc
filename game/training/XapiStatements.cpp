/*
 * Turns recorded training runs into one flat JSON array of xAPI statements. Statements settles the
 * base address, sorts the runs by start, drops repeated ones and has StatementsOfRun walk the
 * attempts of each. That base runs through everything: activity ids, extension keys, the learner's
 * account and the names the statement ids are made from, so another base makes other statements of
 * the same record. Nothing is kept between calls. Display texts follow the current language, while
 * codes and ids do not.
 */
#include "game/training/XapiStatements.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <unordered_set>

#include "engine/core/Check.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/SettingsStore.h"
#include "game/localization/Localization.h"
#include "game/training/TrainingReport.h"
#include "game/training/Uuid.h"

using nlohmann::json;

namespace xapi {

namespace {
// The namespace of this game's statement ids.
constexpr const char* kIdNamespace = "3b7a9e52-6c1d-4f0e-9d2a-8e4c5b1f7a63";

constexpr const char* kCourseType = "http://adlnet.gov/expapi/activities/course";
constexpr const char* kSimulationType = "http://adlnet.gov/expapi/activities/simulation";

// Takes an unsigned char because std::isalnum is undefined for negative values. What is not listed
// is refused, including '?', '#', spaces and square brackets, so an IPv6 host in brackets does not
// pass.
bool AllowedInPath(unsigned char c) {
    if (c >= 0x80) return true;  // IRIs allow UTF-8 beyond ASCII (checked as a whole)
    if (std::isalnum(c)) return true;
    static constexpr std::string_view kAllowed = "-._~!$&'()*+,;=:@/%";
    return kAllowed.find(static_cast<char>(c)) != std::string_view::npos;
}

// The double braces around "en-US" make a JSON object; with single ones the library would build an
// array of two strings.
json Verb(const char* id, const char* display) {
    return {{"id", id}, {"display", {{"en-US", display}}}};
}

// A text in the export's language (the report's); its English key where it has none, or
// where no engine holds the texts.
std::string T(const char* key) {
    if (eng::Engine::CurrentOrNull())
        if (auto text = Localization::LocalizedString(key)) return *text;
    return key;
}

// Unanswered warnings fall in neither the heeded nor the ignored count, so the two can add up to
// less than the number of warnings.
size_t Count(const AttemptRecord& a, WarningAnswer answer) {
    return static_cast<size_t>(
        std::count_if(a.warnings.begin(), a.warnings.end(),
                      [&](const ShownWarning& w) { return w.answer == answer; }));
}
}  // namespace

// The result never ends in a slash, which lets callers append "/activities/..." directly. A base
// over 200 bytes is refused like any other bad one.
std::string CheckedBase(const std::string& given) {
    if (given.empty()) return kDefaultBase;
    std::string base = given;
    while (!base.empty() && base.back() == '/')
        base.pop_back();
    bool ok = eng::IsValidUtf8(base) && base.size() <= 200;
    size_t hostStart = 0;
    if (base.rfind("https://", 0) == 0)
        hostStart = 8;
    else if (base.rfind("http://", 0) == 0)
        hostStart = 7;
    else
        ok = false;
    if (ok) {
        const size_t hostEnd = std::min(base.find('/', hostStart), base.size());
        if (hostEnd == hostStart) ok = false;
        for (size_t i = hostStart; ok && i < base.size(); ++i)
            if (!AllowedInPath(static_cast<unsigned char>(base[i]))) ok = false;
        // The host part takes no user info, and a port is digits.
        const std::string host = base.substr(hostStart, hostEnd - hostStart);
        if (host.find('@') != std::string::npos) ok = false;
        // Split at the first colon, so a second one lands in the port and fails the digit test.
        // "localhost:8080" passes; ":80" and "localhost:" do not.
        if (const size_t colon = host.find(':'); colon != std::string::npos) {
            const std::string port = host.substr(colon + 1);
            if (colon == 0 || port.empty() || port.size() > 5 ||
                !std::all_of(port.begin(), port.end(), [](char c) { return c >= '0' && c <= '9'; }))
                ok = false;
        }
    }
    if (!ok) {
        GS_LOG_HERE("xapi.base '" + given +
                    "' is not an http(s) address without query or fragment; using " + kDefaultBase);
        return kDefaultBase;
    }
    return base;
}

std::string Duration(double seconds) {
    // NaN, infinite and negative times give "PT0S"; llround has no defined result for the first
    // two.
    if (!std::isfinite(seconds) || seconds < 0) seconds = 0;
    // Rounded once, then split as whole hundredths, so that a carry reaches the minutes: 59.999
    // becomes 6000 and gives "PT1M0S", not 60 seconds.
    const auto cs = static_cast<long long>(std::llround(seconds * 100));
    const long long h = cs / 360000, m = cs / 6000 % 60, whole = cs / 100 % 60, frac = cs % 100;
    std::string out = "PT";
    if (h) out += std::to_string(h) + "H";
    // Minutes are written after hours even when zero: 3600 gives "PT1H0M0S".
    if (h || m) out += std::to_string(m) + "M";
    out += std::to_string(whole);
    if (frac) {
        char buf[8];
        // Padded to two digits before the zeros are cut: 5 stays ".05", while 50 becomes ".5". As
        // `frac` is not zero, the loop stops at a digit.
        std::snprintf(buf, sizeof buf, ".%02lld", frac);
        std::string f = buf;
        while (f.back() == '0')
            f.pop_back();
        out += f;
    }
    out += "S";
    return out;
}

std::string Timestamp(const eng::LocalDateTime& t) {
    // The core's calendar, not gmtime: the browser's time_t ends in 2038.
    const eng::LocalDateTime utc = eng::LocalDateTime::UtcFromUnix(t.unixSeconds);
    // Holds six ints at their widest, 11 characters each, plus the separators, so the text is
    // never cut.
    char buf[96];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.000Z", utc.year, utc.month,
                  utc.day, utc.hour, utc.minute, utc.second);
    return buf;
}

// Gives, for each attempt, "attempted", its answered warnings and its verdict, with "completed"
// last. An attempt that fails after one answered warning, followed by a safe one without warnings,
// makes six statements.
json StatementsOfRun(const TrainingRun& run, const std::string& base) {
    const std::string ext = base + "/extensions/";
    const json course = {
        {"objectType", "Activity"},
        {"id", base + "/activities/grinder-safety"},
        {"definition",
         {{"type", kCourseType},
          {"name", {{"en", "Grinder Safety"}}},
          {"description",
           {{"en",
             "Safety training for the angle grinder: choose the protective gear, the disc, the "
             "speed and the grip, then grind."}}}}}};
    const json grinding = {
        {"objectType", "Activity"},
        {"id", base + "/activities/grinder-safety/grinding"},
        {"definition",
         {{"type", kSimulationType},
          {"name", {{"en", "Grinding with the chosen loadout"}}},
          {"description",
           {{"en",
             "One attempt: the loadout is judged by the safety rules at the end of the held "
             "countdown."}}}}}};

    json out = json::array();
    // xAPI identifies an account by home page and name together, so the same learner under another
    // base counts as someone else.
    const json actor = {{"objectType", "Agent"},
                        {"account", {{"homePage", base}, {"name", run.learner}}}};
    json context = {{"registration", run.id}, {"platform", "Grinder Safety"}};
    if (const std::string tag = LanguageTag(run.language); !tag.empty()) context["language"] = tag;
    // Attempts name the course as their parent. "completed" uses the plain `context`, since the
    // course is its own object.
    json attemptContext = context;
    attemptContext["contextActivities"] = {{"parent", json::array({course})}};

    // `idName` tells the statement apart within its attempt (the verb, and for an answer
    // the warning's number); `display` is the verb's name.
    auto statement = [&](size_t attempt, const std::string& idName, const char* verbId,
                         const char* display, const json& object, const json& ctx,
                         const eng::LocalDateTime& when) {
        // For the second warning of attempt 1 the name ends in "|1|responded|2". Changing this
        // format gives recorded statements new ids, and a store would then take those it already
        // holds as new ones.
        const std::string name = base + "|" + run.id + "|" + std::to_string(attempt) + "|" + idName;
        return json{{"id", uuid::NameBased(kIdNamespace, name)},
                    {"actor", actor},
                    {"verb", Verb(verbId, display)},
                    {"object", object},
                    {"context", ctx},
                    {"timestamp", Timestamp(when)}};
    };

    bool passedAny = false;
    for (size_t i = 0; i < run.attempts.size(); ++i) {
        const AttemptRecord& a = run.attempts[i];
        const size_t number = i + 1;
        // A fresh copy for each attempt, so that no loadout carries over to the next.
        json ctx = attemptContext;
        json loadout = json::array();
        // Each choice carries its codes and its words: the codes stay comparable between exports
        // in different languages.
        for (const RecordedChoice& c : a.choices)
            loadout.push_back({{"category", std::string(CategoryName(c.category))},
                               {"categoryText", T(CategoryKey(c.category))},
                               {"id", c.id},
                               {"name", c.name},
                               {"nameText", T(c.name.c_str())}});
        ctx["extensions"] = {{ext + "attempt", number}, {ext + "loadout", loadout}};
        out.push_back(
            statement(number, "attempted", kAttempted, "attempted", grinding, ctx, a.start));

        const std::vector<AccidentType> faults = a.Faults();
        // Starts as an array so that an attempt without faults exports [] and not null.
        json faultNames = json::array();
        for (AccidentType k : faults)
            faultNames.push_back(std::string(AccidentTypeName(k)));

        // Each warning's answer, when it was given: going back to change the gear is the
        // learner's right call, not a failure.
        for (size_t w = 0; w < a.warnings.size(); ++w) {
            const ShownWarning& warning = a.warnings[w];
            // A skipped warning keeps its number: if only the second was answered, its id still
            // says 2, and a later answer to the first does not shift it.
            if (warning.answer == WarningAnswer::None) continue;
            json kinds = json::array();
            for (AccidentType k : warning.kinds)
                kinds.push_back(std::string(AccidentTypeName(k)));
            // Judgements pair with warnings by index; where one is missing, the attempt's full
            // length stands in. The cast below drops the fraction, so 12.7 puts the answer 12
            // seconds after the start.
            const double at = w < a.judgements.size() ? a.judgements[w].atSeconds : a.seconds;
            json answered =
                statement(number, "responded|" + std::to_string(w + 1), kResponded, "responded",
                          grinding, ctx, a.start.PlusSeconds(static_cast<int64_t>(at)));
            json answerExt = {{ext + "warning", w + 1},
                              {ext + "warned-of", kinds},
                              {ext + "answer", T(AnswerKey(warning.answer))}};
            // The changed categories are added only once the gear change is resolved, and only to
            // the answer that asked for it.
            if (warning.answer == WarningAnswer::ChangeGear && a.gearChange &&
                a.gearChange->resolved) {
                json changed = json::array();
                for (LoadoutObjectType t : a.gearChange->changed)
                    changed.push_back(std::string(CategoryName(t)));
                answerExt[ext + "gear-changed"] = changed;
            }
            answered["result"] = {{"response", std::string(AnswerName(warning.answer))},
                                  {"success", warning.answer == WarningAnswer::ChangeGear},
                                  {"extensions", answerExt}};
            out.push_back(std::move(answered));
        }

        // Only an outcome is a verdict: an attempt left before it (to change the gear after
        // a warning, for the menu) is neither passed nor failed.
        if (a.outcome == AttemptOutcome::Unfinished) continue;
        const bool passed = a.outcome == AttemptOutcome::Success;
        // Same order as `faultNames`, so code and text pair by index.
        json faultTexts = json::array();
        for (AccidentType k : faults)
            faultTexts.push_back(T(FaultKey(k)));
        json extensions = {{ext + "faults", faultNames},
                           {ext + "fault-texts", faultTexts},
                           {ext + "warnings-heeded", Count(a, WarningAnswer::ChangeGear)},
                           {ext + "warnings-ignored", Count(a, WarningAnswer::CarryOn)},
                           {ext + "warnings", a.warnings.size()},
                           {ext + "outcome", std::string(OutcomeName(a.outcome))}};
        if (a.discBelowTopSpeed)
            extensions[ext + "note"] = "Safe this time: disc rated below the grinder's top speed";
        if (a.gearChange && a.gearChange->resolved) {
            json changed = json::array();
            for (LoadoutObjectType t : a.gearChange->changed)
                changed.push_back(std::string(CategoryName(t)));
            extensions[ext + "gear-changed"] = changed;
        }
        json result = {{"success", passed},
                       {"completion", a.outcome != AttemptOutcome::Unfinished},
                       {"duration", Duration(a.seconds)},
                       {"extensions", extensions}};
        json done = passed ? statement(number, "passed", kPassed, "passed", grinding, ctx, a.end)
                           : statement(number, "failed", kFailed, "failed", grinding, ctx, a.end);
        done["result"] = std::move(result);
        out.push_back(std::move(done));
        passedAny = passedAny || passed;
    }
    // One safe attempt is enough, and several still give one statement. It uses attempt number 0,
    // which no attempt has, as they count from 1.
    if (passedAny) {
        // The end and play time are those of the run as it stands now, which is why live delivery
        // holds this statement back until the run is finished.
        json done = statement(0, "completed", kCompleted, "completed", course, context, run.end);
        done["result"] = {{"success", true},
                          {"completion", true},
                          {"duration", Duration(run.playSeconds)},
                          {"extensions", {{ext + "attempts", run.attempts.size()}}}};
        out.push_back(std::move(done));
    }
    return out;
}

json Statements(const std::vector<TrainingRun>& runs, const std::string& givenBase) {
    const std::string base = CheckedBase(givenBase);
    // Pointers are sorted, so no run is copied and the caller's order stays untouched.
    std::vector<const TrainingRun*> ordered;
    for (const TrainingRun& r : runs)
        ordered.push_back(&r);
    // Stable, so that runs starting in the same second keep the order they were given in.
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const TrainingRun* a, const TrainingRun* b) {
                         return a->start.unixSeconds < b->start.unixSeconds;
                     });

    json out = json::array();
    // A run read twice (its line repeated) would give every statement id twice.
    std::unordered_set<std::string> seen;
    for (const TrainingRun* run : ordered) {
        // As the sort came first, the copy with the earliest start is kept when an id repeats;
        // with equal starts it is the one given first.
        if (!seen.insert(run->id).second) continue;
        for (json& statement : StatementsOfRun(*run, base))
            out.push_back(std::move(statement));
    }
    return out;
}

}  // namespace xapi
