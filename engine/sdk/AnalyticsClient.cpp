// The analytics client: the sinks of every hit, the collector's queue with its batching and
// back-off over HttpClient, the queue's mirror on disk and the client id file. See the header
// for who runs what on which thread.

#include "engine/sdk/AnalyticsClient.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <random>

#include "engine/core/Check.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Threads.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/JsonLinesFile.h"
#include "engine/platform/Paths.h"

namespace eng {

namespace {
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

// Game time: posts and back-off follow the frames, so a stepped run is timed like a real one.
double Now() {
    Engine* e = Engine::CurrentOrNull();
    return e ? e->time().time : 0;
}
// Float frame times sum a hair short of round values.
constexpr double kEpsilon = 1e-6;

// Only the copy that owns the folder rotates, or two copies could rotate twice.
void RotateIfLarger(const std::string& path, size_t maxBytes) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(std::filesystem::symlink_status(path, ec))) return;
    const auto size = std::filesystem::file_size(path, ec);
    if (!ec && size > maxBytes) std::rename(path.c_str(), (path + ".1").c_str());
}

PostAnswer Classify(const HttpResponse& r, size_t) {
    if (r.ok) return {PostVerdict::Accepted, {}};
    // The collector will never take these; retrying would block the queue for good.
    if (r.status >= 400 && r.status <= 499 && r.status != 408 && r.status != 429)
        return {PostVerdict::Refused, {}};
    return {PostVerdict::Failed, {}};
}
}  // namespace

AnalyticsClient::AnalyticsClient(AnalyticsConfig config, std::shared_ptr<HttpClient> http)
    : config_(std::move(config)), http_(std::move(http)) {
    if (!config_.dataFolder.empty()) {
        folderLock_ = DataFolderLock::Acquire(config_.dataFolder);
        ownsFolder_ = folderLock_->Held();
    }
    LoadClientId();
    if (!config_.collectorUrl.empty()) {
        std::string why;
        if (!http_) {
            Log(P() + "no HTTP client for the " + config_.protocol.name + "; not sending " +
                config_.protocol.noun);
        } else if (http_->Allows(config_.collectorUrl, why)) {
            collectorOn_ = true;
        } else {
            // The address may carry a key: name the rule, not the address.
            Log(P() + config_.protocol.name + " address refused (" + why + "); not sending " +
                config_.protocol.noun);
        }
    }
    if (config_.batchMax == 0) config_.batchMax = 1;
    if (config_.queueMax == 0) config_.queueMax = 1;
    if (!config_.dataFolder.empty() && config_.fileSink)
        filePath_ = Paths::Join(config_.dataFolder, kFileName);
    // Only the copy that owns the folder keeps the queue on disk: two copies saving one queue
    // file would drop each other's hits, or post them twice.
    if (collectorOn_ && ownsFolder_)
        queuePath_ = Paths::Join(config_.dataFolder, config_.protocol.queueName);
    LoadQueue();
    // Without threads the writes are done in Poll, on the main thread (WriteOnce).
    if (kHaveThreads) worker_ = std::thread([this] { Worker(); });
}

AnalyticsClient::~AnalyticsClient() {
    // A post in flight is dropped; its hits stay queued for the next run.
    if (post_) post_->Cancel();
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    if (worker_.joinable()) worker_.join();
    if (!kHaveThreads) WriteOnce(false);
    // Last words of the worker still go to the log.
    RelayLogs();
}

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
            GS_LOG_HERE("'" + path + "' holds no client id; kept as '" + path +
                        ".bad', making a new one");
            std::rename(path.c_str(), (path + ".bad").c_str());
            break;
        case AtomicFile::ReadStatus::Missing:
            break;
        default:
            if (!ownsFolder_) break;
            GS_LOG_HERE(error + "; making a new one");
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
            case AtomicFile::CreateStatus::Exists:
                if (AtomicFile::Read(path, 256, text, error) == AtomicFile::ReadStatus::Ok &&
                    IsClientId(Trim(text)))
                    id = Trim(text);
                else
                    GS_LOG_HERE("'" + path +
                                "' holds no client id; using a new one for this run only");
                break;
            case AtomicFile::CreateStatus::Failed:
                GS_LOG_HERE(error);
                break;
        }
    }
    clientId_ = std::move(id);
}

const std::string& AnalyticsClient::EnsureClientId() {
    if (clientId_.empty()) MakeClientId();
    return clientId_;
}

