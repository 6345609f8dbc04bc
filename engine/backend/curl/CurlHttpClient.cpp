/*
 * Carries requests from the calling thread to a libcurl multi loop and back. Get and Post fill a
 * Job; Start either refuses it straight into finished_ or queues it in incoming_ and wakes the
 * worker. Worker drives the transfers and moves ended jobs to finished_, from where Poll runs
 * their callbacks. The two queues and stop_ are shared under mutex_, while inFlight_ belongs to
 * the thread that calls Start and Poll. Nothing is answered until Poll is called.
 */
#include "engine/backend/curl/CurlHttpClient.h"

#include <curl/curl.h>

#include "engine/core/Check.h"
#include "engine/core/Log.h"
#include "engine/core/Trace.h"

namespace eng {

// One request from Start to Poll. The unique_ptr moves between the queues and the worker's list,
// so one thread at a time holds the job and its fields need no lock; the ticket is the part shared
// with the caller.
struct CurlHttpClient::Job {
    std::string url;
    Callback done;
    std::shared_ptr<HttpTicket> ticket;
    CURL* easy = nullptr;
    bool post = false;
    std::string sent;         // the POST body; curl reads it in place until the job ends
    std::string contentType;  // of the POST body
    HttpHeaders extra;        // more header lines of the POST
    curl_slist* headers = nullptr;
    std::string body;
    size_t maxBody = 0;
    bool tooLarge = false;
    // curl writes its detailed message here; starting zeroed lets Finish tell whether there is
    // one.
    char errorText[CURL_ERROR_SIZE] = {};
    HttpResponse response;
};

CurlHttpClient::CurlHttpClient(HttpConfig config) : config_(std::move(config)) {
    HttpPolicy::InitCurl();
    multi_ = curl_multi_init();
    // Started last, because the thread uses multi_ at once. Without a multi handle there is no
    // thread, and Start refuses every request.
    if (multi_) worker_ = std::thread([this] { Worker(); });
}

CurlHttpClient::~CurlHttpClient() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    // The order matters: stop_ is set, the wakeup ends a wait of up to a second, and the join lets
    // the worker release its easy handles before the multi handle goes.
    if (multi_) curl_multi_wakeup(static_cast<CURLM*>(multi_));
    if (worker_.joinable()) worker_.join();
    if (multi_) curl_multi_cleanup(static_cast<CURLM*>(multi_));
}

namespace {
// Gives the handle (and the POST's header list) back to curl.
template <class Job>
void Release(CURLM* multi, Job& job) {
    // curl wants an easy handle out of the multi handle before its cleanup, and the header list
    // must outlive the transfer that reads it.
    curl_multi_remove_handle(multi, job.easy);
    curl_easy_cleanup(job.easy);
    job.easy = nullptr;
    curl_slist_free_all(job.headers);
    job.headers = nullptr;
}
}  // namespace

std::shared_ptr<HttpTicket> CurlHttpClient::Get(const std::string& url, Callback done) {
    auto job = std::make_unique<Job>();
    job->url = url;
    job->done = std::move(done);
    TraceEvent("http").Add("event", "get").Add("url", HttpPolicy::Redact(url)).Emit();
    return Start(std::move(job), GS_HERE(""));
}

std::shared_ptr<HttpTicket> CurlHttpClient::Post(const std::string& url, std::string body,
                                                 const std::string& contentType, Callback done) {
    return Post(url, std::move(body), contentType, {}, std::move(done));
}

std::shared_ptr<HttpTicket> CurlHttpClient::Post(const std::string& url, std::string body,
                                                 const std::string& contentType,
                                                 const HttpHeaders& headers, Callback done) {
    auto job = std::make_unique<Job>();
    job->extra = headers;
    job->url = url;
    job->done = std::move(done);
    job->post = true;
    job->sent = std::move(body);
    job->contentType = contentType;
    TraceEvent("http")
        .Add("event", "post")
        .Add("url", HttpPolicy::Redact(url))
        .Add("bytes", static_cast<int64_t>(job->sent.size()))
        .Emit();
    return Start(std::move(job), GS_HERE(""));
}

bool CurlHttpClient::Allows(const std::string& url, std::string& why) const {
    return HttpPolicy::Check(url, why);
}

std::shared_ptr<HttpTicket> CurlHttpClient::Start(std::unique_ptr<Job> job,
                                                  const std::string& place) {
    job->ticket = std::make_shared<HttpTicket>();
    job->maxBody = config_.maxBodyBytes;
    // Copied before the job is moved away, since the caller needs the ticket on both paths.
    auto ticket = job->ticket;
    // Refused requests count too: Poll takes one off for each job it finds in finished_, whatever
    // put it there.
    ++inFlight_;

    std::string why;
    if (!HttpPolicy::Check(job->url, why) || !multi_) {
        if (why.empty()) why = "no HTTP backend";
    } else if (job->post) {
        HttpPolicy::CheckHeaderLines(job->contentType, job->extra, why);
    }
    // The text in why decides, not a return value: a missing multi handle and a bad header line
    // both end here.
    if (!why.empty()) {
        Log(place + "refused '" + HttpPolicy::Redact(job->url) + "': " + why);
        job->response.error = why;
        // Refusals are delivered like answers: in the next Poll, never inside this call.
        std::lock_guard lock(mutex_);
        finished_.push_back(std::move(job));
        return ticket;
    }
    {
        std::lock_guard lock(mutex_);
        incoming_.push_back(std::move(job));
    }
    curl_multi_wakeup(static_cast<CURLM*>(multi_));
    return ticket;
}

bool CurlHttpClient::AllAnswered() {
    std::lock_guard<std::mutex> lock(mutex_);
    // With three requests started and two finished, 2 >= 3 is false; once the third lands it is
    // true. It is also true with nothing in flight. Reading inFlight_ ties this to the main
    // thread.
    return finished_.size() >= inFlight_;
}

