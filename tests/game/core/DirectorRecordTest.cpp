// The training record after scripted play-throughs of the director: a safe loadout, a warning
// answered by changing the named gear (or keeping it), an accident after carrying on, and
// attempts left unfinished. The screen controller's two calls (the intro answer, back to the
// start screen) are made here by hand; the record is the one the run installs, writing to a
// file of a fresh folder, and the file must read back as what the record holds.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "DirectorScene.h"
#include "engine/core/Log.h"
#include "engine/platform/Services.h"
#include "game/training/TrainingRecord.h"

using directortest::DirectorScene;
using directortest::Options;

namespace {

namespace fs = std::filesystem;
using Kinds = std::vector<AccidentType>;
using Types = std::vector<LoadoutObjectType>;

constexpr double kDt = DirectorScene::kDt;

// Owns a scratch folder and a stepped scene, and installs a record that writes into that folder.
// The record member is a plain pointer: after the constructor, the object lives through the
// shared_ptr handed to the scene's engine, so it must not be used once the scene is gone.
struct RecordedPlay {
    fs::path folder;
    std::unique_ptr<DirectorScene> scene;
    TrainingRecord* record = nullptr;

    explicit RecordedPlay(Options o = {}, std::string learnerName = "") {
        static int n = 0;
        // The process id keeps test programs running side by side apart, and the counter does the
        // same for plays within one program, such as those made in a loop over cases. Clearing the
        // folder first removes what an earlier process with the same id may have left.
        folder = fs::temp_directory_path() /
                 ("gs-record-" + std::to_string(getpid()) + "-" + std::to_string(++n));
        fs::remove_all(folder);
        fs::create_directories(folder);
        scene = std::make_unique<DirectorScene>(o);
        TrainingRecordConfig config;
        config.filePath = (folder / kTrainingRecordFile).string();
        config.learnerName = std::move(learnerName);
        // A fixed id in place of a generated one lets a test state which learner it expects when
        // no name is given.
        config.learnerId = [] { return std::string("0123456789abcdef0123456789abcdef"); };
        auto made = std::make_shared<TrainingRecord>(config);
        record = made.get();
        eng::ProvideService<TrainingRecord>(scene->world.engine(), made);
    }
    ~RecordedPlay() {
        // The scene goes first, so that nothing in it can still write to the record's file after
        // the folder is removed.
        scene.reset();
        fs::remove_all(folder);
    }
    DirectorScene& s() { return *scene; }

    // Holds from the attempt's first frame until the countdown has ended (warned, or the
    // outcome), then lets go.
    void HoldThroughTheCountdown() {
        s().Press();
        // Two endings have to be caught: an outcome clears isGrinding, and a warning shows as the
        // held time running out. Waiting for the outcome alone would run into StepUntil's limit
        // when the loadout is only warned about.
        s().StepUntil(
            [this] { return !s().director->isGrinding || s().director->TimeHeldDown() <= 0; });
        s().Step();
        s().Release();
        // The release needs a frame of its own to reach the director before the caller goes on,
        // for instance to press again.
        s().Step();
    }
    // Back to the loadout view (the warning's "change gear", the back control).
    void BackToLoadout() {
        s().director->Reset();
        s().Step(20);
    }
    // Makes both calls of the way back to the menu: the director's reset, then the end of the run,
    // which adds it to Finished() and to the file. An attempt still open is recorded as unfinished
    // and left for the menu.
    void BackToMenu() {
        s().director->ResetToFirstScene();
        record->EndRun(RunEnd::Menu);
        s().Step(30);
    }
    void ChooseGloves(int id) {
        auto& list = s().data->handGearInfos;
        // The scene's list holds one pair of gloves, so the first call adds a copy with the other
        // id: 1 beside 0, or 0 beside 1. Adding can move the items in memory, so the selection is
        // set afterwards, from the grown list. Later calls find two items and only select. The id
        // must be 0 or 1.
        if (list.size() < 2) {
            LoadoutItemInfo other = list.front();
            other.id = list.front().id == 0 ? 1 : 0;
            list.push_back(other);
        }
        for (LoadoutItemInfo& item : list)
            if (item.id == id) s().data->selectedHandGear = &item;
    }