// The mirror an earlier run left: its hits are due at once (oldest_ is none).
void AnalyticsClient::LoadQueue() {
    if (queuePath_.empty()) return;
    AtomicFile::RemoveLeftovers(queuePath_);
    std::string text, error;
    auto st = AtomicFile::Read(queuePath_, 64 << 20, text, error);
    if (st == AtomicFile::ReadStatus::Missing) return;
    if (st != AtomicFile::ReadStatus::Ok) {
        Log(P() + "queue file: " + error);
        return;
    }
    size_t bad = 0, start = 0, dropped = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;
        if (line.empty()) continue;
        auto j = nlohmann::json::parse(line, nullptr, false);
        if (j.is_discarded() || !j.is_object()) {
            ++bad;
            continue;
        }
        queue_.push_back({nextNumber_++, std::move(line)});
        if (queue_.size() > config_.queueMax) {
            queue_.pop_front();
            ++dropped;
        }
    }
    queued_ = queue_.size();
    std::string msg;
    const std::string& noun = config_.protocol.noun;
    if (bad) msg = P() + "skipped " + std::to_string(bad) + " unreadable queued " + noun;
    if (dropped)
        msg += (msg.empty() ? "" : "; ") + P() + "queue full, dropped " + std::to_string(dropped) +
               " oldest " + noun;
    if (!msg.empty()) Log(msg);
}

void AnalyticsClient::QueueChanged() {
    ++queueVersion_;
    queued_ = queue_.size();
}

void AnalyticsClient::Send(AnalyticsHit hit) {
    if (config_.traceSink) TraceHit(hit);
    // Made with the first hit, so that a run that sends none leaves no file behind.
    if (clientId_.empty()) MakeClientId();
    std::string line = hit.ToJson();
    size_t dropped = 0;
    {
        std::lock_guard lock(mutex_);
        if (collectorOn_) {
            if (queue_.empty()) oldest_ = Now();
            queue_.push_back({nextNumber_++, line});
            for (; queue_.size() > config_.queueMax; ++dropped)
                queue_.pop_front();
            QueueChanged();
        }
        if (!filePath_.empty()) {
            incoming_.push_back(std::move(line));
            ++submitted_;
        }
    }
    wake_.notify_one();
    if (dropped)
        Log(P() + "queue full, dropped " + std::to_string(dropped) + " oldest " +
            config_.protocol.noun);
}

void AnalyticsClient::Enqueue(std::string line) {
    if (!collectorOn_) return;
    size_t dropped = 0;
    {
        std::lock_guard lock(mutex_);
        if (queue_.empty()) oldest_ = Now();
        queue_.push_back({nextNumber_++, std::move(line)});
        for (; queue_.size() > config_.queueMax; ++dropped)
            queue_.pop_front();
        QueueChanged();
    }
    wake_.notify_one();
    if (dropped)
        Log(P() + "queue full, dropped " + std::to_string(dropped) + " oldest " +
            config_.protocol.noun);
}

void AnalyticsClient::RelayLogs() {
    std::vector<std::string> lines;
    {
        std::lock_guard lock(mutex_);
        lines.swap(logs_);
    }
    for (const std::string& l : lines)
        Log(l);
}

bool AnalyticsClient::WaitWritten(std::chrono::milliseconds timeout) {
    if (!kHaveThreads) WriteOnce(false);
    std::unique_lock lock(mutex_);
    const uint64_t target = submitted_, version = queueVersion_;
    return written_.wait_for(lock, timeout,
                             [&] { return handled_ >= target && savedVersion_ >= version; });
}

// ---- the collector -------------------------------------------------------------------------

void AnalyticsClient::Poll() {
    if (!kHaveThreads) WriteOnce(false);
    RelayLogs();
    if (!collectorOn_ || post_ || queue_.empty()) return;
    // Hits queued by an earlier run whose id file is gone wait for this run's first hit.
    if (config_.protocol.needsClientId && clientId_.empty()) return;
    const double now = Now();
    if (now + kEpsilon < nextAttempt_) return;
    const bool full = queue_.size() >= config_.batchMax;
    const bool waited = !oldest_ || now + kEpsilon >= *oldest_ + config_.flushDelaySeconds;
    if (!full && !waited && oneByOne_ == 0) return;

    postCount_ = std::min(queue_.size(), oneByOne_ ? size_t{1} : config_.batchMax);
    std::string body;
    if (config_.protocol.body) {
        std::vector<const std::string*> lines;
        for (size_t i = 0; i < postCount_; ++i)
            lines.push_back(&queue_[i].line);
        body = config_.protocol.body(lines);
    } else {
        body = "{\"clientId\":\"" + clientId_ + "\",\"hits\":[";
        for (size_t i = 0; i < postCount_; ++i) {
            if (i) body += ',';
            body += queue_[i].line;
        }
        body += "]}";
    }
    postEnd_ = queue_[postCount_ - 1].number + 1;
    auto done = [this](const HttpResponse& r) { Posted(r); };
    post_ = config_.protocol.headers.empty()
                ? http_->Post(config_.collectorUrl, std::move(body), "application/json", done)
                : http_->Post(config_.collectorUrl, std::move(body), "application/json",
                              config_.protocol.headers, done);
}

