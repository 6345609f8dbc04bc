// The judged-attempt watch: one notice per attempt that reached an outcome, in order.

#include "game/training/JudgedAttempts.h"

#include <utility>

JudgedAttemptWatch::JudgedAttemptWatch(std::function<void(const JudgedAttempt&)> onJudged)
    : onJudged_(std::move(onJudged)) {}

void JudgedAttemptWatch::RunChanged(const TrainingRun& run, bool finished) {
    if (run.id != runId_) {
        // A new run (a record's run ids are unique): its attempts are counted afresh.
        runId_ = run.id;
        toldUpTo_ = 0;
        judged_ = safe_ = 0;
    }
    // An outcome is set when its attempt closes and never changes after, so an attempt with
    // one is told once. The last attempt may still be open, unless the run is finished.
    while (toldUpTo_ < run.attempts.size()) {
        const AttemptRecord& a = run.attempts[toldUpTo_];
        const bool last = toldUpTo_ + 1 == run.attempts.size();
        if (a.outcome == AttemptOutcome::Unfinished) {
            if (last && !finished) break;
            ++toldUpTo_;
            continue;
        }
        ++toldUpTo_;
        ++judged_;
        if (a.outcome == AttemptOutcome::Success) ++safe_;
        if (onJudged_)
            onJudged_(JudgedAttempt{a.outcome == AttemptOutcome::Success,
                                    static_cast<int>(toldUpTo_), judged_, safe_});
    }
}
