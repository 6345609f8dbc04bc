#pragma once
// The analytics client with its sinks: the trace (on the main thread, as hits are sent), a
// JSON-lines file in the data folder, and an HTTP collector. File writes and posts run on a
// worker thread. Collector hits wait in a bounded queue on disk until a post succeeds, so
// they survive being offline and a restart; failed posts are retried with back-off. The
// client keeps a random client id in its own file of the data folder.
//
// Two running copies of the game may share the data folder: both append to the file and
// share one client id (whichever makes it first), but only the copy holding the folder
// (DataFolderLock) keeps the disk queue; the other keeps its collector hits in memory.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/backend/curl/CurlPolicy.h"
#include "engine/platform/DataFolderLock.h"
#include "engine/platform/Services.h"
#include "engine/sdk/Analytics.h"

namespace eng {

struct AnalyticsConfig {
    std::string dataFolder;  // empty: no file, no disk queue, a client id for this run only
    bool fileSink = true;    // "analytics.jsonl" in the data folder
    bool traceSink = true;
    std::string collectorUrl;  // empty: no collector; https (http only to loopback)
    HttpConfig http;
    size_t batchMax = 20;            // hits per post
    double flushDelaySeconds = 2.0;  // a hit waits this long for company before a post
    double backoffFirstSeconds = 1.0;
    double backoffMaxSeconds = 300.0;
    size_t queueMax = 1000;         // oldest hits are dropped beyond this
    size_t fileMaxBytes = 4 << 20;  // the file is rotated to ".1" beyond this
};

class AnalyticsClient : public Analytics, public PolledService {
  public:
    explicit AnalyticsClient(AnalyticsConfig config);
    ~AnalyticsClient() override;

    void Poll() override;  // relays the worker's log lines
    // The client id, made with the first hit when the data folder has none yet (main thread).
    const std::string& ClientId() const { return clientId_; }
    // The client id, made now when there is none yet (main thread); the training record names
    // its learner by it.
    const std::string& EnsureClientId();

    // Waits until the worker has written every hit sent so far (file and disk queue);
    // false on time-out. For tests and shutdown.
    bool WaitWritten(std::chrono::milliseconds timeout);
    // Hits waiting for the collector, and hits it has accepted (any thread).
    size_t Queued() const { return queued_.load(); }
    size_t Delivered() const { return delivered_.load(); }

    static constexpr const char* kFileName = "analytics.jsonl";
    static constexpr const char* kQueueName = "analytics-queue.jsonl";
    static constexpr const char* kClientIdName = "analytics-client-id";

  protected:
    void Send(AnalyticsHit hit) override;

  private:
    void LoadClientId();
    void MakeClientId();
    void Worker();
    void WorkerLog(std::string line);

    AnalyticsConfig config_;
    std::shared_ptr<DataFolderLock> folderLock_;
    bool ownsFolder_ = false;  // this copy may write the queue and tidy the folder
    std::string clientId_;     // written on the main thread under mutex_
    bool collectorOn_ = false;

    mutable std::mutex mutex_;
    std::condition_variable wake_, written_;
    std::vector<std::string> incoming_;  // hit lines, main -> worker
    std::vector<std::string> logs_;      // worker -> main
    uint64_t submitted_ = 0, handled_ = 0;
    bool stop_ = false;
    std::atomic<bool> stopping_{false};
    std::atomic<size_t> queued_{0}, delivered_{0};
    std::thread worker_;
};

}  // namespace eng
