#pragma once
// The trainer's report page: one self-contained HTML file (its style and chart inline, no
// scripts, nothing loaded from elsewhere) built from the training record. Per learner: the
// training runs, attempts, pass rate, attempts until the first safe loadout, the faults most
// often made with the lesson of each (the outcome screen's explanation), a chart of faults per
// attempt in the order played, and a table of attempts. Texts come from the localization
// resource in the current language; a key without a text there shows as its English key.

#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "game/training/TrainingRun.h"

struct LearnerSummary {
    std::string learner;
    bool named = false;
    size_t runs = 0;
    std::vector<const AttemptRecord*> attempts;  // in the order played
    size_t passed = 0;
    // Counted from the learner's first attempt, the safe one included.
    std::optional<size_t> attemptsToFirstSafe;
    // Each fault with the number of attempts it was found in: most often first, ties in rule
    // order.
    std::vector<std::pair<AccidentType, size_t>> faults;

    // Passed attempts of all attempts, 0 to 1; 0 without attempts.
    double PassRate() const;
};

// One summary per learner, in the order they first appear; the runs must outlive them.
std::vector<LearnerSummary> Summarize(const std::vector<TrainingRun>& runs);

// The page. `skippedLines` of the record could not be read; `language` is the language name
// of the texts ("German"), which also gives the page's language tag.
std::string TrainingReportHtml(const std::vector<TrainingRun>& runs, size_t skippedLines,
                               const std::string& language);

// The page in parts, for a record read as a stream: the head (the note of skipped lines, and
// the note of an empty record when there is no learner), one section per learner (`number`,
// from 1, names its ids), and the end.
std::string TrainingReportHead(size_t skippedLines, const std::string& language, bool empty);
std::string TrainingReportSection(const LearnerSummary& learner, size_t number);
std::string TrainingReportEnd();
// The head's mark of a page this game wrote (a report replaces only its own pages).
inline constexpr const char* kReportGenerator =
    "<meta name=\"generator\" content=\"grinder-safety training report\">";

// RFC 5646 tag of a language name ("German" gives "de"); empty for a name it does not know.
std::string LanguageTag(const std::string& language);

// The outcome screen's explanation of an accident kind: the lesson of the fault.
const char* LessonKey(AccidentType kind);
// A short name of the fault the rule found.
const char* FaultKey(AccidentType kind);
