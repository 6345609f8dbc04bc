// The judged-attempt watch fed by a real training record: each attempt that reached an
// outcome is told once, with the run's figures; heeding a warning and leaving early say
// nothing; a new run counts afresh.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestWorld.h"
#include "game/model/Loadout.h"
#include "game/training/JudgedAttempts.h"
#include "game/training/TrainingRecord.h"

namespace {

using K = AccidentType;

// Holds the figures copied from one JudgedAttempt. The tests fill it by position, so the field
// order matters: {true, 3, 2, 1} is a safe attempt, number 3, with two judged so far in the run
// and one of them safe.
struct Told {
    bool safe;
    int number, runJudged, runSafe;
    bool operator==(const Told&) const = default;
};

// Prints the safe count before the judged count, the reverse of the field order: {true, 3, 2, 1}
// reads "safe #3 (1/2)" in a failed comparison.
std::ostream& operator<<(std::ostream& os, const Told& t) {
    return os << (t.safe ? "safe" : "accident") << " #" << t.number << " (" << t.runSafe << "/"
              << t.runJudged << ")";
}

// Both the watch and the record's callbacks capture this, so a WatchedRecord has to stay where it
// was built; a copy's callbacks would still write to the original.
struct WatchedRecord {
    test::TestWorld world;
    std::vector<Told> told;
    int onChangedCalls = 0;
    TrainingRecord record;
    JudgedAttemptWatch watch{[this](const JudgedAttempt& a) {
        told.push_back({a.safe, a.number, a.runJudged, a.runSafe});
    }};

    // Config() runs before record exists, which works because it only stores a lambda and reads no
    // later member. The watch is attached as a second listener, beside the config's onChanged.
    WatchedRecord() : record(Config()) {
        record.AddListener(
            [this](const TrainingRun& run, bool finished) { watch.RunChanged(run, finished); });
    }
    TrainingRecordConfig Config() {
        TrainingRecordConfig c;
        c.onChanged = [this](const TrainingRun&, bool) { ++onChangedCalls; };
        return c;
    }
    void Safe() {
        record.BeginAttempt(model::Loadout{});
        record.Judged({});
        record.Outcome(AttemptOutcome::Success);
    }
    // The same fault is judged twice, before the warning and again after carrying on, yet the
    // single Outcome call must give a single entry in told.
    void AccidentAfterCarryingOn() {
        record.BeginAttempt(model::Loadout{});
        record.Judged({K::HANDBREAK});
        record.WarningShown({K::HANDBREAK});
        record.WarningAnswered(WarningAnswer::CarryOn);
        record.Judged({K::HANDBREAK});
        record.Outcome(AttemptOutcome::Accident);
    }
    void WarnedAndChangedGear() {
        record.BeginAttempt(model::Loadout{});
        record.Judged({K::FACEBREAK});
        record.WarningShown({K::FACEBREAK});
        record.AttemptLeft(LeftFor::Loadout);
    }
};

TEST(JudgedAttempts, EachOutcomeIsToldOnceWithTheRunsFigures) {
    WatchedRecord w;
    w.record.BeginRun();
    w.AccidentAfterCarryingOn();
    w.WarnedAndChangedGear();
    w.Safe();
    w.record.BeginAttempt(model::Loadout{});  // left before its judgement
    w.record.AttemptLeft(LeftFor::Menu);
    w.Safe();
    w.record.EndRun(RunEnd::Menu);
    // Five attempts are begun, and the second and fourth end without an outcome. They still use up
    // a number but not a place in the judged count, so the last safe attempt is number 5 with
    // three judged and two safe.
    EXPECT_EQ(w.told, (std::vector<Told>{{false, 1, 1, 0}, {true, 3, 2, 1}, {true, 5, 3, 2}}));
    EXPECT_GT(w.onChangedCalls, 0) << "the config's listener is told as before";
}

TEST(JudgedAttempts, AWarningHeededOrAnAttemptLeftOpenIsNeverAnOutcome) {
    struct Case {
        const char* name;
        void (*play)(WatchedRecord&);
    };
    const Case cases[] = {
        {"changed gear", [](WatchedRecord& w) { w.WarnedAndChangedGear(); }},
        {"open when the run closes",
         [](WatchedRecord& w) {
             w.record.BeginAttempt(model::Loadout{});
             w.record.Judged({});
             w.record.EndRun(RunEnd::Closed);
         }},
        {"quit at the warning",
         [](WatchedRecord& w) {
             w.record.BeginAttempt(model::Loadout{});
             w.record.Judged({K::GRIPBREAK});
             w.record.WarningShown({K::GRIPBREAK});
             w.record.EndRun(RunEnd::Quit);
         }},
    };
    for (const Case& c : cases) {
        // A fresh record for each case keeps one case's entries out of the next one's check.
        WatchedRecord w;
        w.record.BeginRun();
        c.play(w);
        EXPECT_TRUE(w.told.empty()) << c.name;
    }
}

TEST(JudgedAttempts, ANewRunCountsAfreshAndARunToldAgainRepeatsNothing) {
    WatchedRecord w;
    w.record.BeginRun();
    w.Safe();
    w.record.EndRun(RunEnd::Menu);
    // The finished run handed over once more (as a late listener might): nothing new.
    w.watch.RunChanged(w.record.Finished().back(), true);
    w.record.BeginRun();
    w.AccidentAfterCarryingOn();
    // Counts carried over from the first run would make the second entry {false, 2, 2, 1}, and a
    // repeated telling of the finished run would add a third entry.
    EXPECT_EQ(w.told, (std::vector<Told>{{true, 1, 1, 1}, {false, 1, 1, 0}}));
}

}  // namespace
