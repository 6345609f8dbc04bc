#pragma once
// HTTP GET and POST over libcurl on one worker thread (the multi interface). Finished requests
// are handed back to the main thread in the frame's Poll phase; the worker never touches the
// scene, the log or the trace.

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/backend/curl/CurlPolicy.h"
#include "engine/platform/HttpClient.h"
#include "engine/platform/Services.h"

namespace eng {

class CurlHttpClient : public HttpClient, public PolledService {
  public:
    explicit CurlHttpClient(HttpConfig config = {});
    ~CurlHttpClient() override;

    std::shared_ptr<HttpTicket> Get(const std::string& url, Callback done) override;
    std::shared_ptr<HttpTicket> Post(const std::string& url, std::string body,
                                     const std::string& contentType, Callback done) override;
    std::shared_ptr<HttpTicket> Post(const std::string& url, std::string body,
                                     const std::string& contentType, const HttpHeaders& headers,
                                     Callback done) override;
    // The address rules of CurlPolicy.h.
    bool Allows(const std::string& url, std::string& why) const override;
    void Poll() override;

    // Requests started and not yet delivered (or dropped).
    size_t InFlight() const { return inFlight_; }
    bool AllAnswered() override;
    const HttpConfig& Config() const { return config_; }

  private:
    struct Job;
    // `place` is the caller's "Class::Method(): " for the refusal line.
    std::shared_ptr<HttpTicket> Start(std::unique_ptr<Job> job, const std::string& place);
    void Worker();
    bool Prepare(Job& job);
    void Finish(Job& job, int curlCode);

    HttpConfig config_;
    void* multi_ = nullptr;  // CURLM*

    std::mutex mutex_;
    std::vector<std::unique_ptr<Job>> incoming_;  // main -> worker
    std::vector<std::unique_ptr<Job>> finished_;  // worker -> main
    bool stop_ = false;
    std::thread worker_;
    size_t inFlight_ = 0;  // main thread only
};

}  // namespace eng
