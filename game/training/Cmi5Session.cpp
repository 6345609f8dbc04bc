// One cmi5 launch session: reading the launch, building the defined and allowed statements
// with the context template, and posting them in order, one post at a time.

#include "game/training/Cmi5Session.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Check.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/training/Uuid.h"
#include "game/training/XapiStatements.h"

using nlohmann::json;

namespace cmi5 {

namespace {
// The namespace of this game's cmi5 statement ids.
constexpr const char* kIdNamespace = "6f1c2d3e-8a4b-4c5d-9e6f-7a8b9c0d1e2f";
// In seconds. Failed posts in a row wait 1, 2, 4, 8, 16, 32 and then 60 each time; a post that is
// taken starts the row again.
constexpr double kBackoffFirst = 1.0, kBackoffMax = 60.0;

bool NonEmptyString(const json& j, const char* key) {
    return j.contains(key) && j[key].is_string() && !j[key].get<std::string>().empty();
}

// Adds `ours` to `into` without overwriting anything `into` has: lists are appended to,
// objects merged key by key.
void MergeUnder(json& into, const json& ours) {
    // With a category list [A] in into and [B] in ours, the result is [A, B]. Where both hold a
    // plain value, or the kinds differ, into keeps its own.
    for (const auto& [key, value] : ours.items()) {
        if (!into.contains(key)) {
            into[key] = value;
        } else if (into[key].is_array() && value.is_array()) {
            for (const json& v : value)
                into[key].push_back(v);
        } else if (into[key].is_object() && value.is_object()) {
            MergeUnder(into[key], value);
        }
    }
}
}  // namespace

const char* LaunchModeName(LaunchMode mode) {
    switch (mode) {
        case LaunchMode::Normal:
            return "Normal";
        case LaunchMode::Browse:
            return "Browse";
        case LaunchMode::Review:
            return "Review";
    }
    // Reached only by a value outside the enum.
    return "Browse";
}

bool Launch::Read(const json& given, Launch& out, std::string& why) {
    // Reset first and filled only after the required parts have been checked, so a launch refused
    // by one of those checks leaves out at its defaults, with the reason in why.
    out = Launch{};
    if (!given.is_object()) return why = "the launch is not a JSON object", false;
    // A missing actor becomes a JSON null here and fails the object test below, so absent and
    // malformed are refused alike. The launch data and the context template are read the same way.
    const json actor = given.value("actor", json());
    if (!actor.is_object() || !actor.contains("account") || !actor["account"].is_object() ||
        !NonEmptyString(actor["account"], "homePage") || !NonEmptyString(actor["account"], "name"))
        return why = "the actor is not an agent with an account", false;
    if (!NonEmptyString(given, "registration")) return why = "no registration", false;
    if (!NonEmptyString(given, "activityId")) return why = "no activityId", false;
    const json data = given.value("launchData", json());
    if (!data.is_object()) return why = "LMS.LaunchData is not a JSON object", false;
    const json tpl = data.value("contextTemplate", json());
    if (!tpl.is_object()) return why = "LMS.LaunchData has no contextTemplate", false;
    if (!tpl.contains("extensions") || !tpl["extensions"].is_object() ||
        !NonEmptyString(tpl["extensions"], kSessionIdKey))
        return why = "the context template has no session id", false;
    out.actor = actor;
    out.actor["objectType"] = "Agent";
    out.registration = given["registration"].get<std::string>();
    out.activityId = given["activityId"].get<std::string>();
    out.contextTemplate = tpl;
    // A missing mode reads as an empty string, which is logged and treated as Browse.
    const std::string mode = data.value("launchMode", std::string());
    if (mode == "Normal") {
        out.mode = LaunchMode::Normal;
    } else if (mode == "Review") {
        out.mode = LaunchMode::Review;
    } else {
        if (mode != "Browse")
            GS_LOG_HERE("launchMode '" + mode +
                        "' is not Normal, Browse or Review; judging "
                        "nothing, as in Browse");
        out.mode = LaunchMode::Browse;
    }
    if (data.contains("masteryScore")) {
        const json& m = data["masteryScore"];
        // Both ends count as valid. A score outside the range does not fail the launch; it stays
        // unset, and the passed statement then carries no score.
        if (m.is_number() && m.get<double>() >= 0 && m.get<double>() <= 1)
            out.masteryScore = m.get<double>();
        else
            GS_LOG_HERE("masteryScore is not a number from 0 to 1; left out");
    }
    out.moveOn = data.value("moveOn", std::string());
    if (data.contains("returnURL") && data["returnURL"].is_string())
        out.returnUrl = data["returnURL"].get<std::string>();
    out.passedBefore = given.value("passedBefore", false);
    return true;
}

Session::Session(SessionConfig config) : config_(std::move(config)) {
    config_.base = xapi::CheckedBase(config_.base);
    sessionId_ =
        config_.launch.contextTemplate.value("extensions", json::object()).value(kSessionIdKey, "");
    // Without a clock the time stands at the Unix epoch, so the calls below need no test for an
    // empty function.
    if (!config_.now) config_.now = [] { return eng::LocalDateTime::FromUnix(0); };
    if (!config_.seconds)
        config_.seconds = [] {
            eng::Engine* e = eng::Engine::CurrentOrNull();
            return e ? e->time().time : 0.0;
        };
    // A batch of zero would pick no statement in SendNext, and nothing would be sent except when
    // leaving.
    if (config_.batchMax == 0) config_.batchMax = 1;
}

json Session::Context(bool defined, bool moveOn) const {
    json ctx = config_.launch.contextTemplate;
    // The template's own registration wins; the launch's one only fills the gap.
    if (!ctx.contains("registration")) ctx["registration"] = config_.launch.registration;
    if (defined) {
        json ours = {{"contextActivities", {{"category", json::array({{{"id", kCategory}}})}}}};
        // Statements that count towards moveOn carry both categories, the others just the first.
        if (moveOn) ours["contextActivities"]["category"].push_back({{"id", kMoveOnCategory}});
        MergeUnder(ctx, ours);
    }
    return ctx;
}

json Session::Defined(const std::string& name, const char* verb, const char* display, bool moveOn) {
    // Derived from the session id and the statement's name, so building the same statement again
    // in this session gives the same id, and a learning system that already has it can recognise
    // it.
    json s = {{"id", uuid::NameBased(kIdNamespace, sessionId_ + "|" + name)},
              {"actor", config_.launch.actor},
              {"verb", {{"id", verb}, {"display", {{"en-US", display}}}}},
              {"object", {{"objectType", "Activity"}, {"id", config_.launch.activityId}}},
              {"context", Context(true, moveOn)}};
    return s;
}

void Session::Queue(json statement, const eng::LocalDateTime& when) {
    // Never before the statement sent last: cmi5 orders a session by timestamp.
    lastStamp_ = std::max(lastStamp_, when.unixSeconds);
    // If the last stamp was 100, a statement dated 95 goes out as 100 and one dated 103 as 103.
    // Equal stamps are allowed.
    statement["timestamp"] = xapi::Timestamp(eng::LocalDateTime::FromUnix(lastStamp_));
    pending_.push_back({std::move(statement), false});
}

void Session::Start() {
    if (started_ || terminated_) return;
    started_ = true;
    const eng::LocalDateTime now = config_.now();
    // The zero point of the durations in passed, completed and terminated.
    startedAt_ = now.unixSeconds;
    // Queued before anything else can be, since RunChanged and Terminate do nothing until started_
    // is set.
    Queue(Defined("initialized", kInitialized, "initialized", false), now);
    SendNext(false);
}

void Session::RunChanged(const TrainingRun& run, bool finished) {
    (void)finished;
    if (!started_) return;
    if (terminated_) {
        if (!toldLate_)
            GS_LOG_HERE("the session has been terminated; later statements are not sent");
        toldLate_ = true;
        return;
    }
    const bool judging = config_.launch.mode == LaunchMode::Normal;
    // The run is turned into statements as a whole on each call; queued_ picks out those not met
    // before.
    for (json& s : xapi::StatementsOfRun(run, config_.base)) {
        const std::string id = s["id"].get<std::string>();
        // Uses the record's own id, before it is replaced below. Statements skipped by verb are
        // remembered too, so they are looked at once.
        if (!queued_.insert(id).second) continue;
        const std::string verb = s["verb"]["id"].get<std::string>();
        // The course's "completed" is the session's own here; Browse and Review look around
        // without a verdict.
        if (verb == xapi::kCompleted) continue;
        if (!judging && (verb == xapi::kPassed || verb == xapi::kFailed)) continue;
        json ctx = Context(false, false);
        json own = s["context"];
        own.erase("registration");
        // The launch's context has precedence: the record's own only adds keys that are absent and
        // extends lists and objects.
        MergeUnder(ctx, own);
        // Mixing in the session id gives the same record a different id in another session, but
        // the same one whenever it is rebuilt in this session.
        s["id"] = uuid::NameBased(kIdNamespace, sessionId_ + "|" + id);
        s["actor"] = config_.launch.actor;
        s["context"] = std::move(ctx);
        // The record's own moment ("….000Z": whole seconds, so the fraction is dropped).
        std::string text = s.value("timestamp", "");
        // "10:20:30.000Z" becomes "10:20:30Z". Without a Z the count runs past the end, and erase
        // simply cuts everything from the dot on.
        if (const size_t dot = text.find('.'); dot != std::string::npos)
            text.erase(dot, text.find('Z', dot) - dot);
        // A time that does not parse falls back to the session's clock.
        const auto stamp = eng::LocalDateTime::Parse(text);
        Queue(std::move(s), stamp ? *stamp : config_.now());
    }
    // The verdict is given at most once per session, and not at all when the launch says the
    // learner passed before. What was queued above is still sent.
    if (!judging || passed_ || config_.launch.passedBefore) {
        SendNext(false);
        return;
    }
    const auto safe = std::find_if(run.attempts.begin(), run.attempts.end(), [](const auto& a) {
        return a.outcome == AttemptOutcome::Success;
    });
    if (safe != run.attempts.end()) {
        passed_ = true;
        // A session started at 1000 with a success ending at 1090 took 90 seconds; an attempt that
        // ended before the session began counts as 0.
        const double took = std::max<int64_t>(0, safe->end.unixSeconds - startedAt_);
        json passed = Defined("passed", kPassed, "passed", true);
        passed["result"] = {{"success", true}, {"duration", xapi::Duration(took)}};
        // A safe loadout meets every rule: the whole score, whatever the mastery score.
        if (config_.launch.masteryScore) {
            passed["result"]["score"] = {{"scaled", 1.0}};
            passed["context"]["extensions"][kMasteryScoreKey] = *config_.launch.masteryScore;
        }
        // Passed is queued ahead of completed. Both ask for the attempt's end as their time, which
        // Queue moves up if a later stamp has already been given.
        Queue(std::move(passed), safe->end);
        json completed = Defined("completed", kCompleted, "completed", true);
        completed["result"] = {{"completion", true}, {"duration", xapi::Duration(took)}};
        Queue(std::move(completed), safe->end);
    }
    SendNext(false);
}

void Session::Terminate(bool leaving) {
    if (!started_ || terminated_) return;
    // Set before queuing, and RunChanged adds nothing from here on, so terminated is the last
    // statement of the session.
    terminated_ = true;
    const eng::LocalDateTime now = config_.now();
    json s = Defined("terminated", kTerminated, "terminated", false);
    // Measured to the same moment Queue will stamp: started at 1000, now 1050 and last stamp 1060
    // give 60 seconds, in step with the timestamp.
    s["result"] = {{"duration", xapi::Duration(static_cast<double>(std::max<int64_t>(
                                    0, std::max(now.unixSeconds, lastStamp_) - startedAt_)))}};
    Queue(std::move(s), now);
    leaving_ = leaving_ || leaving;
    // Lifts any wait left by a failed post, so the closing statement does not sit out a backoff of
    // up to a minute.
    nextTry_ = 0;
    SendNext(leaving);
}

void Session::Flush() {
    // Sends as if the page were leaving: everything not yet in flight goes in one post, past both
    // the backoff and a post still unanswered.
    SendNext(true);
}

void Session::Poll() {
    // A failed post sets only the time of the next try, with no timer behind it, so the retry
    // happens when this or another sending call comes after that time.
    SendNext(false);
}

void Session::SendNext(bool leaving) {
    if (pending_.empty() || !config_.send) return;
    // One post at a time keeps the order; a page going away sends what it can at once.
    if (inFlight_ && !leaving) return;
    if (!leaving && config_.seconds() < nextTry_) return;
    // With five statements waiting and batchMax 3, an ordinary post takes three, a search for a
    // refused statement one, and leaving all five.
    const size_t most = leaving ? pending_.size() : oneByOne_ ? size_t{1} : config_.batchMax;
    json batch = json::array();
    std::vector<std::string> ids;
    for (Entry& w : pending_) {
        if (ids.size() == most) break;
        if (w.inFlight) continue;
        // The entry stays in pending_ until its answer arrives; the mark keeps a second post from
        // taking it again.
        w.inFlight = true;
        ids.push_back(w.statement["id"].get<std::string>());
        batch.push_back(w.statement);
    }
    if (ids.empty()) return;
    // Counted before send, because the answer may come from inside that call and Answered counts
    // down. Bytes that are not valid UTF-8 are replaced in the dump below instead of throwing.
    inFlight_ += ids.size();
    const std::string body = batch.dump(-1, ' ', false, json::error_handler_t::replace);
    // The callback holds a bare this, so the session must still exist when the answer arrives.
    config_.send(body, leaving || leaving_,
                 [this, ids = std::move(ids)](int status) { Answered(ids, status); });
}

void Session::Answered(const std::vector<std::string>& ids, int status) {
    const bool taken = (status >= 200 && status <= 299) || status == 409;  // 409: had them
    // These two concern the content of the post, so sending the same batch again would not help;
    // other failures are retried unchanged.
    const bool refused = status == 400 || status == 413;
    if (refused && ids.size() == 1)
        GS_LOG_HERE("cmi5: the learning system refused statement " + ids.front() +
                    " (HTTP status " + std::to_string(status) + "); dropped");
    for (auto it = pending_.begin(); it != pending_.end();) {
        if (!it->inFlight || std::find(ids.begin(), ids.end(),
                                       it->statement["id"].get<std::string>()) == ids.end()) {
            ++it;
            continue;
        }
        --inFlight_;
        // A refused batch of several goes back to waiting in its old place, so the order holds;
        // only a statement refused on its own is dropped.
        if (taken || (refused && ids.size() == 1)) {
            it = pending_.erase(it);
        } else {
            it->inFlight = false;
            ++it;
        }
    }
    if (taken) {
        backoff_ = 0;
        // Single posts go on until the queue is empty, since more than one statement may be at
        // fault.
        if (oneByOne_ && pending_.empty()) oneByOne_ = false;
    } else if (refused && ids.size() > 1) {
        // One statement it will not take spoils the batch: find it.
        oneByOne_ = true;
    } else if (!refused) {
        if (status == 401 || status == 403)
            GS_LOG_HERE("cmi5: the learning system refused the session's token (HTTP status " +
                        std::to_string(status) + "); the statements wait");
        else
            GS_LOG_HERE("cmi5: the statements could not be sent (HTTP status " +
                        std::to_string(status) + "); trying again");
        backoff_ = backoff_ == 0 ? kBackoffFirst : std::min(kBackoffMax, backoff_ * 2);
        // Returns without sending: the statements wait in pending_ for a call made after this
        // time.
        nextTry_ = config_.seconds() + backoff_;
        return;
    }
    // Reported once, when the terminated session has nothing left to send; a statement dropped as
    // refused counts as settled too.
    if (terminated_ && pending_.empty() && !closed_) {
        closed_ = true;
        if (config_.onClosed) config_.onClosed();
        return;
    }
    // The next post leaves straight after an answer, so a long queue drains without waiting for
    // Poll.
    SendNext(false);
}

}  // namespace cmi5
