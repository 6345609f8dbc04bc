#pragma once
// What the training record keeps of one training run: from the intro answer to the return to
// the start screen or the quit, with every attempt in it (from the arrival at the grinding view
// to the outcome): the seven choices, each judgement with the rules that failed, the warnings
// shown and how they were answered, whether the player went back and changed the gear a warning
// named, the outcome and the times. One run is one JSON line of attempts.jsonl; the text form
// and its reader are here, strict about what they accept, since the file is outside input.
//
// No personal data: the learner is an opaque id (the analytics client's random one) unless the
// trainer gave a name.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/LocalDateTime.h"
#include "game/model/AccidentRules.h"  // model::kRuleOrder
#include "game/model/AccidentType.h"
#include "game/model/LoadoutObjectType.h"

enum class AttemptOutcome : uint8_t { Success, Accident, Unfinished };
// Where an attempt without an outcome was left for.
enum class LeftFor : uint8_t { None, Loadout, Menu, Quit, Closed };
// How a run ended: back to the start screen, the quit prompt, the program closing, or a new
// run started over an open one (also when the open one holds the most attempts a line does).
enum class RunEnd : uint8_t { Menu, Quit, Closed, Restarted };
enum class WarningAnswer : uint8_t { None, CarryOn, ChangeGear };

// One category's choice: the item id and its name (a localization key). id -1: none chosen.
struct RecordedChoice {
    LoadoutObjectType category = LoadoutObjectType::EyeGear;
    int32_t id = -1;
    std::string name;
    bool operator==(const RecordedChoice&) const = default;
};

struct Judgement {
    double atSeconds = 0;              // game seconds from the start of the attempt
    std::vector<AccidentType> failed;  // the rules that failed, in rule order; empty: safe
    bool operator==(const Judgement&) const = default;
};

struct ShownWarning {
    std::vector<AccidentType> kinds;
    WarningAnswer answer = WarningAnswer::None;
    bool operator==(const ShownWarning&) const = default;
};

// After a warning the player went back to the loadout: the categories the warning named and
// those of them that held another item when the next attempt started (or the run ended).
struct GearChange {
    std::vector<LoadoutObjectType> named;
    std::vector<LoadoutObjectType> changed;
    bool resolved = false;  // changed is known
    bool operator==(const GearChange&) const = default;
};

struct AttemptRecord {
    eng::LocalDateTime start, end;
    double seconds = 0;  // game seconds from start to end
    std::vector<RecordedChoice> choices;
    std::vector<Judgement> judgements;
    std::vector<ShownWarning> warnings;
    std::optional<GearChange> gearChange;
    AttemptOutcome outcome = AttemptOutcome::Unfinished;
    LeftFor left = LeftFor::None;
    // Passed, but on a disc rated below the grinder's top speed: safe this time only.
    bool discBelowTopSpeed = false;

    // Every rule that failed in any judgement of the attempt, in rule order.
    std::vector<AccidentType> Faults() const;
    bool operator==(const AttemptRecord&) const = default;
};

struct TrainingRun {
    static constexpr int kVersion = 1;
    std::string id;  // a UUID, also the statements' registration
    std::string learner;
    bool learnerNamed = false;  // the trainer set the name
    std::string language;       // the game's language when the run started ("German")
    eng::LocalDateTime start, end;
    double playSeconds = 0;  // game seconds from the intro answer to the end
    RunEnd ended = RunEnd::Menu;
    std::vector<AttemptRecord> attempts;
    bool operator==(const TrainingRun&) const = default;

    // One line of JSON, no line break.
    std::string ToJsonLine() const;
    // The reverse; anything that is not a run of this version gives nothing and says why.
    static std::optional<TrainingRun> FromJsonLine(std::string_view line, std::string& why);
};

std::string_view CategoryName(LoadoutObjectType type);  // "EyeGear", ...; "?" outside the seven
std::optional<LoadoutObjectType> CategoryFromName(std::string_view name);
std::optional<AccidentType> AccidentFromName(std::string_view name);  // not NONE
std::string_view OutcomeName(AttemptOutcome outcome);
// The record's note on an attempt passed on a disc rated below the grinder's top speed.
inline constexpr std::string_view kDiscBelowTopSpeedNote = "disc-below-top-speed";
std::string_view LeftName(LeftFor left);
std::string_view RunEndName(RunEnd end);
std::string_view AnswerName(WarningAnswer answer);

// The categories whose items a warning of `kind` tells the player to change: for a breaking
// disc both the disc and the grinder speed.
std::vector<LoadoutObjectType> CategoriesFor(AccidentType kind);

// The most attempts one run's line holds; the record starts a new run past them (ended
// "restarted"), so every run the game writes reads back.
inline constexpr size_t kMaxAttemptsPerRun = 10000;
// The longest line a reader takes: more than a run of the most attempts needs.
inline constexpr size_t kMaxRecordLineBytes = size_t{64} << 20;

// Where a run's line is in the record, to read it again (TrainingRunAt).
struct RunPlace {
    size_t line = 0;
    uint64_t offset = 0;
    size_t length = 0;
};
// The record read as a stream: what was read and what was wrong with the rest. Notes past
// the first kMaxRecordNotes are counted, not kept.
inline constexpr size_t kMaxRecordNotes = 100;
struct RecordScan {
    enum class Status { Ok, Missing, Unreadable };
    Status status = Status::Missing;
    size_t runs = 0;
    size_t skipped = 0;  // lines left out (torn, too long, not a run, a run read before)
    std::vector<std::string> notes;
};
// Hands each run of the record to `run` in file order, memory staying within one line
// whatever the record's length. A run whose id was read before is skipped with a note (one
// line written twice is one run); each note is logged.
RecordScan ScanTrainingRecord(const std::string& path,
                              const std::function<void(TrainingRun&&, const RunPlace&)>& run);

// The record read back: the runs in file order and what was wrong with the rest.
struct RecordRead {
    enum class Status { Ok, Missing, Unreadable };
    Status status = Status::Missing;
    std::vector<TrainingRun> runs;
    size_t skipped = 0;              // lines left out (torn or not a run)
    std::vector<std::string> notes;  // one per line left out, or why nothing could be read
};
RecordRead ReadTrainingRecord(const std::string& path);

// The record's file in the data folder.
inline constexpr const char* kTrainingRecordFile = "attempts.jsonl";
