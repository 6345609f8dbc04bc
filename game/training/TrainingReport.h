#pragma once
// The trainer's report: one self-contained HTML page (its style and chart inline, no scripts,
// nothing loaded from elsewhere) or a CSV table, built from the training record. The page opens
// with the dates the record covers, when it was made, and a class overview (a row per
// learner); then per learner: the training runs, attempts, pass rate (safe outcomes of the
// attempts that reached an outcome), whether the first outcome was safe, attempts until the
// first safe loadout, warnings heeded and ignored, the time on task, the faults most often made
// with the lesson of each (the outcome screen's explanation) and how often each came back after
// its lesson was shown, a chart of faults per attempt in the order played, and a table of
// attempts. Texts come from the localization resource in the current language; a key without a
// text there shows as its English key.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/platform/LocalDateTime.h"
#include "game/training/TrainingRun.h"

// Where an attempt sits in the learner's record.
struct AttemptPlace {
    const TrainingRun* run = nullptr;
    size_t runNumber = 0;  // the learner's runs counted from 1, in the order played
    size_t inRun = 0;      // the attempt's number within its run, from 1
};

struct FaultCount {
    AccidentType kind = AccidentType::NONE;
    size_t attempts = 0;     // attempts it was found in
    size_t afterLesson = 0;  // of those, attempts after an accident that showed its lesson
};

struct LearnerSummary {
    std::string learner;
    bool named = false;
    size_t runs = 0;
    size_t runsWithoutAttempt = 0;
    std::vector<const AttemptRecord*> attempts;  // in the order played
    std::vector<AttemptPlace> places;            // one per attempt
    size_t judged = 0;  // attempts that reached an outcome (safe or an accident)
    size_t passed = 0;
    // The first attempt that reached an outcome was safe.
    bool firstTryPass = false;
    // Counted from the learner's first attempt, the safe one included.
    std::optional<size_t> attemptsToFirstSafe;
    size_t warningsHeeded = 0;   // answered by going back to change the gear
    size_t warningsIgnored = 0;  // answered by carrying on
    double seconds = 0;          // play time of every run
    // Each fault: most often first, ties in rule order.
    std::vector<FaultCount> faults;

    // Safe outcomes of the attempts that reached an outcome, 0 to 1; 0 without any. An
    // attempt left to change gear after a warning is not judged against the learner.
    double PassRate() const;
};

// One summary per learner, in the order they first appear; the runs must outlive them.
std::vector<LearnerSummary> Summarize(const std::vector<TrainingRun>& runs);

// The page. `skippedLines` of the record could not be read; `language` is the language name
// of the texts ("German"), which also gives the page's language tag; `made` is when the report
// was made (left out when not given).
std::string TrainingReportHtml(const std::vector<TrainingRun>& runs, size_t skippedLines,
                               const std::string& language,
                               const std::optional<eng::LocalDateTime>& made = std::nullopt);

// One row per attempt, in the order played per learner (RFC 4180: CRLF line ends, quoted where
// a field holds a comma, a quote or a line break; UTF-8; a header row in the current language).
std::string TrainingReportCsv(const std::vector<TrainingRun>& runs);

// What the class overview needs of one run: a few numbers, so a record read as a stream can
// keep them for every run and fold them per learner before the first learner's section.
struct RunFigures {
    double seconds = 0;  // play time
    uint32_t attempts = 0;
    uint32_t judged = 0;  // attempts that reached an outcome
    uint32_t passed = 0;
    uint32_t warningsIgnored = 0;
    uint32_t firstSafe = 0;         // the first safe attempt's number in the run; 0 for none
    bool firstOutcomeSafe = false;  // of the run's first attempt that reached an outcome
};
RunFigures FiguresOf(const TrainingRun& run);

// A learner's row of the class overview: the same figures as their summary's.
struct LearnerOverview {
    std::string learner;
    size_t runs = 0;
    size_t attempts = 0;
    size_t judged = 0;
    size_t passed = 0;
    bool firstTryPass = false;
    std::optional<size_t> attemptsToFirstSafe;
    size_t warningsIgnored = 0;
    double seconds = 0;

    // Adds the learner's next run, in the order played.
    void Add(const RunFigures& run);
    double PassRate() const;
};
LearnerOverview OverviewOf(const LearnerSummary& learner);

// The first start and the last end of the runs played.
struct PlayedSpan {
    eng::LocalDateTime first, last;
};
PlayedSpan Widened(const std::optional<PlayedSpan>& span, const TrainingRun& run);

// The page in parts, for a record read as a stream: the head (the dates played and when it was
// made, each left out when not given, the note of skipped lines, and the note of an empty record
// when there is no learner, else the class overview's opening), a row of the overview per
// learner, the overview's end, one section per learner (`number`, from 1, names its ids), and
// the end. TrainingReportHtml is these parts put together.
std::string TrainingReportHead(size_t skippedLines, const std::string& language,
                               const std::optional<eng::LocalDateTime>& made,
                               const std::optional<PlayedSpan>& played, bool empty);
std::string TrainingReportOverviewRow(const LearnerOverview& learner);
std::string TrainingReportOverviewEnd();
std::string TrainingReportSection(const LearnerSummary& learner, size_t number);
std::string TrainingReportEnd();
// The table in parts: the header row (in the current language), then each learner's rows.
std::string TrainingReportCsvHeader();
std::string TrainingReportCsvRows(const LearnerSummary& learner);
// A first line of the table this game wrote, in any of its languages (a report replaces only
// its own tables).
bool IsTrainingReportCsvHeader(std::string_view line);
// The head's mark of a page this game wrote (a report replaces only its own pages).
inline constexpr const char* kReportGenerator =
    "<meta name=\"generator\" content=\"grinder-safety training report\">";

// RFC 5646 tag of a language name ("German" gives "de"); empty for a name it does not know.
std::string LanguageTag(const std::string& language);

// The outcome screen's explanation of an accident kind: the lesson of the fault.
const char* LessonKey(AccidentType kind);
// A short name of the fault the rule found.
const char* FaultKey(AccidentType kind);
// A category in the trainer's words ("Apron", "Face protection", "Grip").
const char* CategoryKey(LoadoutObjectType type);
// How a warning was answered, in words ("Changed the gear", "Carried on").
const char* AnswerKey(WarningAnswer answer);
