// The report page: per-learner figures, the chart of faults per attempt, the faults with their
// lessons, and the table of attempts.

#include "game/training/TrainingReport.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "game/localization/Localization.h"
#include "game/localization/LocalizationKey.h"

namespace {

// ---- texts --------------------------------------------------------------------------------

std::string T(const char* key) {
    if (auto text = Localization::LocalizedString(key)) return *text;
    return key;
}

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

const char* CategoryKey(LoadoutObjectType type) {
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
    return "?";
}

std::string Fixed(double v, int decimals) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    return buf;
}

// "1:05": minutes and whole seconds.
std::string Clock(double seconds) {
    const auto s = static_cast<long long>(std::llround(std::max(0.0, seconds)));
    char buf[48];
    std::snprintf(buf, sizeof buf, "%lld:%02lld", s / 60, s % 60);
    return buf;
}

std::string DateTime(const eng::LocalDateTime& t) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d", t.year, t.month, t.day, t.hour,
                  t.minute);
    return buf;
}

// ---- colours ------------------------------------------------------------------------------

// Outcome colours, shared by the chart and the table.
constexpr const char* kSafeColour = "#2e7d32";
constexpr const char* kAccidentColour = "#c62828";
constexpr const char* kUnfinishedColour = "#8d8d8d";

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
table{border-collapse:collapse;font-size:13px}
th{background:#37474f;color:#fff;text-align:left;padding:6px 8px}
td{border-bottom:1px solid #cfd8dc;padding:5px 8px;vertical-align:top}
td.num{text-align:right}
.bad{color:#c62828;font-weight:bold}
.outcome{font-weight:bold}
.learner-name{font-family:"DejaVu Sans Mono",monospace}
svg text{font-family:"DejaVu Sans",Verdana,sans-serif}
)";

// ---- the chart ----------------------------------------------------------------------------

std::string Chart(const LearnerSummary& s) {
    constexpr int kWidth = 760, kHeight = 250;
    constexpr int kLeft = 44, kRight = 16, kTop = 34, kBottom = 44;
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
        const double y = kTop + plotH - plotH * f / kMaxFaults;
        svg += "<line x1=\"" + std::to_string(kLeft) + "\" x2=\"" +
               std::to_string(kWidth - kRight) + "\" y1=\"" + Fixed(y, 1) + "\" y2=\"" +
               Fixed(y, 1) + "\" stroke=\"" + (f == 0 ? "#555" : "#ddd") + "\"/>";
        svg += "<text x=\"" + std::to_string(kLeft - 8) + "\" y=\"" + Fixed(y + 4, 1) +
               "\" font-size=\"11\" text-anchor=\"end\">" + std::to_string(f) + "</text>";
    }
    // One bar per attempt, coloured by its outcome; an attempt without faults is a dot on the
    // base line.
    const double step = n ? plotW / static_cast<double>(n) : plotW;
    const double barW = std::clamp(step * 0.7, 2.0, 36.0);
    const size_t labelEvery = n > 20 ? (n + 19) / 20 : 1;
    for (size_t i = 0; i < n; ++i) {
        const AttemptRecord& a = *s.attempts[i];
        const size_t faults = a.Faults().size();
        const double cx = kLeft + step * (static_cast<double>(i) + 0.5);
        const std::string colour = OutcomeColour(a.outcome);
        const std::string tip = Text(LocalizationKey("Attempt")) + " " + std::to_string(i + 1) +
                                ": " + std::to_string(faults) + " (" + Text(OutcomeKey(a.outcome)) +
                                ")";
        if (faults == 0) {
            svg += "<circle class=\"bar\" cx=\"" + Fixed(cx, 1) + "\" cy=\"" +
                   Fixed(kTop + plotH, 1) + "\" r=\"" + Fixed(std::min(6.0, barW / 2), 1) +
                   "\" fill=\"" + colour + "\"><title>" + tip + "</title></circle>";
        } else {
            const double h = plotH * static_cast<double>(faults) / kMaxFaults;
            svg += "<rect class=\"bar\" x=\"" + Fixed(cx - barW / 2, 1) + "\" y=\"" +
                   Fixed(kTop + plotH - h, 1) + "\" width=\"" + Fixed(barW, 1) + "\" height=\"" +
                   Fixed(h, 1) + "\" fill=\"" + colour + "\"><title>" + tip + "</title></rect>";
        }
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
    // Legend.
    double lx = kWidth - kRight - 330;
    for (AttemptOutcome o :
         {AttemptOutcome::Success, AttemptOutcome::Accident, AttemptOutcome::Unfinished}) {
        svg += "<rect x=\"" + Fixed(lx, 1) + "\" y=\"10\" width=\"12\" height=\"12\" fill=\"" +
               std::string(OutcomeColour(o)) + "\"/>";
        svg += "<text x=\"" + Fixed(lx + 16, 1) + "\" y=\"20\" font-size=\"12\">" +
               Text(OutcomeKey(o)) + "</text>";
        lx += 110;
    }
    svg += "</svg>";
    return svg;
}

// ---- the tables ---------------------------------------------------------------------------

std::string FaultsTable(const LearnerSummary& s) {
    if (s.faults.empty())
        return "<p class=\"no-faults\">" + Text(LocalizationKey("No faults were made.")) + "</p>";
    std::string out = "<table class=\"faults\"><thead><tr><th>" + Text(LocalizationKey("Fault")) +
                      "</th><th>" + Text(LocalizationKey("Attempts with this fault")) +
                      "</th><th>" + Text(LocalizationKey("Lesson")) + "</th></tr></thead><tbody>";
    for (const auto& [kind, count] : s.faults)
        out += "<tr data-fault=\"" + std::string(AccidentTypeName(kind)) + "\"><td>" +
               Text(FaultKey(kind)) + "</td><td class=\"num\">" + std::to_string(count) +
               "</td><td>" + Text(LessonKey(kind)) + "</td></tr>";
    out += "</tbody></table>";
    return out;
}

std::string AttemptsTable(const LearnerSummary& s) {
    std::string out = "<table class=\"attempts\"><thead><tr>";
    for (const char* key :
         {LocalizationKey("Attempt"), LocalizationKey("Started"), LocalizationKey("Loadout"),
          LocalizationKey("Faults found"), LocalizationKey("Warnings"),
          LocalizationKey("Gear changed after the warning"), LocalizationKey("Outcome"),
          LocalizationKey("Duration")})
        out += "<th>" + Text(key) + "</th>";
    out += "</tr></thead><tbody>";
    for (size_t i = 0; i < s.attempts.size(); ++i) {
        const AttemptRecord& a = *s.attempts[i];
        const std::vector<AccidentType> faults = a.Faults();
        std::vector<LoadoutObjectType> faulty;
        for (AccidentType kind : faults)
            for (LoadoutObjectType type : CategoriesFor(kind))
                faulty.push_back(type);

        std::string loadout;
        for (const RecordedChoice& c : a.choices) {
            if (!loadout.empty()) loadout += "<br>";
            const bool bad = std::find(faulty.begin(), faulty.end(), c.category) != faulty.end();
            const std::string name = c.name.empty() ? "–" : Text(c.name.c_str());
            loadout += bad ? "<span class=\"bad\">" + name + "</span>" : name;
        }
        std::string found;
        for (AccidentType kind : faults)
            found += (found.empty() ? "" : "<br>") + Text(FaultKey(kind));
        if (found.empty()) found = Text(LocalizationKey("None"));
        std::string changed = "–";
        if (a.gearChange && a.gearChange->resolved) {
            changed.clear();
            for (LoadoutObjectType type : a.gearChange->changed)
                changed += (changed.empty() ? "" : "<br>") + Text(CategoryKey(type));
            if (changed.empty())
                changed = "<span class=\"bad\">" + Text(LocalizationKey("Not changed")) + "</span>";
        }
        std::string outcome = Text(OutcomeKey(a.outcome));
        if (a.discBelowTopSpeed)
            outcome =
                Text(LocalizationKey("Safe this time: disc rated below the grinder's top speed"));
        if (const char* left = a.outcome == AttemptOutcome::Unfinished ? LeftKey(a) : nullptr)
            outcome += " (" + Text(left) + ")";

        out += "<tr class=\"attempt outcome-" + std::string(OutcomeName(a.outcome)) + "\">";
        out += "<td class=\"num\">" + std::to_string(i + 1) + "</td>";
        out += "<td>" + DateTime(a.start) + "</td>";
        out += "<td>" + loadout + "</td>";
        out += "<td>" + found + "</td>";
        out += "<td class=\"num\">" + std::to_string(a.warnings.size()) + "</td>";
        out += "<td>" + changed + "</td>";
        out += "<td class=\"outcome\" style=\"color:" + std::string(OutcomeColour(a.outcome)) +
               "\">" + outcome + "</td>";
        out += "<td class=\"num\">" + Clock(a.seconds) + "</td>";
        out += "</tr>";
    }
    out += "</tbody></table>";
    return out;
}

std::string Figure(const std::string& id, const char* key, const std::string& value) {
    return "<div><dt>" + Text(key) + "</dt><dd id=\"" + id + "\">" + value + "</dd></div>";
}

}  // namespace

// ---- public -------------------------------------------------------------------------------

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

std::string LanguageTag(const std::string& language) {
    static const std::pair<const char*, const char*> kTags[] = {
        {"English", "en"},    {"German", "de"},  {"French", "fr"}, {"Spanish", "es"},
        {"Portuguese", "pt"}, {"Italian", "it"}, {"Russian", "ru"}};
    for (const auto& [name, tag] : kTags)
        if (language == name) return tag;
    return {};
}

double LearnerSummary::PassRate() const {
    return attempts.empty() ? 0.0
                            : static_cast<double>(passed) / static_cast<double>(attempts.size());
}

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
        auto it = std::find_if(out.begin(), out.end(),
                               [&](const LearnerSummary& s) { return s.learner == run->learner; });
        if (it == out.end()) {
            out.push_back({});
            it = out.end() - 1;
            it->learner = run->learner;
            it->named = run->learnerNamed;
        }
        ++it->runs;
        for (const AttemptRecord& a : run->attempts) {
            it->attempts.push_back(&a);
            if (a.outcome == AttemptOutcome::Success) {
                ++it->passed;
                if (!it->attemptsToFirstSafe) it->attemptsToFirstSafe = it->attempts.size();
            }
        }
    }
    for (LearnerSummary& s : out) {
        for (AccidentType kind : model::kRuleOrder) {
            size_t count = 0;
            for (const AttemptRecord* a : s.attempts) {
                const auto faults = a->Faults();
                count += std::find(faults.begin(), faults.end(), kind) != faults.end() ? 1 : 0;
            }
            if (count) s.faults.push_back({kind, count});
        }
        std::stable_sort(s.faults.begin(), s.faults.end(),
                         [](const auto& a, const auto& b) { return a.second > b.second; });
    }
    return out;
}

