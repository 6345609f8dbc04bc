#include "engine/platform/HttpClient.h"

#include "engine/platform/HttpPolicy.h"
#include "engine/platform/ScriptedHttpClient.h"
#include "engine/platform/Services.h"
#include "engine/sched/Scheduler.h"

namespace eng {

HttpGet::~HttpGet() {
    // Destroyed with a stopped sequence: the answer has nowhere to go.
    if (ticket_ && !(shared_ && shared_->done)) ticket_->Cancel();
}

void HttpGet::await_suspend(Sequence::Handle h) {
    shown_ = HttpPolicy::Redact(url_);
    SequenceRef ref = ExternalWait::Suspend(h, "http", shown_);
    shared_ = std::make_shared<Shared>();
    std::weak_ptr<Shared> weak = shared_;
    ticket_ = HttpClient::Current().Get(url_, [weak, ref](const HttpResponse& r) {
        auto s = weak.lock();
        if (!s) return;
        s->response = r;
        s->done = true;
        // A ref whose sequence was stopped reads as not running; Wake ignores it.
        if (Scheduler* sched = Scheduler::CurrentOrNull()) sched->Wake(ref);
    });
}

HttpResponse HttpGet::await_resume() {
    if (!shared_ || !shared_->done) {
        HttpResponse r;
        r.error = "request did not complete";
        return r;
    }
    return std::move(shared_->response);
}

HttpClient& HttpClient::Current() {
    return CurrentService<HttpClient, OfflineHttpClient>();
}

}  // namespace eng
