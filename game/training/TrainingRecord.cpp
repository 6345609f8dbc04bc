// The training record's calls, from the start of a run to its line in the record file.

#include "game/training/TrainingRecord.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/Check.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "engine/platform/DeviceFacts.h"
#include "engine/platform/JsonLinesFile.h"
#include "engine/platform/Services.h"
#include "engine/platform/SettingsStore.h"
#include "game/core/StaticData.h"
#include "game/localization/Localization.h"
#include "game/training/Uuid.h"

namespace {
// Counted in bytes, not letters, because Printable compares it with the string's size: fifty
// two-byte letters fill it.
constexpr size_t kMaxLearnerName = 100;

// Times kept to the millisecond: the record's text stays short and reads back the same.
double Ms(double seconds) {
    // GameTime gives 0 when there is no engine, so a run started at 12 s could end at -12 s. Such
    // a difference is recorded as 0.
    if (!std::isfinite(seconds) || seconds < 0) return 0;
    return std::round(seconds * 1000.0) / 1000.0;
}

// One line of printable UTF-8, as the record's reader takes it.
bool Printable(const std::string& s, size_t max) {
    if (s.size() > max || !eng::IsValidUtf8(s)) return false;
    // Read as unsigned because the bytes of a multi-byte letter are 0x80 and up; as signed chars
    // they would be negative, fall below 0x20 and be refused.
    for (unsigned char c : s)
        if (c < 0x20 || c == 0x7F) return false;
    return true;
}

eng::LocalDateTime Now() {
    return eng::DeviceFacts::Current().Now();
}
}  // namespace

TrainingRecord::TrainingRecord() : TrainingRecord(TrainingRecordConfig{}) {}

TrainingRecord::TrainingRecord(TrainingRecordConfig config) : config_(std::move(config)) {
    // From here on the name is either empty or fit for the record, so the other methods just test
    // whether it is empty.
    config_.learnerName = CheckedLearnerName(config_.learnerName);
}

TrainingRecord& TrainingRecord::Current() {
    return eng::CurrentService<TrainingRecord, TrainingRecord>();
}

std::string TrainingRecord::CheckedLearnerName(const std::string& name) {
    std::string trimmed = name;
    // Only spaces and tabs are trimmed. A line break at either end stays, and Printable then
    // refuses the name.
    while (!trimmed.empty() && (trimmed.back() == ' ' || trimmed.back() == '\t'))
        trimmed.pop_back();
    size_t first = trimmed.find_first_not_of(" \t");
    trimmed = first == std::string::npos ? std::string() : trimmed.substr(first);
    if (trimmed.empty()) return {};
    if (!Printable(trimmed, kMaxLearnerName)) {
        GS_LOG_HERE("learner.name must be one line of at most " + std::to_string(kMaxLearnerName) +
                    " bytes of printable UTF-8; using the learner's id");
        return {};
    }
    return trimmed;
}

std::vector<RecordedChoice> TrainingRecord::ChoicesOf(const model::Loadout& loadout) {
    std::vector<RecordedChoice> out;
    // Pose is the last category, so the list gets one entry per category in enum order, even where
    // the loadout has no choice; ResolveGearChange looks the entries up by category.
    for (int32_t i = 0; i <= static_cast<int32_t>(LoadoutObjectType::Pose); ++i) {
        RecordedChoice c;
        c.category = static_cast<LoadoutObjectType>(i);
        if (const std::optional<model::LoadoutChoice>& item = loadout.Of(c.category)) {
            c.id = item->id;
            // The reader takes names of up to 500 bytes of UTF-8.
            if (item->name.size() <= 500 && eng::IsValidUtf8(item->name)) c.name = item->name;
        }
        out.push_back(std::move(c));
    }
    return out;
}

std::vector<RecordedChoice> TrainingRecord::CurrentChoices() {
    return ChoicesOf(StaticData::CurrentLoadout());
}

// The trainer's name comes first, then the id from the config's function, asked for again at each
// run, then an id made once and kept, so that runs falling back to it share one learner.
std::string TrainingRecord::Learner() {
    if (!config_.learnerName.empty()) return config_.learnerName;
    if (config_.learnerId) {
        std::string id = config_.learnerId();
        if (!id.empty()) return id;
    }
    if (ownId_.empty()) {
        // Opaque like the analytics id: 32 hex digits, nothing about the person.
        ownId_ = uuid::Random();
        ownId_.erase(std::remove(ownId_.begin(), ownId_.end(), '-'), ownId_.end());
    }
    return ownId_;
}

