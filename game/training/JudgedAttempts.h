#pragma once
// Picks out, from the training record's change notices, each attempt that reached an outcome
// (a safe loadout or an accident), once, with the run's figures so far. A learning system
// hears of judged attempts only: one left to change gear after a warning is heeding it, not a
// failure, and an attempt left before its judgement says nothing about the learner.

#include <cstddef>
#include <functional>
#include <string>

#include "game/training/TrainingRun.h"

struct JudgedAttempt {
    bool safe = false;
    int number = 0;     // the attempt's number within its run, from 1
    int runJudged = 0;  // attempts of the run that reached an outcome, this one included
    int runSafe = 0;    // of those, the safe ones
};

class JudgedAttemptWatch {
  public:
    explicit JudgedAttemptWatch(std::function<void(const JudgedAttempt&)> onJudged);

    // The shape of TrainingRecord's listener: the open run after each change, the run once
    // it is finished.
    void RunChanged(const TrainingRun& run, bool finished);

  private:
    std::function<void(const JudgedAttempt&)> onJudged_;
    std::string runId_;    // the run the counts below are of
    size_t toldUpTo_ = 0;  // attempts before this index have been looked at for good
    int judged_ = 0, safe_ = 0;
};