std::string TrainingReportHtml(const std::vector<TrainingRun>& runs, size_t skippedLines,
                               const std::string& language) {
    const std::string tag = LanguageTag(language);
    std::string html = "<!DOCTYPE html>\n<html lang=\"" + (tag.empty() ? "en" : tag) +
                       "\">\n<head>\n<meta charset=\"utf-8\">\n<title>" +
                       Text(LocalizationKey("Training report")) + "</title>\n<style>" + kStyle +
                       "</style>\n</head>\n<body>\n<h1>" +
                       Text(LocalizationKey("Training report")) + "</h1>\n";
    if (skippedLines > 0)
        html += "<p class=\"note\" id=\"skipped\">" +
                Text(LocalizationKey("Lines of the record that could not be read were skipped:")) +
                " " + std::to_string(skippedLines) + "</p>\n";
    const std::vector<LearnerSummary> learners = Summarize(runs);
    if (learners.empty())
        html += "<p id=\"empty\">" + Text(LocalizationKey("No attempts recorded yet.")) + "</p>\n";
    for (size_t i = 0; i < learners.size(); ++i) {
        const LearnerSummary& s = learners[i];
        const std::string id = "learner-" + std::to_string(i + 1);
        html += "<section class=\"learner\" id=\"" + id + "\">\n<h2>" +
                Text(LocalizationKey("Learner")) + ": <span class=\"learner-name\">" +
                Escape(s.learner) + "</span></h2>\n<dl class=\"summary\">";
        html += Figure(id + "-runs", LocalizationKey("Training runs"), std::to_string(s.runs));
        html += Figure(id + "-attempts", LocalizationKey("Attempts"),
                       std::to_string(s.attempts.size()));
        html += Figure(id + "-pass-rate", LocalizationKey("Pass rate"),
                       std::to_string(std::lround(s.PassRate() * 100)) + "%");
        html += Figure(id + "-first-safe", LocalizationKey("Attempts until the first safe loadout"),
                       s.attemptsToFirstSafe ? std::to_string(*s.attemptsToFirstSafe)
                                             : Text(LocalizationKey("Not reached yet")));
        html += "</dl>\n<h3>" + Text(LocalizationKey("Faults per attempt")) + "</h3>\n" + Chart(s) +
                "\n<h3>" + Text(LocalizationKey("Faults most often made")) + "</h3>\n" +
                FaultsTable(s) + "\n<h3>" + Text(LocalizationKey("Attempts")) + "</h3>\n" +
                AttemptsTable(s) + "\n</section>\n";
    }
    html += "</body>\n</html>\n";
    return html;
}
