#pragma once
// The training record as Experience API (xAPI) statements, for a learning system to import:
// per attempt "attempted" at its start, "responded" for each warning's answer (change the gear
// or carry on), and "passed" or "failed" at its outcome (an attempt left before its outcome,
// say to change the gear after a warning, has no verdict), and per run that reached a safe
// loadout "completed" on the course. The actor is the learner as an account on the base
// address; the verbs are ADL's; the activities, extension keys and account home page sit under
// one base address (setting xapi.base). Results carry success, completion, the duration
// (ISO 8601) and the faults as extensions (their codes, and their words in the current
// language); timestamps are UTC with milliseconds; statement ids are name-based UUIDs, the same
// for the same record.

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/training/TrainingRun.h"

namespace xapi {

inline constexpr const char* kDefaultBase = "https://grinder-safety.example/xapi";

inline constexpr const char* kAttempted = "http://adlnet.gov/expapi/verbs/attempted";
inline constexpr const char* kPassed = "http://adlnet.gov/expapi/verbs/passed";
inline constexpr const char* kFailed = "http://adlnet.gov/expapi/verbs/failed";
inline constexpr const char* kCompleted = "http://adlnet.gov/expapi/verbs/completed";
inline constexpr const char* kResponded = "http://adlnet.gov/expapi/verbs/responded";

// The base address to use: `given` when it is an absolute http(s) address with a host and no
// query, fragment, white space or control characters (a trailing slash is dropped); otherwise
// the default, with a log line. Empty gives the default silently.
std::string CheckedBase(const std::string& given);

// "PT1M5.25S": hours, minutes and seconds to the hundredth.
std::string Duration(double seconds);
// "2024-01-01T11:00:00.000Z".
std::string Timestamp(const eng::LocalDateTime& t);

// The statements of every attempt and run, in the order played; a run given twice (the same
// id) gives its statements once.
nlohmann::json Statements(const std::vector<TrainingRun>& runs, const std::string& base);
// The statements of one run, in order, under a base address CheckedBase gave (a record read
// as a stream is exported run by run).
nlohmann::json StatementsOfRun(const TrainingRun& run, const std::string& checkedBase);

}  // namespace xapi