double TrainingRecord::GameTime() const {
    return eng::Engine::CurrentOrNull() ? eng::Time::timeAsDouble() : 0.0;
}

// ---- runs ---------------------------------------------------------------------------------

void TrainingRecord::BeginRun() {
    // A run still open is finished and written first, as the assignment to open_ below would
    // replace it.
    if (open_) EndRun(RunEnd::Restarted);
    TrainingRun run;
    run.id = uuid::Random();
    run.learner = Learner();
    run.learnerNamed = !config_.learnerName.empty();
    if (const std::string& language = Localization::currentLanguage(); Printable(language, 100))
        run.language = language;
    run.start = Now();
    // No listener is told here: a run is first reported when its first attempt begins.
    open_ = std::move(run);
    runStartTime_ = GameTime();
    attemptOpen_ = false;
}

void TrainingRecord::EndRun(RunEnd reason) {
    if (!open_) return;  // nothing was played since the last end
    // The attempt is closed while open_ still holds the run, because CloseAttempt works on open_
    // and tells the listeners. Any reason but Menu and Quit, a restart included, is kept as
    // Closed.
    if (attemptOpen_) {
        LeftFor left = LeftFor::Closed;
        if (reason == RunEnd::Menu) left = LeftFor::Menu;
        if (reason == RunEnd::Quit) left = LeftFor::Quit;
        CloseAttempt(AttemptOutcome::Unfinished, left);
    }
    // Works on open_ as well, so it has to come before the run is moved out.
    ResolveGearChange(CurrentChoices());
    TrainingRun run = std::move(*open_);
    open_.reset();
    run.end = Now();
    run.playSeconds = Ms(GameTime() - runStartTime_);
    run.ended = reason;

    bool written = false;
    if (!config_.filePath.empty()) {
        std::string error;
        // A failed write costs only the line in the file: the run still goes into finished_ and to
        // the listeners.
        written = eng::JsonLinesFile::Append(config_.filePath, run.ToJsonLine(), error);
        if (!written) GS_LOG_HERE(error + "; this run is not recorded");
    }
    eng::TraceEvent("training")
        .Add("event", "run")
        .Add("attempts", static_cast<int64_t>(run.attempts.size()))
        .Add("ended", RunEndName(reason))
        .Add("written", written)
        .Emit();
    // Stored before the call, so Finished() already includes the run when a listener asks. The
    // reference handed over holds only until the vector next grows.
    finished_.push_back(std::move(run));
    if (config_.onChanged) config_.onChanged(finished_.back(), true);
}

void TrainingRecord::AddListener(std::function<void(const TrainingRun&, bool)> listener) {
    if (!listener) return;
    // Each new listener wraps the callback so far, so they are called in the order they were
    // added, after the config's own.
    auto before = std::move(config_.onChanged);
    config_.onChanged = [before = std::move(before), listener = std::move(listener)](
                            const TrainingRun& run, bool finished) {
        if (before) before(run, finished);
        listener(run, finished);
    };
}

void TrainingRecord::Changed() {
    if (config_.onChanged && open_) config_.onChanged(*open_, false);
}

// ---- attempts -----------------------------------------------------------------------------

AttemptRecord* TrainingRecord::Attempt(std::string_view who) {
    if (!attemptOpen_ || !open_) {
        eng::Log(std::string(who) + "(): no attempt is open; not recorded");
        return nullptr;
    }
    // Points into the vector, so it must not be kept past the push_back of the next attempt.
    return &open_->attempts.back();
}

void TrainingRecord::BeginAttempt(const model::Loadout& loadout) {
    std::vector<RecordedChoice> choices = ChoicesOf(loadout);
    if (!open_) {
        // The intro was not reported (a scene without a screen controller): the run starts here.
        GS_LOG_HERE("no run is open; one starts with this attempt");
        BeginRun();
    }
    if (attemptOpen_) CloseAttempt(AttemptOutcome::Unfinished, LeftFor::None);
    // Has to come before the limit check: EndRun would otherwise resolve the pending change
    // against the catalogue instead of the loadout of this attempt.
    ResolveGearChange(choices);
    if (open_->attempts.size() >= kMaxAttemptsPerRun) {
        // A full line: the run goes on as a new one, so the reader takes every attempt.
        EndRun(RunEnd::Restarted);
        BeginRun();
    }
    AttemptRecord a;
    a.start = Now();
    a.choices = std::move(choices);
    open_->attempts.push_back(std::move(a));
    attemptOpen_ = true;
    attemptStartTime_ = GameTime();
    Changed();
}

