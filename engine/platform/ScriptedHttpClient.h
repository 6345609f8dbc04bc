#pragma once
// HTTP clients without a network: answers set up in advance (tests), or none at all.

#include <cstdint>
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
    int delayFrames = 1;

    std::shared_ptr<HttpTicket> Get(const std::string& url, Callback done) override;
    void Poll() override;

    const std::vector<std::string>& Requests() const { return requests_; }
    size_t Pending() const { return pending_.size(); }

  private:
    struct Queued {
        std::shared_ptr<HttpTicket> ticket;
        Callback done;
        HttpResponse response;
        int64_t dueFrame;
    };
    std::map<std::string, HttpResponse> answers_;
    std::vector<Queued> pending_;
    std::vector<std::string> requests_;
};

// Fails every request ("offline"): the fallback when a run provides no client.
class OfflineHttpClient : public ScriptedHttpClient {};

}  // namespace eng
