#pragma once
// The analytics client with its sinks: the trace (on the main thread, as hits are sent), a
// JSON-lines file in the data folder, and an HTTP collector reached through the run's
// HttpClient. Collector hits wait in a bounded queue, mirrored to a file of the data folder,
// until a post succeeds, so they survive being offline and a restart; failed posts are retried
// with back-off. Posting, batching and back-off run on the main thread in the frame's Poll
// phase, timed by game time; the file and the queue's mirror are written by a worker thread,
// so no disk wait holds up a frame (in the frame's Poll where a build has no threads). The client
// keeps a random client id in its own file of the data folder.
//
// Two running copies of the game may share the data folder: both append to the file and
// share one client id (whichever makes it first), but only the copy holding the folder
// (DataFolderLock) keeps the disk queue; the other keeps its collector hits in memory.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/DataFolderLock.h"
#include "engine/platform/HttpClient.h"
#include "engine/platform/Services.h"
#include "engine/sdk/Analytics.h"

namespace eng {

// What a collector's answer to a post means for the lines in it.
enum class PostVerdict {
    Accepted,  // taken (or already there): done
    Refused,   // never to be taken: dropped (or set aside)
    Failed,    // not now: kept, retried with back-off
    Split,     // one of them is refused: post them one at a time to find it
};
struct PostAnswer {
    PostVerdict verdict = PostVerdict::Failed;
    std::string why;  // for the log line instead of the status; empty: the status
};

// How queued lines reach a collector. The defaults are the analytics collector's (the hits in
// an envelope with the client id, 4xx refused but for 408 and 429); the xAPI statements reuse
// the queue with their own.
struct CollectorProtocol {
    std::string logPrefix = "Analytics: ";
    std::string name = "collector";
    std::string noun = "hits";
    std::string queueName = "analytics-queue.jsonl";
    HttpHeaders headers;  // never logged or traced
    // The post's body from the lines it carries; empty: the analytics envelope.
    std::function<std::string(const std::vector<const std::string*>& lines)> body;
    // The answer's meaning for a post of `count` lines; empty: the analytics rule.
    std::function<PostAnswer(const HttpResponse& response, size_t count)> classify;
    // A line refused on its own; without it refused lines are only dropped.
    std::function<void(const std::string& line, const std::string& why)> setAside;
    // Posts wait for a client id (the analytics envelope carries it).
    bool needsClientId = true;
};

struct AnalyticsConfig {
    std::string dataFolder;  // empty: no file, no disk queue, a client id for this run only
    bool fileSink = true;    // "analytics.jsonl" in the data folder
    bool traceSink = true;
    std::string collectorUrl;        // empty: no collector; must pass the HTTP client's rules
    size_t batchMax = 20;            // hits per post
    double flushDelaySeconds = 2.0;  // a hit waits this long for company before a post
    double backoffFirstSeconds = 1.0;
    double backoffMaxSeconds = 300.0;
    size_t queueMax = 1000;         // oldest hits are dropped beyond this
    size_t fileMaxBytes = 4 << 20;  // the file is rotated to ".1" beyond this
    CollectorProtocol protocol;
};

class AnalyticsClient : public Analytics, public PolledService {
  public:
    // `http` carries the collector's posts; without one there is no collector.
    AnalyticsClient(AnalyticsConfig config, std::shared_ptr<HttpClient> http);
    ~AnalyticsClient() override;

    // Relays the worker's log lines and starts the post that is due, if any.
    void Poll() override;
    // The client id, made with the first hit when the data folder has none yet (main thread).
    const std::string& ClientId() const { return clientId_; }
    // The client id, made now when there is none yet (main thread); the training record names
    // its learner by it.
    const std::string& EnsureClientId();

    // Waits until the worker has written every hit sent so far to the file, and the queue as
    // it stands to its mirror; false on time-out. For tests and shutdown.
    bool WaitWritten(std::chrono::milliseconds timeout);
    // Queues one line for the collector only (no file, no trace): for a protocol whose lines
    // are not analytics hits. Main thread.
    void Enqueue(std::string line);

    // Hits waiting for the collector, and hits it has accepted (any thread).
    size_t Queued() const { return queued_.load(); }
    size_t Delivered() const { return delivered_.load(); }

    static constexpr const char* kFileName = "analytics.jsonl";
    static constexpr const char* kQueueName = "analytics-queue.jsonl";
    static constexpr const char* kClientIdName = "analytics-client-id";

  protected:
    void Send(AnalyticsHit hit) override;

  private:
    struct QueuedHit {
        uint64_t number;  // in the order sent, so a post knows its hits after the queue moved
        std::string line;
    };

    const std::string& P() const { return config_.protocol.logPrefix; }
    void LoadClientId();
    void MakeClientId();
    void LoadQueue();
    void Posted(const HttpResponse& response);
    void QueueChanged();  // main thread, under mutex_
    void RelayLogs();
    void Worker();
    // Writes what is waiting (the file's lines, the queue's mirror), after waiting for work
    // when `wait`; true once the client is stopping. The worker's loop, or Poll's call where
    // there are no threads.
    bool WriteOnce(bool wait);

    AnalyticsConfig config_;
    std::shared_ptr<HttpClient> http_;
    std::shared_ptr<DataFolderLock> folderLock_;
    bool ownsFolder_ = false;  // this copy may write the queue and tidy the folder
    std::string clientId_;
    bool collectorOn_ = false;
    std::string filePath_, queuePath_;  // empty: not written

    // The collector's side, main thread only (the queue is changed under mutex_ too, since
    // the worker copies it to the mirror).
    std::deque<QueuedHit> queue_;
    uint64_t nextNumber_ = 0;
    std::optional<double> oldest_;  // when the queue last became non-empty; none: due now
    double nextAttempt_ = 0;
    double backoff_ = 0;
    bool outage_ = false;
    std::shared_ptr<HttpTicket> post_;  // the post in flight
    uint64_t postEnd_ = 0;              // the first hit number after the posted ones
    size_t postCount_ = 0;
    size_t oneByOne_ = 0;  // lines still to post alone after a Split

    // Main thread <-> worker.
    mutable std::mutex mutex_;
    std::condition_variable wake_, written_;
    std::vector<std::string> incoming_;  // hit lines for the file
    std::vector<std::string> logs_;      // worker -> main
    uint64_t submitted_ = 0, handled_ = 0;
    uint64_t queueVersion_ = 0, savedVersion_ = 0;
    bool stop_ = false;
    std::atomic<size_t> queued_{0}, delivered_{0};
    std::thread worker_;
};

}  // namespace eng