void CurlHttpClient::Poll() {
    std::vector<std::unique_ptr<Job>> done;
    {
        std::lock_guard lock(mutex_);
        // Taken out in one swap so that callbacks run without the lock. A callback may start
        // another request, which locks mutex_ and would deadlock otherwise; if refused, that
        // request waits for the next Poll.
        done.swap(finished_);
    }
    for (auto& job : done) {
        --inFlight_;
        // A ticket cancelled after the answer arrived still suppresses the callback, but the job
        // has been counted off above.
        if (job->ticket->Cancelled()) continue;
        HttpPolicy::TraceDone(job->url, job->response);
        job->done(job->response);
    }
}

void CurlHttpClient::Finish(Job& job, int code) {
    long status = 0;
    curl_easy_getinfo(job.easy, CURLINFO_RESPONSE_CODE, &status);
    std::string error;
    if (code != CURLE_OK)
        error = job.errorText[0] ? job.errorText : curl_easy_strerror(static_cast<CURLcode>(code));
    // Two ways to be too large: the write callback counted past the limit, or curl itself refused
    // the size through the option set in Apply.
    HttpPolicy::Finish(job.response, status, job.tooLarge || code == CURLE_FILESIZE_EXCEEDED, error,
                       std::move(job.body), job.maxBody);
}

bool CurlHttpClient::Prepare(Job& job) {
    CURL* easy = curl_easy_init();
    if (!easy) return false;
    job.easy = easy;
    HttpPolicy::Apply(easy, config_, job.url);
    curl_easy_setopt(easy, CURLOPT_URL, job.url.c_str());
    if (job.post) {
        job.headers = curl_slist_append(nullptr, ("Content-Type: " + job.contentType).c_str());
        // No "Expect: 100-continue": a server that does not answer it would cost a second.
        if (job.headers) job.headers = curl_slist_append(job.headers, "Expect:");
        for (const auto& [name, value] : job.extra)
            if (job.headers)
                job.headers = curl_slist_append(job.headers, (name + ": " + value).c_str());
        curl_easy_setopt(easy, CURLOPT_POST, 1L);
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, job.sent.c_str());
        // The explicit size sends a body with zero bytes in it whole, where curl would otherwise
        // stop at the first one.
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE,
                         static_cast<curl_off_t>(job.sent.size()));
        curl_easy_setopt(easy, CURLOPT_HTTPHEADER, job.headers);
    } else {
        curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    }
    curl_easy_setopt(
        easy, CURLOPT_WRITEFUNCTION,
        +[](char* data, size_t size, size_t count, void* user) -> size_t {
            auto* j = static_cast<Job*>(user);
            const size_t n = size * count;
            // With a limit of 1000 and 900 bytes held, a chunk of 100 is kept and one of 200
            // aborts. curl reports that abort as a write error, so tooLarge records the real cause
            // for Finish.
            if (j->body.size() + n > j->maxBody) {
                j->tooLarge = true;
                return 0;  // aborts the transfer
            }
            j->body.append(data, n);
            return n;
        });
    // curl keeps this address for the whole transfer. It stays valid because only the unique_ptr
    // moves between lists, never the Job itself.
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &job);
    curl_easy_setopt(easy, CURLOPT_PRIVATE, &job);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, job.errorText);
    return true;
}

void CurlHttpClient::Worker() {
    CURLM* multi = static_cast<CURLM*>(multi_);
    std::vector<std::unique_ptr<Job>> active;
    for (;;) {
        std::vector<std::unique_ptr<Job>> fresh;
        {
            std::lock_guard lock(mutex_);
            // Jobs still queued or running at this point get no callback.
            if (stop_) break;
            fresh.swap(incoming_);
        }
        for (auto& job : fresh) {
            if (!Prepare(*job)) {
                job->response.error = "cannot create a request";
                std::lock_guard lock(mutex_);
                finished_.push_back(std::move(job));
                continue;
            }
            curl_multi_add_handle(multi, job->easy);
            active.push_back(std::move(job));
        }

        int running = 0;
        curl_multi_perform(multi, &running);
        // The second argument receives the number of messages left; reusing running for it is
        // harmless, as the count of transfers is not read.
        while (CURLMsg* msg = curl_multi_info_read(multi, &running)) {
            if (msg->msg != CURLMSG_DONE) continue;
            for (size_t i = 0; i < active.size(); ++i) {
                if (active[i]->easy != msg->easy_handle) continue;
                // Finish comes before Release: it asks the easy handle for the status, and
                // removing the handle also invalidates msg.
                Finish(*active[i], msg->data.result);
                Release(multi, *active[i]);
                std::lock_guard lock(mutex_);
                finished_.push_back(std::move(active[i]));
                active.erase(active.begin() + static_cast<std::ptrdiff_t>(i));
                break;
            }
        }
        // Dropped requests stop at once rather than at their time-out.
        for (size_t i = 0; i < active.size();) {
            if (!active[i]->ticket->Cancelled()) {
                ++i;
                continue;
            }
            // A cancelled job still travels through finished_, so that inFlight_ is lowered in
            // Poll and not on this thread.
            Release(multi, *active[i]);
            active[i]->response.error = "cancelled";
            {
                std::lock_guard lock(mutex_);
                finished_.push_back(std::move(active[i]));
            }
            active.erase(active.begin() + static_cast<std::ptrdiff_t>(i));
        }
        // Short waits so that cancellations are seen promptly.
        curl_multi_poll(multi, nullptr, 0, active.empty() ? 1000 : 50, nullptr);
    }
    for (auto& job : active)
        Release(multi, *job);
}

}  // namespace eng
