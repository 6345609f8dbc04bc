// The report: the class overview, per-learner figures, the chart of faults per attempt, the
// faults with their lessons, the table of attempts, and the same attempts as CSV.

#include "game/training/TrainingReport.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <initializer_list>

#include "engine/core/Engine.h"
#include "game/localization/Localization.h"
#include "game/localization/LocalizationKey.h"

namespace {

// ---- texts --------------------------------------------------------------------------------

std::string T(const char* key) {
    // The keys are the English texts themselves, so a text that is not found still reads as a
    // sentence. The result is not escaped; the CSV uses it as it is, the page goes through Text.
    if (auto text = Localization::LocalizedString(key)) return *text;
    return key;
}

// Covers both kinds of quote as well as the angle brackets and the ampersand, so the result can
// stand in an attribute value as well as between tags. Apply it once: a second pass would turn the
// ampersand of each entity into another entity.
std::string Escape(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (char c : s) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                out += "&#39;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

// A localized text for the page: looked up, then escaped.
std::string Text(const char* key) {
    return Escape(T(key));
}

// Always prints the given number of decimals, so 2.5 with two decimals gives 2.50; the chart's
// coordinates and the CSV's durations are written with it.
std::string Fixed(double v, int decimals) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    return buf;
}

// "1:05": minutes and whole seconds.
std::string Clock(double seconds) {
    // Rounded before it is split, so 59.6 s becomes 60 and prints as 1:00, not 0:60. There is no
    // hour part: 3600 s prints as 60:00. Negative input counts as 0.
    const auto s = static_cast<long long>(std::llround(std::max(0.0, seconds)));
    char buf[48];
    std::snprintf(buf, sizeof buf, "%lld:%02lld", s / 60, s % 60);
    return buf;
}

// Shows the local time to the minute for people to read. The CSV uses the time's own ToText
// instead.
std::string DateTime(const eng::LocalDateTime& t) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d", t.year, t.month, t.day, t.hour,
                  t.minute);
    return buf;
}

// ---- colours ------------------------------------------------------------------------------

// Outcome colours, shared by the chart and the table.
constexpr const char* kSafeColour = "#2e7d32";
// The style sheet below repeats the safe and accident colours as literals for the table's text, so
// a change here must be made there too.
constexpr const char* kAccidentColour = "#c62828";
constexpr const char* kUnfinishedColour = "#8d8d8d";

// A mark per outcome, so the chart does not tell them apart by colour alone.
const char* OutcomeMark(AttemptOutcome o) {
    // The cases return and Unfinished breaks to the shared return at the end, so a value outside
    // the enum also gets the dash. OutcomeColour and OutcomeKey fall back in the same way, which
    // keeps the three in step.
    switch (o) {
        case AttemptOutcome::Success:
            return "\u2713";  // check mark
        case AttemptOutcome::Accident:
            return "\u2717";  // ballot x
        case AttemptOutcome::Unfinished:
            break;
    }
    return "\u2013";  // en dash: no outcome
}

const char* OutcomeColour(AttemptOutcome o) {
    switch (o) {
        case AttemptOutcome::Success:
            return kSafeColour;
        case AttemptOutcome::Accident:
            return kAccidentColour;
        case AttemptOutcome::Unfinished:
            break;
    }
    return kUnfinishedColour;
}

const char* OutcomeKey(AttemptOutcome o) {
    switch (o) {
        case AttemptOutcome::Success:
            return LocalizationKey("Safe");
        case AttemptOutcome::Accident:
            return LocalizationKey("Accident");
        case AttemptOutcome::Unfinished:
            break;
    }
    return LocalizationKey("Unfinished");
}

// Why an unfinished attempt ended, in the words of the controls that did it.
const char* LeftKey(const AttemptRecord& a) {
    // A return to the loadout reads "Change gear" when the attempt has a gear change, which comes
    // from a warning answered that way, and "Back" otherwise. None gives a null pointer, and
    // OutcomeText then adds no reason.
    switch (a.left) {
        case LeftFor::Loadout:
            return a.gearChange ? LocalizationKey("Change gear") : LocalizationKey("Back");
        case LeftFor::Menu:
            return LocalizationKey("Back to menu");
        case LeftFor::Quit:
            return LocalizationKey("Quit");
        case LeftFor::Closed:
            return LocalizationKey("Closed");
        case LeftFor::None:
            break;
    }
    return nullptr;
}

// An answer in words.
const char* AnswerText(WarningAnswer answer) {
    // Null for a warning without an answer, so that the table can show a dash where AnswerKey
    // would say "Not answered".
    return answer == WarningAnswer::None ? nullptr : AnswerKey(answer);
}

// The language a run was played in, by its own name, as the language popup shows it.
std::string LanguageShown(const std::string& language) {
    static const std::pair<const char*, const char*> kOwnNames[] = {
        {"English", "English"}, {"German", "Deutsch"},       {"French", "Français"},
        {"Spanish", "Español"}, {"Portuguese", "Português"}, {"Italian", "Italiano"},
        {"Russian", "Русский"}};
    // The names on the left must match the stored language names exactly. Any other language is
    // shown as it was recorded, and an empty one as a dash, so the caller has to escape the result
    // for the page.
    for (const auto& [name, own] : kOwnNames)
        if (language == name) return own;
    return language.empty() ? "–" : language;
}

std::string OutcomeText(const AttemptRecord& a) {
    std::string outcome = T(OutcomeKey(a.outcome));
    // Safe this time only: the disc must not go on this grinder, whatever the judgement said.
    if (a.discBelowTopSpeed)
        outcome = T(LocalizationKey("Safe this time: disc rated below the grinder's top speed"));
    // The reason for leaving is added only to unfinished attempts, for example "Unfinished
    // (Quit)". The text is still unescaped here, because the page and the CSV both use it.
    if (const char* left = a.outcome == AttemptOutcome::Unfinished ? LeftKey(a) : nullptr)
        outcome += " (" + T(left) + ")";
    return outcome;
}

