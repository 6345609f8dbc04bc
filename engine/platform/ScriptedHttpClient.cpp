/*
 * Plays back prepared HTTP answers on the engine's frame clock. Get() fixes the outcome at once
 * and queues it with a due frame; each Poll() takes out what is due and calls the callbacks in
 * request order. An answer registered later does not change a request already queued.
 */
#include "engine/platform/ScriptedHttpClient.h"

#include "engine/core/Engine.h"
#include "engine/core/Trace.h"
#include "engine/platform/HttpPolicy.h"

namespace eng {

namespace {
int64_t FrameNow() {
    // Without an engine the frame is 0, so at the default delay nothing comes due.
    Engine* e = Engine::CurrentOrNull();
    return e ? e->time().frameCount : 0;
}
}  // namespace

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
    HttpResponse r;
    auto it = answers_.find(url);
    if (it != answers_.end()) {
        r = it->second;
        // Same contract as the real client: only a success carries a body.
        if (!r.ok) r.body.reset();
    } else {
        r.error = "unreachable";
    }
    auto ticket = std::make_shared<HttpTicket>();
    // With delayFrames 1, a request made in frame 10 is due in frame 11.
    pending_.push_back({ticket, std::move(done), std::move(r), FrameNow() + delayFrames});
    return ticket;
}

void ScriptedHttpClient::Poll() {
    const int64_t frame = FrameNow();
    // Callbacks may start new requests; those wait for a later frame.
    std::vector<Queued> due;
    for (size_t i = 0; i < pending_.size();) {
        if (pending_[i].dueFrame <= frame) {
            due.push_back(std::move(pending_[i]));
            pending_.erase(pending_.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
    for (Queued& p : due) {
        // Checked just before the call, so one callback can still cancel another due in the same
        // frame.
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