    // The one finished run, checked against the file.
    const TrainingRun& OnlyRun() {
        EXPECT_EQ(record->Finished().size(), 1u);
        const RecordRead back = ReadTrainingRecord(record->FilePath());
        EXPECT_EQ(back.status, RecordRead::Status::Ok);
        EXPECT_EQ(back.skipped, 0u);
        EXPECT_EQ(back.runs, record->Finished()) << "the file differs from the record";
        // A failed ASSERT can only leave a function that returns void, so the checks above are
        // EXPECTs and execution goes on. With nothing finished, this empty run is returned in
        // place of front() on an empty list, and the caller's own check of the attempts then
        // fails.
        static const TrainingRun none;
        return record->Finished().empty() ? none : record->Finished().front();
    }
};

// A missing judgement gives a list holding NONE. That differs from the empty list of a safe
// judgement and from real faults, so a comparison fails instead of reading past the end.
Kinds Failed(const AttemptRecord& a, size_t i) {
    return i < a.judgements.size() ? a.judgements[i].failed : Kinds{AccidentType::NONE};
}

// ---- play-throughs ------------------------------------------------------------------------

TEST(DirectorRecord, ASafeLoadoutIsOneAttemptJudgedSafeAtTheEndOfTheCountdown) {
    RecordedPlay p;
    p.record->BeginRun();
    const int64_t start = p.s().StartAttempt();
    p.HoldThroughTheCountdown();
    p.s().world.StepSeconds(2);  // the success screen shows
    p.BackToMenu();

    const TrainingRun& run = p.OnlyRun();
    EXPECT_EQ(run.ended, RunEnd::Menu);
    EXPECT_EQ(run.learner, "0123456789abcdef0123456789abcdef");
    EXPECT_FALSE(run.learnerNamed);
    ASSERT_EQ(run.attempts.size(), 1u);
    const AttemptRecord& a = run.attempts[0];
    EXPECT_EQ(a.outcome, AttemptOutcome::Success);
    EXPECT_FALSE(a.discBelowTopSpeed) << "the disc is rated above the grinder's only speed";
    EXPECT_EQ(a.left, LeftFor::None);
    ASSERT_EQ(a.judgements.size(), 1u);
    EXPECT_EQ(a.judgements[0].failed, Kinds{});
    // The press frame does not count: 1 + 64 frames of 1/16 s after the attempt started (the
    // record keeps milliseconds).
    EXPECT_NEAR(a.judgements[0].atSeconds, 65 * kDt, 0.0005);
    EXPECT_NEAR(a.seconds, 65 * kDt, 0.0005) << "the attempt ends with its judgement";
    EXPECT_TRUE(a.warnings.empty());
    EXPECT_FALSE(a.gearChange);
    // The seven choices in category order, as the catalogue holds them.
    ASSERT_EQ(a.choices.size(), 7u);
    // The index is also the category's value, so choices[1] is the hand gear; the tests further
    // down read it by that index.
    for (size_t i = 0; i < 7; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(a.choices[i].category, static_cast<LoadoutObjectType>(i));
        EXPECT_EQ(a.choices[i].id, 0);
    }
    // Wall-clock times follow game time (the offline clock moves with it).
    EXPECT_EQ(a.start.unixSeconds - run.start.unixSeconds, static_cast<int64_t>((start - 1) * kDt));
    EXPECT_GE(run.end.unixSeconds, a.end.unixSeconds);
    // The run also spans the camera's move before the attempt and the 2 s after its judgement.
    EXPECT_GT(run.playSeconds, a.seconds);
}

// Two speeds matter here. The judgement compares the disc with the chosen grinder, 12,000 against
// 11,000, and passes; the mark compares it with the fastest grinder in the list, 12,000 against
// 13,000, and is set. The outcome stays a success.
TEST(DirectorRecord, ASafeAttemptOnADiscBelowTheGrindersTopSpeedIsMarked) {
    // The disc (12,000) passes at the chosen 11,000, but the grinder's top step is 13,000.
    RecordedPlay p;
    LoadoutItemInfo top = p.s().data->grinderInfos.front();
    top.id = 1;
    top.rpm = 13000;
    p.s().data->grinderInfos.push_back(top);
    p.record->BeginRun();
    p.s().StartAttempt();
    p.HoldThroughTheCountdown();
    p.s().world.StepSeconds(2);
    p.BackToMenu();
    const AttemptRecord& a = p.OnlyRun().attempts.at(0);
    EXPECT_EQ(a.outcome, AttemptOutcome::Success);
    EXPECT_TRUE(a.discBelowTopSpeed);
}

// Gloves with id 1 fail the first attempt and the warning names the hand gear. Going back answers
// it with ChangeGear in both cases; whether anything changed is settled against the loadout of the
// next attempt. With id 0 the changed list names the hand gear and the second attempt is safe;
// with id 1 the list is empty and the second attempt is warned again.
TEST(DirectorRecord, AWarningAnsweredByGoingBackRecordsWhetherTheNamedGearChanged) {
    struct Case {
        const char* what;
        int glovesAfter;
        Types changed;
    };
    const Case cases[] = {
        {"gloves changed", 0, {LoadoutObjectType::HandGear}},
        {"gloves kept", 1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Options o;
        o.loadout.gloves = 1;
        RecordedPlay p(o);
        p.record->BeginRun();
        p.s().StartAttempt();
        p.HoldThroughTheCountdown();
        ASSERT_EQ(p.s().Count("ShowWarning [HANDBREAK]"), 1u);
        p.BackToLoadout();
        p.ChooseGloves(c.glovesAfter);
        p.s().StartAttempt();
        p.HoldThroughTheCountdown();
        p.s().world.StepSeconds(2);
        p.BackToMenu();

        const TrainingRun& run = p.OnlyRun();
        ASSERT_EQ(run.attempts.size(), 2u);
        const AttemptRecord& warned = run.attempts[0];
        EXPECT_EQ(warned.outcome, AttemptOutcome::Unfinished);
        EXPECT_EQ(warned.left, LeftFor::Loadout);
        EXPECT_EQ(Failed(warned, 0), Kinds{AccidentType::HANDBREAK});
        ASSERT_EQ(warned.warnings.size(), 1u);
        EXPECT_EQ(warned.warnings[0].kinds, Kinds{AccidentType::HANDBREAK});
        EXPECT_EQ(warned.warnings[0].answer, WarningAnswer::ChangeGear);
        ASSERT_TRUE(warned.gearChange);
        EXPECT_EQ(warned.gearChange->named, Types{LoadoutObjectType::HandGear});
        EXPECT_EQ(warned.gearChange->changed, c.changed);
        // This holds for the kept gloves too: it says that the comparison with the next attempt
        // was made, not that the gear was changed.
        EXPECT_TRUE(warned.gearChange->resolved);
        EXPECT_EQ(warned.Faults(), Kinds{AccidentType::HANDBREAK});

        const AttemptRecord& next = run.attempts[1];
        EXPECT_EQ(next.choices[1].id, c.glovesAfter);
        // Changed: safe. Kept: warned again, and left for the menu.
        EXPECT_EQ(next.outcome,
                  c.glovesAfter == 0 ? AttemptOutcome::Success : AttemptOutcome::Unfinished);
        EXPECT_EQ(next.warnings.size(), c.glovesAfter == 0 ? 0u : 1u);
    }
}

// One attempt holds two judgements here. The scene allows a single warning, so the first failure
// warns, and after the player carries on a second full countdown ends in the accident. Both
// judgements name the same two faults, since the loadout is the same.
TEST(DirectorRecord, CarryingOnAfterTheWarningEndsInTheAccidentOfTheSameAttempt) {
    Options o;
    o.loadout.gloves = 1;
    o.loadout.face = 2;
    RecordedPlay p(o);
    p.record->BeginRun();
    p.s().StartAttempt();
    p.HoldThroughTheCountdown();
    p.s().director->OnPlayerIgnoredWarning();
    p.HoldThroughTheCountdown();
    p.s().world.StepSeconds(8);  // the accident plays out
    p.BackToMenu();

    const TrainingRun& run = p.OnlyRun();
    ASSERT_EQ(run.attempts.size(), 1u);
    const AttemptRecord& a = run.attempts[0];
    EXPECT_EQ(a.outcome, AttemptOutcome::Accident);
    EXPECT_EQ(a.left, LeftFor::None);
    const Kinds both{AccidentType::FACEBREAK, AccidentType::HANDBREAK};
    ASSERT_EQ(a.judgements.size(), 2u);
    EXPECT_EQ(a.judgements[0].failed, both);
    EXPECT_EQ(a.judgements[1].failed, both);
    // The second judgement takes another 4 s of holding, and the frames spent letting go and
    // pressing again push it past that.
    EXPECT_GT(a.judgements[1].atSeconds, a.judgements[0].atSeconds + 4.0);
    ASSERT_EQ(a.warnings.size(), 1u);
    EXPECT_EQ(a.warnings[0].answer, WarningAnswer::CarryOn);
    EXPECT_FALSE(a.gearChange);
    // The 8 s in which the accident plays out are not part of the attempt's length.
    EXPECT_DOUBLE_EQ(a.seconds, a.judgements[1].atSeconds) << "it ends with the accident";
}

TEST(DirectorRecord, AnAttemptLeftBeforeItsOutcomeIsUnfinishedWithWhereItWasLeftFor) {
    struct Case {
        const char* what;
        LeftFor left;
        RunEnd ended;
        // Also decides how the attempt is played: with 1 the finger is held until the warning
        // opens, and with 0 only 2 s pass, half of the 4 s countdown, so nothing has been judged
        // when the attempt is left.
        size_t judgements;
    };
    const Case cases[] = {
        {"back to the menu while grinding", LeftFor::Menu, RunEnd::Menu, 0},
        {"back to the loadout while grinding", LeftFor::Loadout, RunEnd::Menu, 0},
        {"quit while grinding", LeftFor::Quit, RunEnd::Quit, 0},
        {"the window closed on an open warning", LeftFor::Closed, RunEnd::Closed, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Options o;
        o.loadout.gloves = 1;
        RecordedPlay p(o);
        p.record->BeginRun();
        p.s().StartAttempt();
        p.s().Press();
        if (c.judgements)
            p.HoldThroughTheCountdown();
        else
            p.s().world.StepSeconds(2);
        if (c.left == LeftFor::Menu) p.BackToMenu();
        // Going back to the loadout closes the attempt but not the run, so the run is ended
        // separately. The attempt must keep Loadout as the place it was left for, although the run
        // then ends with Menu.
        if (c.left == LeftFor::Loadout) {
            p.BackToLoadout();
            p.record->EndRun(RunEnd::Menu);
        }
        // No director call comes first here, so ending the run is what closes the open attempt,
        // and the run's ending decides what it was left for.
        if (c.left == LeftFor::Quit || c.left == LeftFor::Closed) p.record->EndRun(c.ended);

        const TrainingRun& run = p.OnlyRun();
        EXPECT_EQ(run.ended, c.ended);
        ASSERT_EQ(run.attempts.size(), 1u);
        const AttemptRecord& a = run.attempts[0];
        EXPECT_EQ(a.outcome, AttemptOutcome::Unfinished);
        EXPECT_EQ(a.left, c.left);
        EXPECT_EQ(a.judgements.size(), c.judgements);
        // The gloves fail whenever they are judged and the one allowed warning is unused, so a
        // judgement here brings exactly one warning.
        EXPECT_EQ(a.warnings.size(), c.judgements);
        if (!a.warnings.empty()) {
            EXPECT_EQ(a.warnings[0].answer, WarningAnswer::None);
        }
        EXPECT_FALSE(a.gearChange) << "only the way back to the loadout answers a warning";
    }
}

// ---- runs and learners --------------------------------------------------------------------

TEST(DirectorRecord, EachRunIsOneLineAndTheTrainersNameStandsForTheLearner) {
    // The name is stored without the spaces around it, and a given name takes the place of the
    // fixed id and sets learnerNamed.
    RecordedPlay p({}, "  Apprentice 7 ");
    for (int run = 0; run < 2; ++run) {
        p.record->BeginRun();
        p.s().StartAttempt();
        p.HoldThroughTheCountdown();
        p.s().world.StepSeconds(2);
        p.BackToMenu();
    }
    // Back to the menu with no run open writes nothing more.
    p.record->EndRun(RunEnd::Menu);
    ASSERT_EQ(p.record->Finished().size(), 2u);
    const RecordRead back = ReadTrainingRecord(p.record->FilePath());
    EXPECT_EQ(back.runs, p.record->Finished());
    // The two runs share the same learner, so the run's id is what tells them apart in the file.
    EXPECT_NE(back.runs[0].id, back.runs[1].id);
    for (const TrainingRun& run : back.runs) {
        EXPECT_EQ(run.learner, "Apprentice 7");
        EXPECT_TRUE(run.learnerNamed);
    }
}

TEST(DirectorRecord, TheRecordKeepsTheLoadoutTheJudgementJudged) {
    RecordedPlay p;
    p.record->BeginRun();
    p.s().StartAttempt();
    // A choice changed behind the attempt's back: the attempt is still judged on the loadout it
    // started with, and that is the loadout it is recorded with.
    p.ChooseGloves(1);
    p.HoldThroughTheCountdown();
    EXPECT_EQ(p.s().Count("ShowWarning [HANDBREAK]"), 0u);
    p.s().world.StepSeconds(2);
    // The next attempt starts with the changed gloves, and is judged on them.
    p.BackToLoadout();
    p.s().StartAttempt();
    p.HoldThroughTheCountdown();
    // The journal is not cleared between attempts. The same count was 0 after the first attempt,
    // so the one warning belongs to the second.
    EXPECT_EQ(p.s().Count("ShowWarning [HANDBREAK]"), 1u);
    p.BackToMenu();

    const TrainingRun& run = p.OnlyRun();
    ASSERT_EQ(run.attempts.size(), 2u);
    const std::pair<int, Kinds> expected[] = {{0, Kinds{}}, {1, Kinds{AccidentType::HANDBREAK}}};
    for (size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const AttemptRecord& a = run.attempts[i];
        ASSERT_EQ(a.choices.size(), 7u);
        EXPECT_EQ(a.choices[1].category, LoadoutObjectType::HandGear);
        EXPECT_EQ(a.choices[1].id, expected[i].first);
        EXPECT_EQ(Failed(a, 0), expected[i].second);
    }
}

// Calls the record in three wrong orders: a judgement before an attempt, an attempt before a run,
// and an answer with no warning open. The first and the last are dropped; the attempt is kept by
// opening a run for it, so both a run and an attempt are open at the end.
TEST(DirectorRecord, AnAttemptWithoutAnOpenRunStartsOneAndCallsOutOfPlaceAreLogLines) {
    RecordedPlay p;
    std::vector<std::string> logs;
    // The sink writes into the local logs, so it is removed before the checks and cannot outlive
    // the list it refers to.
    const int sink = eng::LogRouter::AddSink([&](std::string_view l) { logs.emplace_back(l); });
    p.record->Judged({AccidentType::HANDBREAK});
    p.s().StartAttempt();
    p.record->WarningAnswered(WarningAnswer::CarryOn);
    eng::LogRouter::RemoveSink(sink);
    EXPECT_TRUE(p.record->RunOpen());
    EXPECT_TRUE(p.record->AttemptOpen());
    const std::vector<std::string> expected = {
        "TrainingRecord::Judged(): no attempt is open; not recorded",
        "TrainingRecord::BeginAttempt(): no run is open; one starts with this attempt",
        "TrainingRecord::WarningAnswered(): no warning waits for an answer; not recorded"};
    // Starting the attempt runs the director as well, which may log lines of its own. Only lines
    // that begin with the record's prefix are kept, since the comparison is exact in number and
    // order.
    std::vector<std::string> ours;
    for (const std::string& l : logs)
        if (l.rfind("TrainingRecord::", 0) == 0) ours.push_back(l);
    EXPECT_EQ(ours, expected);
}

// Uses the scene without RecordedPlay, so the record in place has no file path. Ending the run
// with its attempt still open must still add one finished run, and with no name given the learner
// is a generated id.
TEST(DirectorRecord, WithoutAFileTheRunsStayInMemory) {
    DirectorScene s;
    TrainingRecord& record = TrainingRecord::Current();
    EXPECT_TRUE(record.FilePath().empty());
    record.BeginRun();
    s.StartAttempt();
    record.EndRun(RunEnd::Closed);
    ASSERT_EQ(record.Finished().size(), 1u);
    // The learner is an opaque id of 32 hex digits.
    const std::string& learner = record.Finished()[0].learner;
    EXPECT_EQ(learner.size(), 32u);
    EXPECT_EQ(learner.find_first_not_of("0123456789abcdef"), std::string::npos) << learner;
}

}  // namespace
