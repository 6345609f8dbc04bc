/*
 * Takes hits on the main thread, turns each into a line of JSON and hands it to a worker thread,
 * which appends it to a file and posts it in batches to a collector. Send fills incoming_ under
 * mutex_ and wakes Worker, which does its file and network work outside that lock and then raises
 * handled_, the count WaitWritten waits on. Log lines travel the other way, through logs_, and
 * come out in Poll. The constructor settles ownsFolder_ and collectorOn_ before it starts the
 * thread, because the worker reads both without a lock.
 */
#include "engine/backend/curl/AnalyticsClient.h"

#include <curl/curl.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <deque>
#include <nlohmann/json.hpp>
#include <random>

#include "engine/core/Log.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/Paths.h"

namespace eng {

namespace {
using SteadyClock = std::chrono::steady_clock;

// Accepts exactly 32 lowercase hex digits, the form NewClientId makes. Post pastes the id into its
// JSON unescaped, so nothing looser may pass.
bool IsClientId(const std::string& s) {
    if (s.size() != 32) return false;
    for (char c : s)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

std::string NewClientId() {
    std::random_device rd;
    std::string id;
    static constexpr char kHex[] = "0123456789abcdef";
    // Eight draws of four hex digits give the 32 characters IsClientId asks for. Each draw uses
    // its low 16 bits, lowest digit first: 0x1234abcd adds "dcba".
    for (int i = 0; i < 8; ++i) {
        uint32_t v = rd();
        for (int k = 0; k < 4; ++k)
            id += kHex[(v >> (k * 4)) & 0xF];
    }
    return id;
}

std::string Trim(std::string s) {
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r' || s.back() == ' '))
        s.pop_back();
    return s;
}

SteadyClock::duration Span(double s) {
    return std::chrono::duration_cast<SteadyClock::duration>(std::chrono::duration<double>(s));
}

// Accepted and Refused both take the batch off the queue; Failed leaves it there for a later try.
enum class PostResult { Accepted, Refused, Failed };
}  // namespace

AnalyticsClient::AnalyticsClient(AnalyticsConfig config) : config_(std::move(config)) {
    if (!config_.dataFolder.empty()) {
        // The lock comes before LoadClientId, which moves a bad id file aside only when this copy
        // owns the folder.
        folderLock_ = DataFolderLock::Acquire(config_.dataFolder);
        ownsFolder_ = folderLock_->Held();
    }
    LoadClientId();
    if (!config_.collectorUrl.empty()) {
        std::string why;
        if (HttpPolicy::Check(config_.collectorUrl, why)) {
            collectorOn_ = true;
            HttpPolicy::InitCurl();
        } else {
            // The address may carry a key: name the rule, not the address.
            Log("Analytics: collector address refused (" + why + "); not sending hits");
        }
    }
    // A batch of zero would post empty bodies and never shorten the queue, and a queue limit of
    // zero would drop each hit as it was added.
    if (config_.batchMax == 0) config_.batchMax = 1;
    if (config_.queueMax == 0) config_.queueMax = 1;
    worker_ = std::thread([this] { Worker(); });
}

AnalyticsClient::~AnalyticsClient() {
    {
        // Set under the mutex so that the worker cannot test its wait condition, miss the flag and
        // then sleep through the notification.
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    // The atomic twin of stop_, which curl's progress callback can read during a post without
    // taking the mutex.
    stopping_ = true;
    wake_.notify_all();
    if (worker_.joinable()) worker_.join();
    // Last words of the worker still go to the log.
    Poll();
}

// Leaves clientId_ empty unless a valid id was read; MakeClientId fills it when one is first
// needed. It takes no lock because the worker has not started yet.
void AnalyticsClient::LoadClientId() {
    if (config_.dataFolder.empty()) return;
    const std::string path = Paths::Join(config_.dataFolder, kClientIdName);
    std::string text, error;
    switch (AtomicFile::Read(path, 256, text, error)) {
        case AtomicFile::ReadStatus::Ok:
            text = Trim(text);
            if (IsClientId(text)) {
                clientId_ = text;
                return;
            }
            // The copy that does not own the folder leaves the file to the one that does.
            if (!ownsFolder_) break;
            Log("Analytics::LoadClientId(): '" + path + "' holds no client id; kept as '" + path +
                ".bad', making a new one");
            // Moved out of the way because MakeClientId creates the file only where none exists.
            // Left in place, the bad file would give each run a different id.
            std::rename(path.c_str(), (path + ".bad").c_str());
            break;
        case AtomicFile::ReadStatus::Missing:
            break;
        default:
            if (!ownsFolder_) break;
            Log("Analytics::LoadClientId(): " + error + "; making a new one");
            std::rename(path.c_str(), (path + ".bad").c_str());
            break;
    }
}

void AnalyticsClient::MakeClientId() {
    std::string id = NewClientId();
    if (!config_.dataFolder.empty()) {
        const std::string path = Paths::Join(config_.dataFolder, kClientIdName);
        std::string error, text;
        // Created only where none is, so two copies starting together settle on one id.
        switch (AtomicFile::Create(path, id + "\n", error)) {
            case AtomicFile::CreateStatus::Created:
                break;
            // Another copy made the file first, so its id replaces the one generated here. If that
            // file cannot be used, the generated id stays in memory and the file is left alone.
            case AtomicFile::CreateStatus::Exists:
                if (AtomicFile::Read(path, 256, text, error) == AtomicFile::ReadStatus::Ok &&
                    IsClientId(Trim(text)))
                    id = Trim(text);
                else
                    Log("Analytics::MakeClientId(): '" + path +
                        "' holds no client id; using a new one for this run only");
                break;
            case AtomicFile::CreateStatus::Failed:
                // The new id still serves this run, though it was not stored.
                Log("Analytics::MakeClientId(): " + error);
                break;
        }
    }
    // The worker copies clientId_ under this mutex. Reads on the main thread go without it, since
    // writes happen only there.
    std::lock_guard lock(mutex_);
    clientId_ = std::move(id);
}

const std::string& AnalyticsClient::EnsureClientId() {
    if (clientId_.empty()) MakeClientId();
    return clientId_;
}

void AnalyticsClient::Send(AnalyticsHit hit) {
    if (config_.traceSink) TraceHit(hit);
    // Made with the first hit, so that a run that sends none leaves no file behind.
    if (clientId_.empty()) MakeClientId();
    // By now the id exists, so a worker woken by this hit finds one to post with.
    std::string line = hit.ToJson();
    {
        std::lock_guard lock(mutex_);
        incoming_.push_back(std::move(line));
        // Counted under the same lock as the push, so a target taken by WaitWritten matches the
        // hits already handed over.
        ++submitted_;
    }
    wake_.notify_one();
}

void AnalyticsClient::Poll() {
    std::vector<std::string> lines;
    {
        std::lock_guard lock(mutex_);
        // Swapped out so that logging happens without the lock and does not hold up the worker.
        lines.swap(logs_);
    }
    for (const std::string& l : lines)
        Log(l);
}

bool AnalyticsClient::WaitWritten(std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    // The target is fixed here, so hits sent during the wait do not prolong it. With 5 submitted
    // and 3 handled it returns once handled_ reaches 5. Handled means passed to the file and
    // queue, not delivered to the collector.
    const uint64_t target = submitted_;
    return written_.wait_for(lock, timeout, [&] { return handled_ >= target; });
}

void AnalyticsClient::WorkerLog(std::string line) {
    std::lock_guard lock(mutex_);
    logs_.push_back(std::move(line));
}

// ---- worker --------------------------------------------------------------------------------

namespace {
// The collector's queue, mirrored to a file (one hit per line) after every change.
class DiskQueue {
  public:
    // An empty path turns Load and Save into no-ops, which leaves a queue that lives in memory
    // only.
    DiskQueue(std::string path, size_t max) : path_(std::move(path)), max_(max) {}

    // Returns a log line when something was wrong with the file.
    std::string Load() {
        if (path_.empty()) return {};
        std::string text, error;
        auto st = AtomicFile::Read(path_, 64 << 20, text, error);
        if (st == AtomicFile::ReadStatus::Missing) return {};
        if (st != AtomicFile::ReadStatus::Ok) return "Analytics: queue file: " + error;
        size_t bad = 0, start = 0;
        while (start < text.size()) {
            size_t end = text.find('\n', start);
            // A last line without a newline runs to the end of the text; start then lands past the
            // end and the loop stops.
            if (end == std::string::npos) end = text.size();
            std::string line = text.substr(start, end - start);
            start = end + 1;
            if (line.empty()) continue;
            // Parsed only as a check, with exceptions turned off; the text itself is what gets
            // queued. Post joins these lines into one JSON body, so a single broken line would
            // spoil its whole batch.
            auto j = nlohmann::json::parse(line, nullptr, false);
            if (j.is_discarded() || !j.is_object()) {
                ++bad;
                continue;
            }
            hits_.push_back(std::move(line));
        }
        // The file can hold more than max_ when the limit was larger in the run that saved it.
        size_t dropped = Trim();
        std::string msg;
        if (bad) msg = "Analytics: skipped " + std::to_string(bad) + " unreadable queued hits";
        if (dropped)
            msg += (msg.empty() ? "" : "; ") + std::string("Analytics: queue full, dropped ") +
                   std::to_string(dropped) + " oldest hits";
        return msg;
    }

    // Moves the strings out of lines, so the caller must be done with their text first: Worker
    // appends them to the file before it calls this. Returns how many hits were dropped to fit.
    size_t Add(std::vector<std::string>& lines) {
        for (auto& l : lines)
            hits_.push_back(std::move(l));
        return Trim();
    }
    void DropFront(size_t n) {
        hits_.erase(hits_.begin(),
                    hits_.begin() + static_cast<std::ptrdiff_t>(std::min(n, hits_.size())));
    }
    size_t Size() const { return hits_.size(); }
    const std::deque<std::string>& Hits() const { return hits_; }

    // Rewrites the whole file from memory, so a hit dropped from the front disappears from disk at
    // the next save.
    std::string Save() {
        if (path_.empty()) return {};
        std::string text;
        for (const auto& h : hits_) {
            text += h;
            text += '\n';
        }
        std::string error;
        if (!AtomicFile::Write(path_, text, error)) return "Analytics: queue file: " + error;
        return {};
    }

  private:
    // Drops from the front, where the oldest hits are: 1003 hits with a limit of 1000 lose the
    // first three.
    size_t Trim() {
        size_t dropped = 0;
        while (hits_.size() > max_) {
            hits_.pop_front();
            ++dropped;
        }
        return dropped;
    }
    std::string path_;
    size_t max_;
    std::deque<std::string> hits_;
};

// Sends the first count hits in one blocking request and leaves the queue untouched; the caller
// removes them according to the result. count must not exceed hits.size(), since the indexing is
// unchecked. detail is set unless the result is Accepted.
PostResult Post(const AnalyticsConfig& config, const std::string& clientId,
                const std::deque<std::string>& hits, size_t count, const std::atomic<bool>& stop,
                std::string& detail) {
    std::string body = "{\"clientId\":\"" + clientId + "\",\"hits\":[";
    for (size_t i = 0; i < count; ++i) {
        if (i) body += ',';
        body += hits[i];
    }
    body += "]}";

    CURL* curl = curl_easy_init();
    if (!curl) {
        detail = "cannot create a request";
        return PostResult::Failed;
    }
    HttpPolicy::Apply(curl, config.http, config.collectorUrl);
    curl_easy_setopt(curl, CURLOPT_URL, config.collectorUrl.c_str());
    curl_easy_setopt(curl, CURLOPT_POST, 1L);
    // curl keeps this pointer rather than a copy, so body has to outlive the perform call.
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.c_str());
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
    curl_slist* headers = curl_slist_append(nullptr, "Content-Type: application/json");
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    // The answer is not used; read and drop it.
    curl_easy_setopt(
        curl, CURLOPT_WRITEFUNCTION,
        +[](char*, size_t size, size_t count, void*) -> size_t { return size * count; });
    // Shutting down aborts a post in flight; the hits stay queued for the next run.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    // The cast is there because curl takes a plain void pointer; the callback below only loads the
    // flag. Its nonzero return aborts the transfer, which comes back as an error code and so as
    // Failed.
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, const_cast<std::atomic<bool>*>(&stop));
    curl_easy_setopt(
        curl, CURLOPT_XFERINFOFUNCTION,
        +[](void* p, curl_off_t, curl_off_t, curl_off_t, curl_off_t) -> int {
            return static_cast<std::atomic<bool>*>(p)->load() ? 1 : 0;
        });
    CURLcode code = curl_easy_perform(curl);
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    // The header list must stay alive until the transfer is over, as curl does not copy it either.
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
    if (code != CURLE_OK) {
        detail = curl_easy_strerror(code);
        return PostResult::Failed;
    }
    if (status >= 200 && status <= 299) return PostResult::Accepted;
    detail = "HTTP status " + std::to_string(status);
    // The collector will never take these; retrying would block the queue for good.
    if (status >= 400 && status <= 499 && status != 408 && status != 429)
        return PostResult::Refused;
    // What remains may pass with time, such as 408, 429 or a 503, so the hits are kept.
    return PostResult::Failed;
}

// `rotate`: only the copy that owns the folder rotates, or two copies could rotate twice.
void AppendToFile(const std::string& path, size_t maxBytes, bool rotate,
                  const std::vector<std::string>& lines, std::string& error) {
    // The size is tested before the append, so the file can pass maxBytes by one batch and is
    // renamed at the next call. The rename replaces an earlier ".1" file.
    struct stat st {};
    if (rotate && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
        static_cast<size_t>(st.st_size) > maxBytes)
        std::rename(path.c_str(), (path + ".1").c_str());
    // Non-blocking: a FIFO in the file's place must not hold up the worker (and shutdown).
    int fd = ::open(path.c_str(),
                    O_WRONLY | O_CREAT | O_APPEND | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        error = "cannot open '" + path + "'";
        return;
    }
    // Tests what was really opened: a FIFO that has a reader opens without an error and is turned
    // away here.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        error = "not a regular file: '" + path + "'";
        ::close(fd);
        return;
    }
    std::string text;
    for (const auto& l : lines) {
        text += l;
        text += '\n';
    }
    // One write per batch: a crash leaves whole lines or at most one torn last line.
    size_t done = 0;
    // write may take only part of the text, so the loop goes on from done, and it retries when a
    // signal interrupted the call.
    while (done < text.size()) {
        ssize_t w = ::write(fd, text.data() + done, text.size() - done);
        if (w < 0) {
            if (errno == EINTR) continue;
            error = "cannot write '" + path + "'";
            break;
        }
        done += static_cast<size_t>(w);
    }
    ::close(fd);
}
}  // namespace

