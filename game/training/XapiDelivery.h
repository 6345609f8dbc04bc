#pragma once
// The training record's xAPI statements delivered as they are made, to a learning record store
// (settings xapi.endpoint, the store's xAPI address; xapi.key and xapi.secret, its HTTP Basic
// credentials, from the settings or the environment GS_XAPI_KEY / GS_XAPI_SECRET). The
// statements go through the analytics client's collector queue: batched POSTs of a JSON array
// to the statements resource with the X-Experience-API-Version header, mirrored to a file of
// the data folder while the store cannot be reached, retried with back-off. Each statement is
// queued once; its id is name-based, so a store that has it already answers with a conflict,
// which counts as delivered. A statement the store refuses on its own is set aside, with a log
// line, in a file of the data folder; the rest go on. Refused credentials keep everything
// queued. The credentials are never logged, traced or written to the data folder.

#include <memory>
#include <string>
#include <unordered_set>

#include "engine/platform/HttpClient.h"
#include "engine/platform/Services.h"
#include "engine/sdk/AnalyticsClient.h"
#include "game/training/TrainingRun.h"

namespace TrainingKey {
inline constexpr std::string_view kXapiEndpoint = "xapi.endpoint";
inline constexpr std::string_view kXapiKey = "xapi.key";
inline constexpr std::string_view kXapiSecret = "xapi.secret";
}  // namespace TrainingKey

struct XapiDeliveryConfig {
    std::string endpoint;     // the store's xAPI address ("https://lrs.example/xapi/")
    std::string key, secret;  // HTTP Basic; both empty: no Authorization header
    std::string base;         // xapi.base of the statements' ids
    std::string dataFolder;   // empty: the queue is kept in memory
    size_t batchMax = 20;
    double flushDelaySeconds = 1.0;
    double backoffFirstSeconds = 1.0;
    double backoffMaxSeconds = 300.0;
};

class XapiDelivery : public eng::PolledService {
  public:
    XapiDelivery(XapiDeliveryConfig config, std::shared_ptr<eng::HttpClient> http);

    // Queues the statements `run` has made that were not queued yet ("completed" only once
    // the run is finished).
    void RunChanged(const TrainingRun& run, bool finished);
    void Poll() override;

    // Whether the endpoint was taken (an address the HTTP client allows).
    bool Sending() const { return sending_; }
    size_t Queued() const { return queue_ ? queue_->Queued() : 0; }
    size_t Delivered() const { return queue_ ? queue_->Delivered() : 0; }
    // Waits until the queue's mirror on disk is up to date; for tests and shutdown.
    bool WaitWritten(std::chrono::milliseconds timeout);

    // The statements resource under an endpoint ("…/xapi/" gives "…/xapi/statements").
    static std::string StatementsUrl(const std::string& endpoint);
    // "Basic " and the base64 of key:secret.
    static std::string BasicAuthorization(const std::string& key, const std::string& secret);

    static constexpr const char* kQueueName = "xapi-queue.jsonl";
    static constexpr const char* kSetAsideName = "xapi-refused.jsonl";
    static constexpr const char* kVersion = "1.0.3";

  private:
    XapiDeliveryConfig config_;
    std::unique_ptr<eng::AnalyticsClient> queue_;
    std::unordered_set<std::string> queued_;  // statement ids queued by this run
    bool sending_ = false;
};
