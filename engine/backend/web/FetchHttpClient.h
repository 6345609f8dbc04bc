#pragma once
// HTTP GET and POST through the browser's fetch(), under the same rules as the desktop's
// libcurl client: the address read by the browser's own URL parser (the one fetch uses) and
// checked by the core's HttpPolicy, no redirects, no credentials, one time-out for the whole
// request, the body cut at the cap. Answers arrive from JavaScript between frames and are
// handed to their callbacks in the frame's Poll, as on the desktop. Where there is no fetch()
// (node without it) every request fails with that reason.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/HttpClient.h"
#include "engine/platform/HttpPolicy.h"
#include "engine/platform/Services.h"

namespace eng {

class FetchHttpClient : public HttpClient, public PolledService {
  public:
    explicit FetchHttpClient(HttpConfig config = {});
    ~FetchHttpClient() override;
    FetchHttpClient(const FetchHttpClient&) = delete;
    FetchHttpClient& operator=(const FetchHttpClient&) = delete;

    std::shared_ptr<HttpTicket> Get(const std::string& url, Callback done) override;
    std::shared_ptr<HttpTicket> Post(const std::string& url, std::string body,
                                     const std::string& contentType, Callback done) override;
    std::shared_ptr<HttpTicket> Post(const std::string& url, std::string body,
                                     const std::string& contentType, const HttpHeaders& headers,
                                     Callback done) override;
    bool Allows(const std::string& url, std::string& why) const override;
    bool AllAnswered() override { return active_.empty(); }
    void Poll() override;

    // From JavaScript: request `id` of client `client` ended.
    static void Finished(int client, int id, long status, bool tooLarge, std::string error,
                         std::string body);

  private:
    struct Job {
        std::string url;
        Callback done;
        std::shared_ptr<HttpTicket> ticket;
        HttpResponse response;
    };
    std::shared_ptr<HttpTicket> Start(const std::string& url, bool post, const std::string& body,
                                      const std::string& contentType, const HttpHeaders& headers,
                                      Callback done, const std::string& place);

    HttpConfig config_;
    int self_ = 0;  // this client's number for JavaScript's answers
    int nextId_ = 1;
    std::map<int, std::unique_ptr<Job>> active_;
    std::vector<std::unique_ptr<Job>> finished_;
};

}  // namespace eng
