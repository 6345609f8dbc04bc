#pragma once
// The game as a cmi5 assignable unit: one launch session's statements, built and put in the
// order cmi5 wants, for the page to post to the learning system with the session's token
// (which never reaches this side). The session opens with "initialized"; a safe loadout
// judged for the first time brings "passed" and then "completed" (in the Normal launch mode
// only: Browse and Review judge nothing); "terminated" closes it, and nothing follows it.
// The training record's own statements of each attempt go in between as cmi5 "allowed"
// statements: the launch's actor, the context template, no cmi5 category. Every statement
// carries the template from LMS.LaunchData (the session id, the publisher's grouping) and the
// launch's registration; timestamps never go backwards, so the order holds by timestamp too.
// Statements wait in memory only: one left over cannot be sent in another session.

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/platform/LocalDateTime.h"
#include "engine/platform/Services.h"
#include "game/training/TrainingRun.h"

namespace cmi5 {

inline constexpr const char* kInitialized = "http://adlnet.gov/expapi/verbs/initialized";
inline constexpr const char* kTerminated = "http://adlnet.gov/expapi/verbs/terminated";
inline constexpr const char* kPassed = "http://adlnet.gov/expapi/verbs/passed";
inline constexpr const char* kCompleted = "http://adlnet.gov/expapi/verbs/completed";
inline constexpr const char* kCategory = "https://w3id.org/xapi/cmi5/context/categories/cmi5";
inline constexpr const char* kMoveOnCategory =
    "https://w3id.org/xapi/cmi5/context/categories/moveon";
inline constexpr const char* kSessionIdKey =
    "https://w3id.org/xapi/cmi5/context/extensions/sessionid";
inline constexpr const char* kMasteryScoreKey =
    "https://w3id.org/xapi/cmi5/context/extensions/masteryscore";

enum class LaunchMode { Normal, Browse, Review };

// What the learning system launched the unit with: the launch address's actor,
// registration and activity id, and the LMS.LaunchData state document.
struct Launch {
    nlohmann::json actor;
    std::string registration;
    std::string activityId;
    nlohmann::json contextTemplate;
    LaunchMode mode = LaunchMode::Normal;
    std::optional<double> masteryScore;
    std::string moveOn;
    std::string returnUrl;
    bool passedBefore = false;  // this registration has its "passed" already

    // From {"actor":…, "registration":…, "activityId":…, "launchData":{…},
    // "passedBefore":…}. False with the reason when something cmi5 requires is missing or
    // malformed; an unknown launch mode is taken as Browse (judging nothing is safe).
    static bool Read(const nlohmann::json& given, Launch& out, std::string& why);
};

const char* LaunchModeName(LaunchMode mode);

struct SessionConfig {
    Launch launch;
    std::string base;  // xapi.base for the attempts' own activities
    // Posts a JSON array of statements; `done` gets the HTTP status (0: no answer). With
    // `leaving` the page is going away and the post must outlive it.
    std::function<void(std::string body, bool leaving, std::function<void(int status)> done)> send;
    std::function<eng::LocalDateTime()> now;  // the record's clock
    std::function<double()> seconds;          // a steady clock for retries
    // Once "terminated" has been taken by the learning system.
    std::function<void()> onClosed;
    size_t batchMax = 20;
};

class Session : public eng::PolledService {
  public:
    explicit Session(SessionConfig config);

    // "initialized": the first statement of the session.
    void Start();
    // The record's new statements of `run` as allowed statements, then "passed" and
    // "completed" when its first safe loadout was just judged.
    void RunChanged(const TrainingRun& run, bool finished);
    // "terminated", and everything still waiting sent at once. Later statements are dropped.
    void Terminate(bool leaving);
    // Everything waiting sent at once, in a post that outlives the page (it is being hidden
    // and may not come back); the session goes on.
    void Flush();
    void Poll() override;

    bool Started() const { return started_; }
    bool Terminated() const { return terminated_; }
    // "terminated" was taken: nothing is left to send.
    bool Closed() const { return closed_; }
    bool Passed() const { return passed_; }
    size_t Waiting() const { return pending_.size(); }
    const std::string& SessionId() const { return sessionId_; }
    const Launch& launch() const { return config_.launch; }

  private:
    nlohmann::json Context(bool defined, bool moveOn) const;
    nlohmann::json Defined(const std::string& name, const char* verb, const char* display,
                           bool moveOn);
    void Queue(nlohmann::json statement, const eng::LocalDateTime& when);
    void SendNext(bool leaving);
    void Answered(const std::vector<std::string>& ids, int status);

    struct Entry {
        nlohmann::json statement;
        bool inFlight = false;
    };

    SessionConfig config_;
    std::string sessionId_;
    std::deque<Entry> pending_;
    std::unordered_set<std::string> queued_;  // the record's statement ids taken already
    size_t inFlight_ = 0;
    bool oneByOne_ = false;  // a batch was refused: find the statement it was for
    double nextTry_ = 0, backoff_ = 0;
    int64_t lastStamp_ = INT64_MIN;
    int64_t startedAt_ = 0;
    bool started_ = false, terminated_ = false, passed_ = false, leaving_ = false;
    bool toldLate_ = false, closed_ = false;
};

}  // namespace cmi5
