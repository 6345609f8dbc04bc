#pragma once
// HTTP clients without a network: answers set up in advance (tests), or none at all.

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/platform/HttpClient.h"
#include "engine/platform/Services.h"

namespace eng {

// Answers requests from a table of URLs, in the frame after the request (or `delayFrames`
// frames later); a URL not in the table fails as unreachable.
class ScriptedHttpClient : public HttpClient, public PolledService {
  public:
    void Answer(const std::string& url, HttpResponse response) {
        answers_[url] = std::move(response);
    }
    // Convenience: a 200 answer with this body.
    void AnswerBody(const std::string& url, std::string body);
    // Answers each request to `url` from what was sent (a collector that reads the posted
    // body); called when the request is made, delivered like any other answer. Wins over
    // Answer.
    using Handler = std::function<HttpResponse(const std::string& body)>;
    void Handle(const std::string& url, Handler handler) { handlers_[url] = std::move(handler); }
    // Refuses `url` the way a real client refuses an address outside its rules: Allows says
    // no with `why`, and requests to it fail with `why` and no status.
    void Refuse(const std::string& url, std::string why) { refused_[url] = std::move(why); }
    int delayFrames = 1;

    std::shared_ptr<HttpTicket> Get(const std::string& url, Callback done) override;
    std::shared_ptr<HttpTicket> Post(const std::string& url, std::string body,
                                     const std::string& contentType, Callback done) override;
    std::shared_ptr<HttpTicket> Post(const std::string& url, std::string body,
                                     const std::string& contentType, const HttpHeaders& headers,
                                     Callback done) override;
    bool Allows(const std::string& url, std::string& why) const override;
    // Answers are known when a request is made; they only wait for their frame.
    bool AllAnswered() override { return true; }
    void Poll() override;

    struct Posted {
        std::string url, body, contentType;
        HttpHeaders headers;
    };
    // Every URL asked for (GET and POST), and every POST with what it sent, in order.
    const std::vector<std::string>& Requests() const { return requests_; }
    const std::vector<Posted>& Posts() const { return posts_; }
    size_t Pending() const { return pending_.size(); }

  private:
    std::shared_ptr<HttpTicket> Queue(const std::string& url, const std::string& body,
                                      Callback done);

    struct Queued {
        std::shared_ptr<HttpTicket> ticket;
        Callback done;
        HttpResponse response;
        int64_t dueFrame;
    };
    std::map<std::string, HttpResponse> answers_;
    std::map<std::string, Handler> handlers_;
    std::map<std::string, std::string> refused_;
    std::vector<Queued> pending_;
    std::vector<std::string> requests_;
    std::vector<Posted> posts_;
};

// Fails every request ("offline"): the fallback when a run provides no client.
class OfflineHttpClient : public ScriptedHttpClient {};

}  // namespace eng