// Runs from the HTTP client's Poll; never after the destructor (it cancels the post).
void AnalyticsClient::Posted(const HttpResponse& r) {
    post_.reset();
    const double now = Now();
    const CollectorProtocol& protocol = config_.protocol;
    PostAnswer answer = protocol.classify ? protocol.classify(r, postCount_) : Classify(r, 0);
    std::string detail = answer.why.empty() ? r.error : answer.why;
    if (detail.empty()) detail = r.status ? "HTTP status " + std::to_string(r.status) : "no answer";
    if (answer.verdict == PostVerdict::Split && postCount_ <= 1)
        answer.verdict = PostVerdict::Refused;
    if (answer.verdict == PostVerdict::Failed) {
        backoff_ = backoff_ == 0 ? config_.backoffFirstSeconds
                                 : std::min(backoff_ * 2, config_.backoffMaxSeconds);
        nextAttempt_ = now + backoff_;
        if (!outage_)
            Log(P() + protocol.name + " unreachable (" + detail + "); keeping " +
                std::to_string(queue_.size()) + " " + protocol.noun + " queued");
        outage_ = true;
        return;
    }
    if (outage_) Log(P() + protocol.name + " reachable again");
    outage_ = false;
    backoff_ = 0;
    nextAttempt_ = now;
    if (answer.verdict == PostVerdict::Split) {
        // The lines stay queued and go again one by one, so only the refused one is lost.
        Log(P() + protocol.name + " refused a post of " + std::to_string(postCount_) + " " +
            protocol.noun + " (" + detail + "); sending them one at a time");
        oneByOne_ = postCount_;
        return;
    }
    if (oneByOne_) --oneByOne_;
    if (answer.verdict == PostVerdict::Refused) {
        Log(P() + protocol.name + " refused " + std::to_string(postCount_) + " " + protocol.noun +
            " (" + detail + "); " + (protocol.setAside ? "set them aside" : "dropped them"));
        if (protocol.setAside)
            for (const QueuedHit& h : queue_)
                if (h.number < postEnd_) protocol.setAside(h.line, detail);
    } else {
        delivered_ += postCount_;
    }
    {
        std::lock_guard lock(mutex_);
        // By number: hits sent while the post was out may have pushed some of its hits out
        // of a full queue already.
        while (!queue_.empty() && queue_.front().number < postEnd_)
            queue_.pop_front();
        QueueChanged();
    }
    wake_.notify_one();
    // What is left has waited long enough already.
    oldest_.reset();
}

// ---- worker --------------------------------------------------------------------------------

void AnalyticsClient::Worker() {
    while (!WriteOnce(true)) {
    }
}

bool AnalyticsClient::WriteOnce(bool wait) {
    auto log = [this](std::string line) {
        std::lock_guard lock(mutex_);
        logs_.push_back(std::move(line));
    };
    std::vector<std::string> lines;
    std::string mirror;
    bool save = false, stopping = false;
    uint64_t version = 0;
    {
        std::unique_lock lock(mutex_);
        if (wait)
            wake_.wait(lock, [&] {
                return stop_ || !incoming_.empty() || savedVersion_ != queueVersion_;
            });
        lines.swap(incoming_);
        version = queueVersion_;
        save = version != savedVersion_ && !queuePath_.empty();
        if (save) {
            for (const QueuedHit& h : queue_) {
                mirror += h.line;
                mirror += '\n';
            }
        }
        stopping = stop_;
    }
    if (!lines.empty()) {
        if (ownsFolder_) RotateIfLarger(filePath_, config_.fileMaxBytes);
        std::string error;
        // One write per batch: a crash leaves whole lines or at most one torn last line.
        if (!JsonLinesFile::AppendAll(filePath_, lines, error)) log(P() + error);
    }
    if (save) {
        std::string error;
        if (!AtomicFile::Write(queuePath_, mirror, error)) log(P() + "queue file: " + error);
    }
    {
        std::lock_guard lock(mutex_);
        handled_ += lines.size();
        savedVersion_ = version;
    }
    written_.notify_all();
    return stopping;
}

}  // namespace eng