void TrainingRecord::Judged(const std::vector<AccidentType>& failed) {
    AttemptRecord* a = Attempt(GS_CALLER);
    if (!a) return;
    Judgement j;
    j.atSeconds = Ms(GameTime() - attemptStartTime_);
    for (AccidentType kind : failed)
        if (kind != AccidentType::NONE) j.failed.push_back(kind);
    // An empty list is stored too: it is a judgement that found no fault. Listeners are not told
    // here; they see it with the next change reported.
    a->judgements.push_back(std::move(j));
}

void TrainingRecord::WarningShown(const std::vector<AccidentType>& kinds) {
    AttemptRecord* a = Attempt(GS_CALLER);
    if (!a) return;
    ShownWarning w;
    for (AccidentType kind : kinds)
        if (kind != AccidentType::NONE) w.kinds.push_back(kind);
    a->warnings.push_back(std::move(w));
}

void TrainingRecord::WarningAnswered(WarningAnswer answer) {
    AttemptRecord* a = Attempt(GS_CALLER);
    if (!a) return;
    // Only the latest warning can be answered, and only while its answer is still None, so an
    // answer already given is not overwritten.
    if (a->warnings.empty() || a->warnings.back().answer != WarningAnswer::None) {
        GS_LOG_HERE("no warning waits for an answer; not recorded");
        return;
    }
    a->warnings.back().answer = answer;
    if (answer != WarningAnswer::ChangeGear) {
        Changed();
        return;
    }
    GearChange change;
    // Two kinds may name the same category; it is listed once, so ResolveGearChange cannot report
    // it as changed twice.
    for (AccidentType kind : a->warnings.back().kinds)
        for (LoadoutObjectType type : CategoriesFor(kind))
            if (std::find(change.named.begin(), change.named.end(), type) == change.named.end())
                change.named.push_back(type);
    a->gearChange = std::move(change);
    Changed();
}

void TrainingRecord::Outcome(AttemptOutcome outcome, bool discBelowTopSpeed) {
    if (outcome == AttemptOutcome::Unfinished) {
        AttemptLeft(LeftFor::None);
        return;
    }
    AttemptRecord* a = Attempt(GS_CALLER);
    if (!a) return;
    // Set before CloseAttempt, which tells the listeners: they would otherwise see the success
    // without its mark.
    a->discBelowTopSpeed = outcome == AttemptOutcome::Success && discBelowTopSpeed;
    CloseAttempt(outcome, LeftFor::None);
}

void TrainingRecord::AttemptLeft(LeftFor where) {
    // Leaving after the outcome (the usual way out) leaves nothing to record.
    if (!attemptOpen_) return;
    AttemptRecord& a = open_->attempts.back();
    // Back to the loadout from an open warning is its answer "change the gear".
    if (where == LeftFor::Loadout && !a.warnings.empty() &&
        a.warnings.back().answer == WarningAnswer::None)
        WarningAnswered(WarningAnswer::ChangeGear);
    CloseAttempt(AttemptOutcome::Unfinished, where);
}

// Needs an open attempt, which the callers check. The fields are set and attemptOpen_ cleared
// before Changed, so listeners see a finished attempt.
void TrainingRecord::CloseAttempt(AttemptOutcome outcome, LeftFor left) {
    AttemptRecord& a = open_->attempts.back();
    a.outcome = outcome;
    a.left = left;
    a.end = Now();
    a.seconds = Ms(GameTime() - attemptStartTime_);
    attemptOpen_ = false;
    Changed();
}

void TrainingRecord::ResolveGearChange(const std::vector<RecordedChoice>& now) {
    if (!open_) return;
    for (AttemptRecord& a : open_->attempts) {
        if (!a.gearChange || a.gearChange->resolved) continue;
        GearChange& g = *a.gearChange;
        for (LoadoutObjectType type : g.named) {
            auto find = [type](const std::vector<RecordedChoice>& list) -> const RecordedChoice* {
                for (const RecordedChoice& c : list)
                    if (c.category == type) return &c;
                return nullptr;
            };
            const RecordedChoice* before = find(a.choices);
            const RecordedChoice* after = find(now);
            // Compared by id, not by name. Gloves with id 1 before and id 2 now count as changed,
            // and so does a category missing from either list.
            const bool same = before && after && before->id == after->id;
            if (!same) g.changed.push_back(type);
        }
        // Set even when nothing changed: the report then says "Not changed" instead of showing a
        // dash.
        g.resolved = true;
    }
}
