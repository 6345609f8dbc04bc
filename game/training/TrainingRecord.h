#pragma once
// The training record: follows each training run and its attempts as the director and the
// screen controller report them, and writes every finished run as one line of attempts.jsonl in
// the data folder (crash-safely appended; nothing is written when the data folder is in memory).
//
// The calls, where the game makes them:
//   BeginRun        the intro answer (the screen controller)
//   BeginAttempt    the camera reached the grinding view (Director::InitGrinding), with the
//                   loadout the attempt is judged on
//   Judged          the end of a countdown (Director::Judge)
//   WarningShown    a warning dialog is due; WarningAnswered: carry on, or back to change gear
//   Outcome         the judgement that ends the attempt: safe, or the accident
//   AttemptLeft     leaving the grinding view (Director::Reset, ResetToFirstScene)
//   EndRun          back to the start screen, the quit prompt, the program closing
// Each is safe to call at any time: a call that does not fit (an attempt with no run open, a
// judgement with no attempt) is taken as far as it makes sense, with a log line.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "game/model/Loadout.h"
#include "game/training/TrainingRun.h"

// Settings the trainer may give with --set.
namespace TrainingKey {
inline constexpr std::string_view kLearnerName = "learner.name";  // instead of the random id
inline constexpr std::string_view kXapiBase = "xapi.base";        // base address of the ids
}  // namespace TrainingKey

struct TrainingRecordConfig {
    std::string filePath;  // empty: runs are kept in memory only
    // A name the trainer set (checked: one line of printable UTF-8); empty: the learner is
    // the id below.
    std::string learnerName;
    // The analytics client's random id; empty, or no function: a random id of this record.
    std::function<std::string()> learnerId;
    // Told of the open run whenever it has something new to say (an attempt begun, a warning
    // answered, an attempt closed), and of the run once it is finished: the live statements.
    std::function<void(const TrainingRun& run, bool finished)> onChanged;
};

class TrainingRecord {
  public:
    TrainingRecord();
    explicit TrainingRecord(TrainingRecordConfig config);

    void BeginRun();
    void EndRun(RunEnd reason);
    // The attempt's choices are the loadout its judgements judge, as the director built it.
    void BeginAttempt(const model::Loadout& loadout);
    void Judged(const std::vector<AccidentType>& failed);
    void WarningShown(const std::vector<AccidentType>& kinds);
    void WarningAnswered(WarningAnswer answer);
    // Success, or the accident; Unfinished is AttemptLeft's. A success on a disc rated below
    // the grinder's top speed is marked as safe this time only.
    void Outcome(AttemptOutcome outcome, bool discBelowTopSpeed = false);
    void AttemptLeft(LeftFor where);
    // Told of the same changes as the config's onChanged, after it (a front end's own, such as
    // the browser page's learning-system session or bridge).
    void AddListener(std::function<void(const TrainingRun& run, bool finished)> listener);

    bool RunOpen() const { return open_.has_value(); }
    bool AttemptOpen() const { return attemptOpen_; }
    const TrainingRun* OpenRun() const { return open_ ? &*open_ : nullptr; }
    // Every run finished by this record, in order (written or not).
    const std::vector<TrainingRun>& Finished() const { return finished_; }
    const std::string& FilePath() const { return config_.filePath; }

    // A loadout's seven choices as the record keeps them, in category order.
    static std::vector<RecordedChoice> ChoicesOf(const model::Loadout& loadout);
    // The catalogue's current seven choices (what a gear change is resolved against when the
    // run ends before another attempt starts).
    static std::vector<RecordedChoice> CurrentChoices();
    // A learner name as given, or empty (with a log line) when it cannot be used.
    static std::string CheckedLearnerName(const std::string& name);

    // The run's record; an in-memory one when none was provided.
    static TrainingRecord& Current();

  private:
    AttemptRecord* Attempt(std::string_view who);
    void CloseAttempt(AttemptOutcome outcome, LeftFor left);
    void ResolveGearChange(const std::vector<RecordedChoice>& now);
    std::string Learner();
    void Changed();
    void Tell(const TrainingRun& run, bool finished);
    double GameTime() const;

    TrainingRecordConfig config_;
    std::string ownId_;  // when there is no analytics id
    std::optional<TrainingRun> open_;
    double runStartTime_ = 0;
    bool attemptOpen_ = false;
    double attemptStartTime_ = 0;
    std::vector<TrainingRun> finished_;
    std::vector<std::function<void(const TrainingRun&, bool)>> listeners_;
};