// Counts warnings, not attempts: an attempt with two warnings carried on from adds 2 to the
// ignored figure.
size_t Answered(const AttemptRecord& a, WarningAnswer answer) {
    return static_cast<size_t>(
        std::count_if(a.warnings.begin(), a.warnings.end(),
                      [&](const ShownWarning& w) { return w.answer == answer; }));
}

std::string Percent(double rate) {
    // Rounded to the nearest whole percent: 2 safe out of 3 judged is 0.667 and prints as 67%.
    return std::to_string(std::lround(rate * 100)) + "%";
}

// For a learner's summary or their overview row.
template <class Learner>
std::string FirstSafe(const Learner& s) {
    // The number counts unfinished attempts too, as it is the position among all the learner's
    // attempts. An empty optional means no attempt has been safe so far.
    return s.attemptsToFirstSafe ? std::to_string(*s.attemptsToFirstSafe)
                                 : T(LocalizationKey("Not reached yet"));
}

template <class Learner>
std::string FirstTry(const Learner& s) {
    // Without a judged attempt firstTryPass holds no result, so it must not be shown as a "No".
    if (s.judged == 0) return T(LocalizationKey("Not reached yet"));
    return T(s.firstTryPass ? LocalizationKey("Yes") : LocalizationKey("No"));
}