// Each round sleeps until there are new hits, a stop or a due post, then stores the new hits, then
// posts at most one batch. Only this thread touches the DiskQueue, which therefore needs no lock;
// queued_ mirrors its size for other threads.
void AnalyticsClient::Worker() {
    const bool haveFolder = !config_.dataFolder.empty();
    const std::string filePath =
        haveFolder && config_.fileSink ? Paths::Join(config_.dataFolder, kFileName) : "";
    // Only the copy that owns the folder keeps the queue on disk: two copies saving one queue
    // file would drop each other's hits, or post them twice.
    const std::string queuePath =
        collectorOn_ && ownsFolder_ ? Paths::Join(config_.dataFolder, kQueueName) : "";
    if (!queuePath.empty()) AtomicFile::RemoveLeftovers(queuePath);
    DiskQueue queue(queuePath, config_.queueMax);
    if (collectorOn_) {
        if (std::string msg = queue.Load(); !msg.empty()) WorkerLog(msg);
        queued_ = queue.Size();
    }

    // Hits from an earlier run are due at once.
    SteadyClock::time_point oldest = SteadyClock::time_point::min();
    // Back-off moves this time forward. A post must wait for it even when the batch is full.
    SteadyClock::time_point nextAttempt = SteadyClock::now();
    double backoff = 0;
    bool outage = false;
    // Parks posting while there is no client id. Without it the due time would already have passed
    // and the loop would spin.
    bool idMissing = false;

    for (;;) {
        std::vector<std::string> fresh;
        bool stopping;
        {
            std::unique_lock lock(mutex_);
            auto ready = [&] { return stop_ || !incoming_.empty(); };
            if (collectorOn_ && queue.Size() > 0 && !idMissing) {
                SteadyClock::time_point due = nextAttempt;
                // A part-filled batch also waits for its oldest hit to reach the flush delay: with
                // 3 hits of 20, the oldest from second 10 and a delay of 2, the post is due at
                // second 12. A full batch waits for nextAttempt alone.
                if (queue.Size() < config_.batchMax && oldest != SteadyClock::time_point::min())
                    due = std::max(due, oldest + Span(config_.flushDelaySeconds));
                wake_.wait_until(lock, due, ready);
            } else {
                wake_.wait(lock, ready);
            }
            fresh.swap(incoming_);
            // Read under the same lock as the swap, so hits that arrived before the stop are
            // stored below before the loop ends.
            stopping = stop_;
        }

        if (!fresh.empty()) {
            const size_t n = fresh.size();
            // Send makes the id before it queues a hit, so a fresh hit means that posting can
            // resume.
            idMissing = false;
            if (!filePath.empty()) {
                std::string error;
                AppendToFile(filePath, config_.fileMaxBytes, ownsFolder_, fresh, error);
                if (!error.empty()) WorkerLog("Analytics: " + error);
            }
            if (collectorOn_) {
                // Set only when the queue was empty. Restarting the delay with each hit would let
                // a steady trickle put the post off again and again.
                if (queue.Size() == 0) oldest = SteadyClock::now();
                if (size_t dropped = queue.Add(fresh))
                    WorkerLog("Analytics: queue full, dropped " + std::to_string(dropped) +
                              " oldest hits");
                if (std::string msg = queue.Save(); !msg.empty()) WorkerLog(msg);
                queued_ = queue.Size();
            }
            {
                std::lock_guard lock(mutex_);
                // Raised after the file and queue writes, which is what WaitWritten relies on.
                // Failed writes count too, so a waiter is not left hanging by a full disk.
                handled_ += n;
            }
            written_.notify_all();
        }
        if (stopping) break;
        if (!collectorOn_ || queue.Size() == 0) continue;

        const auto now = SteadyClock::now();
        const bool full = queue.Size() >= config_.batchMax;
        const bool waited = oldest == SteadyClock::time_point::min() ||
                            now >= oldest + Span(config_.flushDelaySeconds);
        // A new hit can end the wait early, so both conditions are tested again here.
        if (now < nextAttempt || !(full || waited)) continue;

        const size_t count = std::min(queue.Size(), config_.batchMax);
        std::string detail;
        std::string id;
        {
            std::lock_guard lock(mutex_);
            id = clientId_;
        }
        // Hits queued by an earlier run whose id file is gone wait for this run's first hit.
        if (id.empty()) {
            idMissing = true;
            continue;
        }
        PostResult r = Post(config_, id, queue.Hits(), count, stopping_, detail);
        if (stopping_) break;
        if (r == PostResult::Failed) {
            // Doubles with each failure in a row up to the cap: with the default settings 1, 2, 4
            // and so on to 256, then 300 seconds.
            backoff = backoff == 0 ? config_.backoffFirstSeconds
                                   : std::min(backoff * 2, config_.backoffMaxSeconds);
            nextAttempt = SteadyClock::now() + Span(backoff);
            // One line per outage, not one per retry.
            if (!outage)
                WorkerLog("Analytics: collector unreachable (" + detail + "); keeping " +
                          std::to_string(queue.Size()) + " hits queued");
            outage = true;
            continue;
        }
        // From here on the collector has given a final answer, so a refused batch leaves the queue
        // just as an accepted one does, but without adding to delivered_.
        if (r == PostResult::Refused)
            WorkerLog("Analytics: collector refused " + std::to_string(count) + " hits (" + detail +
                      "); dropped them");
        else
            delivered_ += count;
        if (outage) WorkerLog("Analytics: collector reachable again");
        outage = false;
        backoff = 0;
        nextAttempt = SteadyClock::now();
        queue.DropFront(count);
        // Saved straight after the removal so that the next run does not load and post these hits
        // again.
        if (std::string msg = queue.Save(); !msg.empty()) WorkerLog(msg);
        queued_ = queue.Size();
        // What is left has waited long enough already.
        oldest = SteadyClock::time_point::min();
    }
}

}  // namespace eng
