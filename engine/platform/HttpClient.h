#pragma once
// HTTP without blocking the frame. In a sequence:
//
//   HttpResponse r = co_await Http::Get(url);
//   if (r.body) ... *r.body ...
//
// The sequence resumes on the first frame after the request completes. A sequence stopped
// while it waits drops its request; nothing is delivered to it. Services that send data (the
// analytics collector) call the client's Post with a callback instead.

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/platform/HttpPolicy.h"
#include "engine/sched/Sequence.h"

namespace eng {

struct HttpResponse {
    bool ok = false;                  // completed with a 2xx status
    long status = 0;                  // HTTP status; 0 when no answer came
    std::optional<std::string> body;  // set only when ok
    std::string error;                // why it failed
};

// One request in flight; cancelling it means its callback never runs.
class HttpTicket {
  public:
    void Cancel() { cancelled_.store(true, std::memory_order_relaxed); }
    bool Cancelled() const { return cancelled_.load(std::memory_order_relaxed); }

  private:
    std::atomic<bool> cancelled_{false};
};

class HttpClient {
  public:
    using Callback = std::function<void(const HttpResponse&)>;
    virtual ~HttpClient() = default;

    // Starts a GET. `done` runs later on the main thread, from the frame's Poll phase, never
    // inside this call, and not at all once the ticket is cancelled.
    virtual std::shared_ptr<HttpTicket> Get(const std::string& url, Callback done) = 0;

    // Starts a POST of `body`, sent as `contentType`; answered like Get (same rules for the
    // address, the answer and the callback).
    virtual std::shared_ptr<HttpTicket> Post(const std::string& url, std::string body,
                                             const std::string& contentType, Callback done) = 0;
    // The same with extra header lines (a name or value holding a control character is
    // refused like a bad address).
    virtual std::shared_ptr<HttpTicket> Post(const std::string& url, std::string body,
                                             const std::string& contentType,
                                             const HttpHeaders& headers, Callback done) = 0;

    // Whether this client would send a request to `url` at all; when not, `why` says which
    // rule it breaks without repeating the address (it may carry a key). Lets a service that
    // is set up with an address refuse it once, up front, instead of failing every request.
    virtual bool Allows(const std::string& url, std::string& why) const = 0;

    // Every request in flight has its answer (or its failure), to be delivered at the next
    // Poll. Lets a scripted run wait for the network instead of guessing a number of frames.
    virtual bool AllAnswered() = 0;

    // The run's client; when none was provided, one that is offline (every request fails).
    static HttpClient& Current();
};

// The awaitable of Http::Get.
class HttpGet : public ExternalWait {
  public:
    explicit HttpGet(std::string url) : url_(std::move(url)) {}
    HttpGet(HttpGet&&) = default;
    HttpGet& operator=(HttpGet&&) = delete;
    ~HttpGet();

    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h);
    HttpResponse await_resume();

  private:
    struct Shared {
        HttpResponse response;
        bool done = false;
    };
    std::string url_;
    std::string shown_;  // the address as the list of running sequences shows it
    std::shared_ptr<Shared> shared_;
    std::shared_ptr<HttpTicket> ticket_;
};

namespace Http {
inline HttpGet Get(std::string url) {
    return HttpGet(std::move(url));
}
}  // namespace Http

}  // namespace eng