// The outcome-* selectors have to match the row class that AttemptsTable builds from OutcomeName,
// or the outcome column loses its colours. In print each learner starts on a new page, rows and
// charts are kept whole, and table heads repeat on following pages.
constexpr const char* kStyle = R"(
body{font-family:"DejaVu Sans",Verdana,sans-serif;margin:24px 32px;color:#222;background:#fff}
h1{font-size:26px;margin:0 0 12px}
h2{font-size:20px;margin:28px 0 10px;border-bottom:2px solid #78909c;padding-bottom:4px}
h3{font-size:16px;margin:20px 0 8px}
.note{background:#fff3cd;border:1px solid #e0c36a;padding:6px 10px;display:inline-block}
.summary{display:flex;flex-wrap:wrap;gap:12px;margin:0}
.summary div{border:1px solid #cfd8dc;border-radius:4px;padding:8px 14px;min-width:120px}
.summary dt{font-size:12px;color:#555}
.summary dd{margin:2px 0 0;font-size:22px;font-weight:bold}
.about{font-size:13px;color:#444;margin:0 0 8px}
.about div{display:inline-block;margin-right:28px}
.about dt{display:inline;font-weight:bold}
.about dd{display:inline;margin:0 0 0 6px}
table{border-collapse:collapse;font-size:13px}
th{background:#37474f;color:#fff;text-align:left;padding:6px 8px}
tbody th{background:#eceff1;color:#222;border-bottom:1px solid #cfd8dc}
td{border-bottom:1px solid #cfd8dc;padding:5px 8px;vertical-align:top}
td.num{text-align:right}
.bad{color:#c62828;font-weight:bold}
.outcome{font-weight:bold}
.outcome-success .outcome{color:#2e7d32}
.outcome-accident .outcome{color:#c62828}
.outcome-unfinished .outcome{color:#555}
.learner-name{font-family:"DejaVu Sans Mono",monospace}
svg text{font-family:"DejaVu Sans",Verdana,sans-serif}
@media print{
body{margin:0;font-size:11pt}
.learner{break-before:page}
tr,.summary div,svg{break-inside:avoid}
thead{display:table-header-group}
}
)";

// ---- the chart ----------------------------------------------------------------------------

std::string Chart(const LearnerSummary& s) {
    // Sizes are in the units of the viewBox. The margins leave a plot of 700 by 172: 760 - 44 - 16
    // across and 250 - 34 - 44 down. The top margin holds the axis title and the legend, the
    // bottom one the attempt numbers.
    constexpr int kWidth = 760, kHeight = 250;
    constexpr int kLeft = 44, kRight = 16, kTop = 34, kBottom = 44;
    // The scale is fixed at the number of rules, not at the learner's worst attempt, so the charts
    // of different learners can be compared by height.
    constexpr int kMaxFaults = static_cast<int>(std::size(model::kRuleOrder));
    const double plotW = kWidth - kLeft - kRight, plotH = kHeight - kTop - kBottom;
    const size_t n = s.attempts.size();

    std::string svg = "<svg class=\"chart\" xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
                      std::to_string(kWidth) + "\" height=\"" + std::to_string(kHeight) +
                      "\" viewBox=\"0 0 " + std::to_string(kWidth) + " " + std::to_string(kHeight) +
                      "\" role=\"img\" aria-label=\"" +
                      Text(LocalizationKey("Faults per attempt")) + "\">";
    svg += "<rect x=\"0\" y=\"0\" width=\"" + std::to_string(kWidth) + "\" height=\"" +
           std::to_string(kHeight) + "\" fill=\"#fafafa\"/>";
    // Grid and the fault counts up the side.
    for (int f = 0; f <= kMaxFaults; ++f) {
        // SVG's y grows downwards, so the count is subtracted from the base line at 34 + 172 =
        // 206: no faults is at 206, the maximum at 34.
        const double y = kTop + plotH - plotH * f / kMaxFaults;
        svg += "<line x1=\"" + std::to_string(kLeft) + "\" x2=\"" +
               std::to_string(kWidth - kRight) + "\" y1=\"" + Fixed(y, 1) + "\" y2=\"" +
               Fixed(y, 1) + "\" stroke=\"" + (f == 0 ? "#555" : "#ddd") + "\"/>";
        // The extra 4 brings the middle of the 11-unit digits to the grid line, since y places a
        // text by its base line.
        svg += "<text x=\"" + std::to_string(kLeft - 8) + "\" y=\"" + Fixed(y + 4, 1) +
               "\" font-size=\"11\" text-anchor=\"end\">" + std::to_string(f) + "</text>";
    }
    // One bar per attempt, coloured by its outcome and topped with the outcome's mark; an
    // attempt without faults is a dot on the base line.
    const double step = n ? plotW / static_cast<double>(n) : plotW;
    // The attempts share the 700 units equally and a bar takes 70% of its share, within limits.
    // Ten attempts give a step of 70 and a bar of 36 instead of 49; a hundred give a step of 7 and
    // a bar of 4.9.
    const double barW = std::clamp(step * 0.7, 2.0, 36.0);
    // Rounds up, so at most 20 numbers are printed. With 50 attempts it is 69 / 20 = 3, which
    // labels attempts 1, 4, 7 and so on; with 21 it is 2.
    const size_t labelEvery = n > 20 ? (n + 19) / 20 : 1;
    for (size_t i = 0; i < n; ++i) {
        const AttemptRecord& a = *s.attempts[i];
        const size_t faults = a.Faults().size();
        // The half step centres the bar in its share: with ten attempts the first is centred at 44
        // + 35 = 79.
        const double cx = kLeft + step * (static_cast<double>(i) + 0.5);
        const std::string colour = OutcomeColour(a.outcome);
        // Shown by browsers when the pointer rests on the bar, and the one place where the chart
        // gives the exact count in words. The texts are escaped here because they go straight into
        // the title element.
        const std::string tip = Text(LocalizationKey("Attempt")) + " " + std::to_string(i + 1) +
                                ": " + std::to_string(faults) + " (" + Text(OutcomeKey(a.outcome)) +
                                ")";
        // Follows the upper edge of whatever is drawn, so that the outcome's mark can sit 3 units
        // above it for a dot and a bar alike.
        double top = kTop + plotH;
        if (faults == 0) {
            // Never wider than the bar would be, so dots of neighbouring attempts do not touch: a
            // bar of 4.9 gives a radius of 2.45, a bar of 36 the limit of 6.
            const double r = std::min(6.0, barW / 2);
            svg += "<circle class=\"bar\" cx=\"" + Fixed(cx, 1) + "\" cy=\"" +
                   Fixed(kTop + plotH, 1) + "\" r=\"" + Fixed(r, 1) + "\" fill=\"" + colour +
                   "\"><title>" + tip + "</title></circle>";
            top -= r;
        } else {
            const double h = plotH * static_cast<double>(faults) / kMaxFaults;
            svg += "<rect class=\"bar\" x=\"" + Fixed(cx - barW / 2, 1) + "\" y=\"" +
                   Fixed(kTop + plotH - h, 1) + "\" width=\"" + Fixed(barW, 1) + "\" height=\"" +
                   Fixed(h, 1) + "\" fill=\"" + colour + "\"><title>" + tip + "</title></rect>";
            top -= h;
        }
        // At 40 attempts each has 17.5 units of width for a mark of size 12; with more they would
        // soon run into each other, so colour and the tip remain.
        if (n <= 40)
            svg += "<text class=\"mark\" x=\"" + Fixed(cx, 1) + "\" y=\"" + Fixed(top - 3, 1) +
                   "\" font-size=\"12\" text-anchor=\"middle\" fill=\"" + colour + "\">" +
                   OutcomeMark(a.outcome) + "</text>";
        if (i % labelEvery == 0)
            svg += "<text x=\"" + Fixed(cx, 1) + "\" y=\"" + Fixed(kTop + plotH + 16, 1) +
                   "\" font-size=\"11\" text-anchor=\"middle\">" + std::to_string(i + 1) +
                   "</text>";
    }
    svg += "<text x=\"" + Fixed(kLeft + plotW / 2, 1) + "\" y=\"" + std::to_string(kHeight - 8) +
           "\" font-size=\"12\" text-anchor=\"middle\">" + Text(LocalizationKey("Attempt")) +
           "</text>";
    svg += "<text x=\"" + std::to_string(kLeft) + "\" y=\"20\" font-size=\"12\">" +
           Text(LocalizationKey("Faults found")) + "</text>";
    // Legend: colour and mark.
    double lx = kWidth - kRight - 360;
    for (AttemptOutcome o :
         {AttemptOutcome::Success, AttemptOutcome::Accident, AttemptOutcome::Unfinished}) {
        svg += "<rect x=\"" + Fixed(lx, 1) + "\" y=\"10\" width=\"12\" height=\"12\" fill=\"" +
               std::string(OutcomeColour(o)) + "\"/>";
        svg += "<text class=\"legend\" x=\"" + Fixed(lx + 16, 1) + "\" y=\"20\" font-size=\"12\">" +
               OutcomeMark(o) + " " + Text(OutcomeKey(o)) + "</text>";
        lx += 120;
    }
    svg += "</svg>";
    return svg;
}

// ---- the tables ---------------------------------------------------------------------------

std::string Head(std::initializer_list<const char*> keys) {
    // The order of the keys is the order of the columns. Each table writes its cells by hand in
    // that same order, so a column added here needs its cell in the row code as well.
    std::string out = "<thead><tr>";
    for (const char* key : keys)
        out += "<th scope=\"col\">" + Text(key) + "</th>";
    return out + "</tr></thead>";
}

std::string FaultsTable(const LearnerSummary& s) {
    // A learner without faults gets a sentence in place of a table with no rows.
    if (s.faults.empty())
        return "<p class=\"no-faults\">" + Text(LocalizationKey("No faults were made.")) + "</p>";
    std::string out =
        "<table class=\"faults\">" +
        Head({LocalizationKey("Fault"), LocalizationKey("Attempts with this fault"),
              LocalizationKey("Made again after its lesson"), LocalizationKey("Lesson")}) +
        "<tbody>";
    // Summarize has sorted the faults, most frequent first. The attribute holds the name of the
    // kind, which does not go through the localization, so a row can be found whatever the
    // report's language.
    for (const FaultCount& f : s.faults)
        out += "<tr data-fault=\"" + std::string(AccidentTypeName(f.kind)) + "\"><td>" +
               Text(FaultKey(f.kind)) + "</td><td class=\"num\">" + std::to_string(f.attempts) +
               "</td><td class=\"num\">" + std::to_string(f.afterLesson) + "</td><td>" +
               Text(LessonKey(f.kind)) + "</td></tr>";
    out += "</tbody></table>";
    return out;
}

std::string AttemptsTable(const LearnerSummary& s) {
    std::string out = "<table class=\"attempts\">" +
                      Head({LocalizationKey("Attempt"), LocalizationKey("Training run"),
                            LocalizationKey("Attempt in the run"), LocalizationKey("Started"),
                            LocalizationKey("Language"), LocalizationKey("Loadout"),
                            LocalizationKey("Faults found"), LocalizationKey("Warning answers"),
                            LocalizationKey("Gear changed after the warning"),
                            LocalizationKey("Outcome"), LocalizationKey("Duration")}) +
                      "<tbody>";
    for (size_t i = 0; i < s.attempts.size(); ++i) {
        const AttemptRecord& a = *s.attempts[i];
        // places runs parallel to attempts: Summarize adds to both in the same step, so one index
        // serves for both.
        const AttemptPlace& place = s.places[i];
        const std::vector<AccidentType> faults = a.Faults();
        // The categories behind the attempt's faults, used to mark the choices at fault in red. A
        // category may be in here twice, which does no harm as the list is only searched.
        std::vector<LoadoutObjectType> faulty;
        for (AccidentType kind : faults)
            for (LoadoutObjectType type : CategoriesFor(kind))
                faulty.push_back(type);

        std::string loadout;
        for (const RecordedChoice& c : a.choices) {
            if (!loadout.empty()) loadout += "<br>";
            const bool bad = std::find(faulty.begin(), faulty.end(), c.category) != faulty.end();
            // The recorded name is also a localization key, so gear is shown in the report's
            // language whatever the run was played in. A choice recorded without a name shows a
            // dash.
            const std::string name = c.name.empty() ? "–" : Text(c.name.c_str());
            loadout += Text(CategoryKey(c.category)) + ": " +
                       (bad ? "<span class=\"bad\">" + name + "</span>" : name);
        }
        std::string found;
        for (AccidentType kind : faults)
            found += (found.empty() ? "" : "<br>") + Text(FaultKey(kind));
        if (found.empty()) found = Text(LocalizationKey("None"));
        // One line per warning in the order shown, so an attempt that was warned twice lists both
        // answers. A dash here means an unanswered warning, or, when the list is empty, no warning
        // at all.
        std::string answers;
        for (const ShownWarning& w : a.warnings) {
            const char* key = AnswerText(w.answer);
            answers += (answers.empty() ? "" : "<br>") +
                       (key ? "<span class=\"answer-" + std::string(AnswerName(w.answer)) + "\">" +
                                  Text(key) + "</span>"
                            : std::string("–"));
        }
        if (answers.empty()) answers = "–";
        // Three cases: a dash when no gear change was asked for or it is not resolved yet, the
        // categories that changed, or "Not changed" in red when the learner went back and altered
        // none of those named.
        std::string changed = "–";
        if (a.gearChange && a.gearChange->resolved) {
            changed.clear();
            for (LoadoutObjectType type : a.gearChange->changed)
                changed += (changed.empty() ? "" : "<br>") + Text(CategoryKey(type));
            if (changed.empty())
                changed = "<span class=\"bad\">" + Text(LocalizationKey("Not changed")) + "</span>";
        }

        out += "<tr class=\"attempt outcome-" + std::string(OutcomeName(a.outcome)) + "\">";
        // Three different counts: the attempt's number over all the learner's runs, the run's
        // number for this learner, and the attempt's number within that run. The fourth attempt
        // may be run 2, attempt 1.
        out += "<td class=\"num\">" + std::to_string(i + 1) + "</td>";
        out += "<td class=\"num\">" + std::to_string(place.runNumber) + "</td>";
        out += "<td class=\"num\">" + std::to_string(place.inRun) + "</td>";
        out += "<td>" + DateTime(a.start) + "</td>";
        // Escaped because LanguageShown hands on a language it does not know just as the record
        // holds it.
        out += "<td>" + Escape(LanguageShown(place.run->language)) + "</td>";
        out += "<td>" + loadout + "</td>";
        out += "<td>" + found + "</td>";
        out += "<td>" + answers + "</td>";
        out += "<td>" + changed + "</td>";
        out += "<td class=\"outcome\">" + Escape(OutcomeText(a)) + "</td>";
        out += "<td class=\"num\">" + Clock(a.seconds) + "</td>";
        out += "</tr>";
    }
    out += "</tbody></table>";
    return out;
}

// The class overview's table, up to its rows.
std::string ClassTableHead() {
    // Leaves the section, the table and its body open; TrainingReportOverviewEnd closes them. The
    // eight columns have to stay in the order in which TrainingReportOverviewRow writes its cells.
    return "<section class=\"class\" aria-labelledby=\"class-overview\">\n<h2 "
           "id=\"class-overview\">" +
           Text(LocalizationKey("Class overview")) + "</h2>\n<table class=\"overview\">" +
           Head({LocalizationKey("Learner"), LocalizationKey("Training runs"),
                 LocalizationKey("Attempts"), LocalizationKey("Pass rate"),
                 LocalizationKey("First outcome safe"),
                 LocalizationKey("Attempts until the first safe loadout"),
                 LocalizationKey("Warnings ignored"), LocalizationKey("Time on task")}) +
           "<tbody>";
}

// Only the key is looked up and escaped. The id and the value go in as given, so the caller
// escapes any value that holds text.
std::string Figure(const std::string& id, const char* key, const std::string& value) {
    return "<div><dt>" + Text(key) + "</dt><dd id=\"" + id + "\">" + value + "</dd></div>";
}

// The game's languages and their RFC 5646 tags.
constexpr std::pair<const char*, const char*> kLanguageTags[] = {
    {"English", "en"},    {"German", "de"},  {"French", "fr"}, {"Spanish", "es"},
    {"Portuguese", "pt"}, {"Italian", "it"}, {"Russian", "ru"}};

// ---- CSV ----------------------------------------------------------------------------------

std::string CsvField(const std::string& value) {
    // Only a field with a comma, a quote or a line break is put in quotes, and quotes inside are
    // doubled: 5" disc becomes "5"" disc". The lists of faults are joined with semicolons, which
    // need no quoting here.
    if (value.find_first_of(",\"\r\n") == std::string::npos) return value;
    std::string out = "\"";
    for (char c : value) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

// Appends to the text so far and ends each row, the last one too, with CR LF, so rows made
// separately can be joined without adding anything between them.
void CsvRow(std::string& out, const std::vector<std::string>& fields) {
    for (size_t i = 0; i < fields.size(); ++i) {
        if (i) out += ',';
        out += CsvField(fields[i]);
    }
    out += "\r\n";
}

}  // namespace

// ---- public -------------------------------------------------------------------------------

const char* CategoryKey(LoadoutObjectType type) {
    // The label follows these cases, not the enumerator's name: EyeGear is shown as the apron. The
    // page and the CSV both take their category names from here, so the two agree.
    switch (type) {
        case LoadoutObjectType::EyeGear:
            return LocalizationKey("Apron");
        case LoadoutObjectType::HandGear:
            return LocalizationKey("Gloves");
        case LoadoutObjectType::HeadGear:
            return LocalizationKey("Face protection");
        case LoadoutObjectType::GrinderDisc:
            return LocalizationKey("Disc");
        case LoadoutObjectType::GrindingObject:
            return LocalizationKey("Work piece");
        case LoadoutObjectType::Grinder:
            return LocalizationKey("Grinder speed");
        case LoadoutObjectType::Pose:
            return LocalizationKey("Grip");
    }
    // Reached only by a value outside the enumerators above; it shows as a question mark in place
    // of a wrong category.
    return "?";
}

const char* AnswerKey(WarningAnswer answer) {
    switch (answer) {
        case WarningAnswer::ChangeGear:
            return LocalizationKey("Changed the gear");
        case WarningAnswer::CarryOn:
            return LocalizationKey("Carried on");
        case WarningAnswer::None:
            break;
    }
    // AnswerText turns None into a null pointer before it gets here, so in the attempts table an
    // unanswered warning is a dash, not this text.
    return LocalizationKey("Not answered");
}

// Each sentence is a lookup key as a whole, so changing even a space or a full stop loses its
// translations and leaves the English text. The pieces are joined by the compiler into one string.
const char* LessonKey(AccidentType kind) {
    switch (kind) {
        case AccidentType::DISCBREAK:
            return LocalizationKey(
                "The grinding disc You were using had a lower RPM tolerance than the rpm rating "
                "of the grinder, causing it to break off. Please try again.");
        case AccidentType::HANDBREAK:
            return LocalizationKey(
                "Don't forget wear gloves to protect your hands while grinding!");
        case AccidentType::FACEBREAK:
            return LocalizationKey(
                "You weren't wearing sufficient face protection. Don't forget to protect your "
                "face while grinding. Please try again.");
        case AccidentType::BODYBREAK:
            return LocalizationKey(
                "You weren't wearing a protective apron. Don't forget to protect your body while "
                "grinding.");
        case AccidentType::GRIPBREAK:
            return LocalizationKey(
                "You were gripping the grinder incorrectly. Ensure that your hands are placed on "
                "the handles and away from the disc.");
        case AccidentType::NONE:
            break;
    }
    return LocalizationKey("You have learned to use the Angle Grinder safely!\nWell Done!");
}

// Short descriptions for the tables and the CSV; LessonKey has the longer advice for the same
// kinds. NONE gives "None", but the report asks only for kinds found in an attempt or listed with
// a count.
const char* FaultKey(AccidentType kind) {
    switch (kind) {
        case AccidentType::DISCBREAK:
            return LocalizationKey("The disc was rated below the grinder's speed");
        case AccidentType::HANDBREAK:
            return LocalizationKey("The hands were not protected");
        case AccidentType::FACEBREAK:
            return LocalizationKey("The face was not fully protected");
        case AccidentType::BODYBREAK:
            return LocalizationKey("No protective apron was worn");
        case AccidentType::GRIPBREAK:
            return LocalizationKey("The grinder was held unsafely");
        case AccidentType::NONE:
            break;
    }
    return LocalizationKey("None");
}

// Empty for a language that is not in the table; TrainingReportHead then marks the page as "en".
std::string LanguageTag(const std::string& language) {
    for (const auto& [name, tag] : kLanguageTags)
        if (language == name) return tag;
    return {};
}

double LearnerSummary::PassRate() const {
    // Unfinished attempts do not count: of 5 attempts with 1 unfinished and 3 safe, the rate is 3
    // / 4 = 0.75. Without a judged attempt it is 0, which avoids a division by zero.
    return judged == 0 ? 0.0 : static_cast<double>(passed) / static_cast<double>(judged);
}

// The summaries hold pointers into the given runs, not copies, so the caller must keep that vector
// alive and unchanged for as long as it uses them.
std::vector<LearnerSummary> Summarize(const std::vector<TrainingRun>& runs) {
    std::vector<const TrainingRun*> ordered;
    for (const TrainingRun& r : runs)
        ordered.push_back(&r);
    // Runs are written as they end; played order is by their start.
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const TrainingRun* a, const TrainingRun* b) {
                         return a->start.unixSeconds < b->start.unixSeconds;
                     });
    std::vector<LearnerSummary> out;
    for (const TrainingRun* run : ordered) {
        // Runs belong together when the learner text is equal. Learners come out in the order of
        // their first run.
        auto it = std::find_if(out.begin(), out.end(),
                               [&](const LearnerSummary& s) { return s.learner == run->learner; });
        if (it == out.end()) {
            out.push_back({});
            // Adding to the vector may move its elements, so the iterator has to be taken again
            // before it is used.
            it = out.end() - 1;
            it->learner = run->learner;
            it->named = run->learnerNamed;
        }
        // Raised before the attempts are gone through, because places records it as the run's
        // number, counted from 1.
        ++it->runs;
        if (run->attempts.empty()) ++it->runsWithoutAttempt;
        it->seconds += run->playSeconds;
        for (size_t i = 0; i < run->attempts.size(); ++i) {
            const AttemptRecord& a = run->attempts[i];
            it->attempts.push_back(&a);
            it->places.push_back({run, it->runs, i + 1});
            // Counted before the unfinished attempts are skipped, since an attempt left after a
            // warning is the usual case of a warning heeded.
            it->warningsHeeded += Answered(a, WarningAnswer::ChangeGear);
            it->warningsIgnored += Answered(a, WarningAnswer::CarryOn);
            if (a.outcome == AttemptOutcome::Unfinished) continue;
            // Only the first judged attempt sets this, so a warning heeded before it does not
            // spoil the result.
            if (++it->judged == 1) it->firstTryPass = a.outcome == AttemptOutcome::Success;
            if (a.outcome == AttemptOutcome::Success) {
                ++it->passed;
                // The attempt is already in the list, so the size is its number. Unfinished,
                // accident, safe gives 3, although only two attempts were judged.
                if (!it->attemptsToFirstSafe) it->attemptsToFirstSafe = it->attempts.size();
            }
        }
    }
    for (LearnerSummary& s : out) {
        for (AccidentType kind : model::kRuleOrder) {
            FaultCount count{kind, 0, 0};
            bool lessonShown = false;
            // Goes through the attempts in played order. With a fault in attempts 1 (an accident),
            // 2 and 4 the result is 3 attempts, 2 of them after the lesson.
            for (const AttemptRecord* a : s.attempts) {
                const auto faults = a->Faults();
                if (std::find(faults.begin(), faults.end(), kind) == faults.end()) continue;
                ++count.attempts;
                // Checked before lessonShown is set below, so the accident that first shows the
                // lesson is not itself counted as a repeat.
                if (lessonShown) ++count.afterLesson;
                // The outcome screen of an accident explains each fault it was judged with.
                if (a->outcome == AttemptOutcome::Accident) lessonShown = true;
            }
            if (count.attempts) s.faults.push_back(count);
        }
        // Stable, so faults made equally often stay in the order of kRuleOrder.
        std::stable_sort(
            s.faults.begin(), s.faults.end(),
            [](const FaultCount& a, const FaultCount& b) { return a.attempts > b.attempts; });
    }
    return out;
}

double LearnerOverview::PassRate() const {
    return judged == 0 ? 0.0 : static_cast<double>(passed) / static_cast<double>(judged);
}

// Builds up a learner's row run by run without keeping the attempts. The runs must be added in
// played order, as the two "first" figures depend on it, and the learner's name is left for the
// caller to set.
void LearnerOverview::Add(const RunFigures& run) {
    ++runs;
    // Both tests look at the totals before this run, so they have to come ahead of the additions
    // below. With 3 attempts so far and the run's second attempt safe, the first safe one is
    // number 3 + 2 = 5.
    if (judged == 0 && run.judged > 0) firstTryPass = run.firstOutcomeSafe;
    if (!attemptsToFirstSafe && run.firstSafe > 0) attemptsToFirstSafe = attempts + run.firstSafe;
    attempts += run.attempts;
    judged += run.judged;
    passed += run.passed;
    warningsIgnored += run.warningsIgnored;
    seconds += run.seconds;
}

// Gives the part of Summarize's figures that LearnerOverview::Add needs, for a single run; the
// rules for what counts as judged or ignored must stay the same in both.
RunFigures FiguresOf(const TrainingRun& run) {
    RunFigures f;
    f.attempts = static_cast<uint32_t>(run.attempts.size());
    f.seconds = run.playSeconds;
    for (size_t i = 0; i < run.attempts.size(); ++i) {
        const AttemptRecord& a = run.attempts[i];
        f.warningsIgnored += static_cast<uint32_t>(Answered(a, WarningAnswer::CarryOn));
        if (a.outcome == AttemptOutcome::Unfinished) continue;
        const bool safe = a.outcome == AttemptOutcome::Success;
        // True only for the first judged attempt; the count is raised in the same step, whatever
        // the outcome.
        if (f.judged++ == 0) f.firstOutcomeSafe = safe;
        if (!safe) continue;
        ++f.passed;
        // Numbered from 1 within the run, so that 0 can mean that the run had no safe attempt.
        if (f.firstSafe == 0) f.firstSafe = static_cast<uint32_t>(i + 1);
    }
    return f;
}

// Takes the row's figures from a full summary, so both ways of building the report use the same
// TrainingReportOverviewRow.
LearnerOverview OverviewOf(const LearnerSummary& s) {
    LearnerOverview o;
    o.learner = s.learner;
    o.runs = s.runs;
    o.attempts = s.attempts.size();
    o.judged = s.judged;
    o.passed = s.passed;
    o.firstTryPass = s.firstTryPass;
    o.attemptsToFirstSafe = s.attemptsToFirstSafe;
    o.warningsIgnored = s.warningsIgnored;
    o.seconds = s.seconds;
    return o;
}

// Without a span so far, the run's own start and end are the span. Start and end are compared
// apart, by unixSeconds, so the runs may come in any order and a run that lies inside the span
// changes nothing.
PlayedSpan Widened(const std::optional<PlayedSpan>& span, const TrainingRun& run) {
    if (!span) return {run.start, run.end};
    PlayedSpan out = *span;
    if (run.start.unixSeconds < out.first.unixSeconds) out.first = run.start;
    if (run.end.unixSeconds > out.last.unixSeconds) out.last = run.end;
    return out;
}

// The page is made in pieces, in this order: this head, a row per learner, the overview's end, a
// section per learner, the end. With empty set no table is opened, so the rows and the overview's
// end must be left out.
std::string TrainingReportHead(size_t skippedLines, const std::string& language,
                               const std::optional<eng::LocalDateTime>& made,
                               const std::optional<PlayedSpan>& played, bool empty) {
    const std::string tag = LanguageTag(language);
    std::string html = "<!DOCTYPE html>\n<html lang=\"" + (tag.empty() ? "en" : tag) +
                       "\">\n<head>\n<meta charset=\"utf-8\">\n" + kReportGenerator + "\n<title>" +
                       Text(LocalizationKey("Training report")) + "</title>\n<style>" + kStyle +
                       "</style>\n</head>\n<body>\n<main>\n<h1>" +
                       Text(LocalizationKey("Training report")) + "</h1>\n";
    // What the record covers and when this was made.
    std::string about;
    if (played)
        about += "<div><dt>" + Text(LocalizationKey("Runs played")) +
                 "</dt><dd id=\"date-range\">" + DateTime(played->first) + " – " +
                 DateTime(played->last) + "</dd></div>";
    if (made)
        about += "<div><dt>" + Text(LocalizationKey("Report made")) + "</dt><dd id=\"made\">" +
                 DateTime(*made) + "</dd></div>";
    // Both entries are optional, and without either of them the list is left out rather than
    // written empty.
    if (!about.empty()) html += "<dl class=\"about\">" + about + "</dl>\n";
    if (skippedLines > 0)
        html += "<p class=\"note\" id=\"skipped\">" +
                Text(LocalizationKey("Lines of the record that could not be read were skipped:")) +
                " " + std::to_string(skippedLines) + "</p>\n";
    if (empty)
        html += "<p id=\"empty\">" + Text(LocalizationKey("No attempts recorded yet.")) + "</p>\n";
    else
        html += ClassTableHead();
    return html;
}

std::string TrainingReportOverviewRow(const LearnerOverview& s) {
    // The name is a row heading, so assistive technology can tell whose figures are being read. It
    // is escaped, as a learner's name may hold any printable character.
    std::string out = "<tr class=\"overview-row\"><th scope=\"row\" class=\"learner-name\">" +
                      Escape(s.learner) + "</th>";
    out += "<td class=\"num\">" + std::to_string(s.runs) + "</td>";
    out += "<td class=\"num\">" + std::to_string(s.attempts) + "</td>";
    out += "<td class=\"num\">" + Percent(s.PassRate()) + "</td>";
    out += "<td>" + Escape(FirstTry(s)) + "</td>";
    out += "<td class=\"num\">" + Escape(FirstSafe(s)) + "</td>";
    out += "<td class=\"num\">" + std::to_string(s.warningsIgnored) + "</td>";
    out += "<td class=\"num\">" + Clock(s.seconds) + "</td></tr>";
    return out;
}

std::string TrainingReportOverviewEnd() {
    return "</tbody></table>\n</section>\n";
}

std::string TrainingReportSection(const LearnerSummary& s, size_t number) {
    // The ids come from the number, not from the name, which may hold spaces and quotes. Each
    // section of a page needs its own number, or its ids would repeat.
    const std::string id = "learner-" + std::to_string(number);
    std::string html = "<section class=\"learner\" id=\"" + id + "\" aria-labelledby=\"" + id +
                       "-name\">\n<h2 id=\"" + id + "-name\">" + Text(LocalizationKey("Learner")) +
                       ": <span class=\"learner-name\">" + Escape(s.learner) +
                       "</span></h2>\n<dl class=\"summary\">";
    html += Figure(id + "-runs", LocalizationKey("Training runs"), std::to_string(s.runs));
    html += Figure(id + "-runs-without-attempt", LocalizationKey("Runs without an attempt"),
                   std::to_string(s.runsWithoutAttempt));
    html +=
        Figure(id + "-attempts", LocalizationKey("Attempts"), std::to_string(s.attempts.size()));
    html += Figure(id + "-pass-rate", LocalizationKey("Pass rate"), Percent(s.PassRate()));
    html += Figure(id + "-first-try", LocalizationKey("First outcome safe"), Escape(FirstTry(s)));
    html += Figure(id + "-first-safe", LocalizationKey("Attempts until the first safe loadout"),
                   Escape(FirstSafe(s)));
    html += Figure(id + "-heeded", LocalizationKey("Warnings heeded"),
                   std::to_string(s.warningsHeeded));
    html += Figure(id + "-ignored", LocalizationKey("Warnings ignored"),
                   std::to_string(s.warningsIgnored));
    html += Figure(id + "-time", LocalizationKey("Time on task"), Clock(s.seconds));
    // The closing tag ends the list opened with the section's heading. The chart, the faults and
    // the attempts follow, all from the same summary, so their attempt numbers agree.
    html += "</dl>\n<h3>" + Text(LocalizationKey("Faults per attempt")) + "</h3>\n" + Chart(s) +
            "\n<h3>" + Text(LocalizationKey("Faults most often made")) + "</h3>\n" +
            FaultsTable(s) + "\n<h3>" + Text(LocalizationKey("Attempts")) + "</h3>\n" +
            AttemptsTable(s) + "\n</section>\n";
    return html;
}

std::string TrainingReportEnd() {
    return "</main>\n</body>\n</html>\n";
}

std::string TrainingReportHtml(const std::vector<TrainingRun>& runs, size_t skippedLines,
                               const std::string& language,
                               const std::optional<eng::LocalDateTime>& made) {
    // The summaries point into runs, which outlives them here.
    const std::vector<LearnerSummary> learners = Summarize(runs);
    std::optional<PlayedSpan> played;
    // Runs without an attempt count towards the span too, as they do towards the learner's runs
    // and time.
    for (const TrainingRun& run : runs)
        played = Widened(played, run);
    // No learners means no runs at all. A record of runs without attempts still has learners, so
    // it gets the overview and the sections, with zero figures.
    std::string html = TrainingReportHead(skippedLines, language, made, played, learners.empty());
    // The head opened the overview's table only in this case, so its closing tags depend on the
    // same test.
    if (!learners.empty()) {
        for (const LearnerSummary& s : learners)
            html += TrainingReportOverviewRow(OverviewOf(s));
        html += TrainingReportOverviewEnd();
    }
    for (size_t i = 0; i < learners.size(); ++i)
        html += TrainingReportSection(learners[i], i + 1);
    return html + TrainingReportEnd();
}

// The 6 + 7 + 6 columns must match the cells of TrainingReportCsvRows one for one. The texts
// follow the current language, which is why IsTrainingReportCsvHeader has to try several. They are
// not escaped for HTML.
std::string TrainingReportCsvHeader() {
    std::string out;
    std::vector<std::string> header;
    for (const char* key : {LocalizationKey("Learner"), LocalizationKey("Training run"),
                            LocalizationKey("Attempt"), LocalizationKey("Attempt in the run"),
                            LocalizationKey("Started"), LocalizationKey("Language")})
        header.push_back(T(key));
    for (int c = 0; c <= static_cast<int>(LoadoutObjectType::Pose); ++c)
        header.push_back(T(CategoryKey(static_cast<LoadoutObjectType>(c))));
    for (const char* key :
         {LocalizationKey("Faults found"), LocalizationKey("Warnings heeded"),
          LocalizationKey("Warnings ignored"), LocalizationKey("Gear changed after the warning"),
          LocalizationKey("Outcome"), LocalizationKey("Duration (seconds)")})
        header.push_back(T(key));
    CsvRow(out, header);
    return out;
}

std::string TrainingReportCsvRows(const LearnerSummary& s) {
    std::string out;
    for (size_t i = 0; i < s.attempts.size(); ++i) {
        const AttemptRecord& a = *s.attempts[i];
        // The run's number and the attempt's number in it come from here, the number over all runs
        // from the index. The cells follow the header's order: learner, run, attempt, attempt in
        // the run.
        const AttemptPlace& place = s.places[i];
        std::vector<std::string> row = {s.learner,
                                        std::to_string(place.runNumber),
                                        std::to_string(i + 1),
                                        std::to_string(place.inRun),
                                        a.start.ToText(),
                                        LanguageShown(place.run->language)};
        for (int c = 0; c <= static_cast<int>(LoadoutObjectType::Pose); ++c) {
            std::string name;
            for (const RecordedChoice& choice : a.choices)
                if (choice.category == static_cast<LoadoutObjectType>(c) && !choice.name.empty())
                    name = T(choice.name.c_str());
            // Added even when the category has no named choice: an empty cell keeps the later ones
            // under their headings.
            row.push_back(name);
        }
        std::string faults;
        for (AccidentType kind : a.Faults())
            faults += (faults.empty() ? "" : "; ") + T(FaultKey(kind));
        // Left empty without faults, where the page says "None", so the column can be tested for
        // being empty.
        row.push_back(faults);
        row.push_back(std::to_string(Answered(a, WarningAnswer::ChangeGear)));
        row.push_back(std::to_string(Answered(a, WarningAnswer::CarryOn)));
        // Empty when no gear change was asked for or resolved, and "Not changed" when one was
        // resolved without a change, as on the page.
        std::string changed;
        if (a.gearChange && a.gearChange->resolved) {
            for (LoadoutObjectType type : a.gearChange->changed)
                changed += (changed.empty() ? "" : "; ") + T(CategoryKey(type));
            if (changed.empty()) changed = T(LocalizationKey("Not changed"));
        }
        row.push_back(changed);
        row.push_back(OutcomeText(a));
        // Seconds with two decimals, so a spreadsheet can work with them; the page shows the same
        // time as minutes and seconds.
        row.push_back(Fixed(a.seconds, 2));
        CsvRow(out, row);
    }
    return out;
}

std::string TrainingReportCsv(const std::vector<TrainingRun>& runs) {
    std::string out = TrainingReportCsvHeader();
    // Rows are grouped by learner, in the order of their first runs, not by time over the whole
    // class. The summaries last until the loop ends.
    for (const LearnerSummary& s : Summarize(runs))
        out += TrainingReportCsvRows(s);
    return out;
}

bool IsTrainingReportCsvHeader(std::string_view text) {
    // Without an engine only the header as T gives it now is compared. The text has to hold the
    // whole first line with its line end; whatever rows follow do not matter.
    if (!eng::Engine::CurrentOrNull()) return text.starts_with(TrainingReportCsvHeader());
    // The table may have been written in another language than the one now stored.
    const std::string current = Localization::currentLanguage();
    bool found = false;
    for (const auto& [name, tag] : kLanguageTags) {
        Localization::currentLanguage() = name;
        // The header is built anew for each language by switching the game to it. A match leaves
        // the loop but not the function, so the line after the loop still puts the language back.
        if ((found = text.starts_with(TrainingReportCsvHeader()))) break;
    }
    Localization::currentLanguage() = current;
    return found;
}
