/*
 * Plays an HTTP client from tables keyed by URL. Get and Post record and trace the request, then
 * Queue settles its response at once and parks it in pending_ with the frame it is due. Poll hands
 * out what has come due, so a callback never runs inside the call that made the request. Time is
 * the engine's frame count.
 */
#include "engine/platform/ScriptedHttpClient.h"

#include "engine/core/Engine.h"
#include "engine/core/Trace.h"
#include "engine/platform/HttpPolicy.h"

namespace eng {

namespace {
// Without an engine the frame stays 0, so an answer with the default delay of 1 does not come due.
int64_t FrameNow() {
    Engine* e = Engine::CurrentOrNull();
    return e ? e->time().frameCount : 0;
}
}  // namespace

// ok must be set along with the status, since Queue drops the body of a response that is not ok.
void ScriptedHttpClient::AnswerBody(const std::string& url, std::string body) {
    HttpResponse r;
    r.ok = true;
    r.status = 200;
    r.body = std::move(body);
    Answer(url, std::move(r));
}

std::shared_ptr<HttpTicket> ScriptedHttpClient::Get(const std::string& url, Callback done) {
    requests_.push_back(url);
    TraceEvent("http").Add("event", "get").Add("url", HttpPolicy::Redact(url)).Emit();
    return Queue(url, {}, std::move(done));
}

std::shared_ptr<HttpTicket> ScriptedHttpClient::Post(const std::string& url, std::string body,
                                                     const std::string& contentType,
                                                     Callback done) {
    return Post(url, std::move(body), contentType, {}, std::move(done));
}

std::shared_ptr<HttpTicket> ScriptedHttpClient::Post(const std::string& url, std::string body,
                                                     const std::string& contentType,
                                                     const HttpHeaders& headers, Callback done) {
    requests_.push_back(url);
    TraceEvent("http")
        .Add("event", "post")
        .Add("url", HttpPolicy::Redact(url))
        .Add("bytes", static_cast<int64_t>(body.size()))
        .Emit();
    posts_.push_back({url, std::move(body), contentType, headers});
    // The body has been moved into posts_, so it is read back from there.
    return Queue(url, posts_.back().body, std::move(done));
}

bool ScriptedHttpClient::Allows(const std::string& url, std::string& why) const {
    auto it = refused_.find(url);
    if (it == refused_.end()) return true;
    why = it->second;
    return false;
}

std::shared_ptr<HttpTicket> ScriptedHttpClient::Queue(const std::string& url,
                                                      const std::string& body, Callback done) {
    HttpResponse r;
    // Refusal comes first, so a refused URL does not reach its handler, though the request is
    // still listed in requests_.
    if (std::string why; !Allows(url, why)) {
        r.error = why;
    } else if (auto h = handlers_.find(url); h != handlers_.end()) {
        r = h->second(body);
    } else if (auto it = answers_.find(url); it != answers_.end()) {
        r = it->second;
    } else {
        r.error = "unreachable";
    }
    // Same contract as the real client: only a success carries a body.
    if (!r.ok) r.body.reset();
    auto ticket = std::make_shared<HttpTicket>();
    pending_.push_back({ticket, std::move(done), std::move(r), FrameNow() + delayFrames});
    return ticket;
}

void ScriptedHttpClient::Poll() {
    const int64_t frame = FrameNow();
    // Callbacks may start new requests; those wait for a later frame.
    std::vector<Queued> due;
    // The index stays put after an erase because the next entry has slid into its place; this
    // keeps the order of the requests.
    for (size_t i = 0; i < pending_.size();) {
        if (pending_[i].dueFrame <= frame) {
            due.push_back(std::move(pending_[i]));
            pending_.erase(pending_.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
    for (Queued& p : due) {
        // Tested right before each call, so a callback can still cancel a later one in the same
        // batch.
        if (p.ticket->Cancelled()) continue;
        TraceEvent("http")
            .Add("event", "done")
            .Add("ok", p.response.ok)
            .Add("status", static_cast<int64_t>(p.response.status))
            .Emit();
        p.done(p.response);
    }
}

}  // namespace eng
