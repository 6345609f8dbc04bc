// The fetch() client: a small JavaScript bridge (EM_JS) starts each request and reads the
// address with the browser's URL parser; answers come back through an exported function.

#include "engine/backend/web/FetchHttpClient.h"

#include <emscripten.h>

#include <cstdlib>

#include "engine/core/Check.h"
#include "engine/core/Log.h"
#include "engine/core/Trace.h"

// clang-format off (the bodies are JavaScript)

// The address as the browser reads it: "scheme host" (scheme without its colon; neither can
// hold a space), or null when it does not parse. The caller frees it.
EM_JS(char*, gs_fetch_url_parts, (const char* url), {
    try {
        // The URL constructor throws on text it can't parse, which is what leads to the null
        // answer.
        var u = new URL(UTF8ToString(url));
        // The protocol comes with its colon, so "https:" is cut to "https"; hostname leaves out
        // any port.
        var text = u.protocol.slice(0, -1) + " " + u.hostname;
        // lengthBytesUTF8 does not count the closing zero, so one byte is added: "https a.b" is 9
        // bytes and takes 10.
        var n = lengthBytesUTF8(text) + 1;
        var p = _malloc(n);
        stringToUTF8(text, p, n);
        return p;
    } catch (e) {
        return 0;
    }
});

// Starts one request; its end calls gs_fetch_done. The whole request, body included, has
// `timeoutMs`; a redirect is an error, credentials stay home, the body stops at `maxBytes`.
EM_JS(void, gs_fetch_start,
      (int client, int id, const char* url, int post, const char* body, int bodyLength,
       const char* contentType, const char* extra, int timeoutMs, int maxBytes),
      {
          var done = function(status, tooLarge, error, bytes) {
              // Both buffers live only for the call below: gs_fetch_done copies the text and the
              // bytes into strings of its own before they are freed.
              var ep = 0, bp = 0;
              var en = lengthBytesUTF8(error) + 1;
              ep = _malloc(en);
              stringToUTF8(error, ep, en);
              // The extra byte keeps the request above zero for an empty body, where malloc may
              // otherwise return null.
              bp = _malloc(bytes.length + 1);
              HEAPU8.set(bytes, bp);
              _gs_fetch_done(client, id, status, tooLarge ? 1 : 0, ep, bp, bytes.length);
              _free(ep);
              _free(bp);
          };
          if (typeof fetch != "function" || typeof AbortController != "function") {
              // This answer comes while gs_fetch_start is still running, so the caller must have
              // recorded the request before it calls.
              done(0, false, "no fetch() here", new Uint8Array(0));
              return;
          }
          var address = UTF8ToString(url);
          var init = {
              method : post ? "POST" : "GET",
              redirect : "error",
              credentials : "omit",
              cache : "no-store"
          };
          if (post) {
              // slice copies the bytes out of the heap, so the C++ body may go away as soon as
              // this call returns.
              init.body = HEAPU8.slice(body, body + bodyLength);
              init.headers = {"Content-Type" : UTF8ToString(contentType)};
              // The extra lines come as "name\nvalue\n" pairs (neither can hold a line break).
              var lines = UTF8ToString(extra).split("\n");
              // The closing line break leaves an empty last piece: "a\nb\n" splits into 3, and the
              // loop takes the pair at 0 and stops at 2. An empty text splits into 1 piece and
              // adds nothing.
              for (var i = 0; i + 1 < lines.length; i += 2)
                  init.headers[lines[i]] = lines[i + 1];
          }
          var abort = new AbortController();
          init.signal = abort.signal;
          var timedOut = false;
          var timer = setTimeout(
              function() {
                  // Set before the abort, so the catch below can tell a time-out from other
                  // failures.
                  timedOut = true;
                  abort.abort();
              },
              timeoutMs);
          var chunks = [], total = 0, status = 0;
          fetch(address, init)
              .then(function(response) {
                  // Kept outside the chain for the later handlers; it stays 0 when fetch fails
                  // before any response.
                  status = response.status;
                  // Without a readable stream the body is taken whole, and its size is checked
                  // only once it has arrived.
                  if (!response.body)
                      return response.arrayBuffer().then(function(b) {
                          chunks.push(new Uint8Array(b));
                          total += b.byteLength;
                      });
                  var reader = response.body.getReader();
                  var pump = function() {
                      // Each read returns the promise of the next one, so the outer chain waits
                      // until the stream is done.
                      return reader.read().then(function(r) {
                          if (r.done) return;
                          total += r.value.length;
                          // Counted before the chunk is kept. With a cap of 10 and chunks of 6,
                          // the second makes 12: the download is aborted and the throw goes to the
                          // catch below. A body of exactly the cap passes.
                          if (total > maxBytes) {
                              abort.abort();
                              throw "too large";
                          }
                          chunks.push(r.value);
                          return pump();
                      });
                  };
                  return pump();
              })
              .then(function() {
                  clearTimeout(timer);
                  // Catches an oversized body from the arrayBuffer branch, which has no check of
                  // its own.
                  if (total > maxBytes) {
                      done(status, true, "", new Uint8Array(0));
                      return;
                  }
                  // Joins the chunks in order: sizes 3 and 5 give an array of 8, written at 0 and
                  // at 3.
                  var all = new Uint8Array(total), at = 0;
                  for (var i = 0; i < chunks.length; ++i) {
                      all.set(chunks[i], at);
                      at += chunks[i].length;
                  }
                  done(status, false, "", all);
              })
              .catch(function(e) {
                  clearTimeout(timer);
                  // Tested before the error text, so the abort made for an oversized body is
                  // reported as too large and not as a failure.
                  if (total > maxBytes) {
                      done(status, true, "", new Uint8Array(0));
                  } else {
                      // What was thrown may be an Error or a plain value; the message is used
                      // where there is one.
                      var why = timedOut ? "timed out" : String(e && e.message ? e.message : e);
                      done(status, false, why || "failed", new Uint8Array(0));
                  }
              });
      });

// clang-format on

namespace eng {

namespace {
// JavaScript holds a client's number and never its pointer, so an answer that outlives its client
// fails a lookup here instead of reaching freed memory.
std::map<int, FetchHttpClient*>& Clients() {
    static std::map<int, FetchHttpClient*> clients;
    return clients;
}
// Numbers only go up, so a late answer can't be matched to a newer client.
int& NextClient() {
    static int next = 1;
    return next;
}
}  // namespace

FetchHttpClient::FetchHttpClient(HttpConfig config) : config_(std::move(config)) {
    self_ = NextClient()++;
    Clients()[self_] = this;
}

FetchHttpClient::~FetchHttpClient() {
    // Answers still on their way find no client and are dropped.
    Clients().erase(self_);
}

// Three steps, each able to refuse: the raw text, the browser's parse, then the scheme and host it
// found.
bool FetchHttpClient::Allows(const std::string& url, std::string& why) const {
    if (!HttpPolicy::CheckText(url, why)) return false;
    char* parts = gs_fetch_url_parts(url.c_str());
    if (!parts) {
        why = "not an address";
        return false;
    }
    // Copied first, so the JavaScript buffer can be freed before any of the returns below.
    std::string text(parts);
    std::free(parts);
    const size_t space = text.find(' ');
    if (space == std::string::npos) {
        why = "not an address";
        return false;
    }
    // The first space divides the parts: in "https a.b" it is at 5, giving "https" and "a.b".
    return HttpPolicy::CheckParts(url, text.substr(0, space), text.substr(space + 1), why);
}

std::shared_ptr<HttpTicket> FetchHttpClient::Get(const std::string& url, Callback done) {
    // Traced before the checks in Start, so a refused request leaves this event too.
    TraceEvent("http").Add("event", "get").Add("url", HttpPolicy::Redact(url)).Emit();
    return Start(url, false, "", "", {}, std::move(done), GS_HERE(""));
}

std::shared_ptr<HttpTicket> FetchHttpClient::Post(const std::string& url, std::string body,
                                                  const std::string& contentType, Callback done) {
    TraceEvent("http")
        .Add("event", "post")
        .Add("url", HttpPolicy::Redact(url))
        .Add("bytes", static_cast<int64_t>(body.size()))
        .Emit();
    return Start(url, true, body, contentType, {}, std::move(done), GS_HERE(""));
}

std::shared_ptr<HttpTicket> FetchHttpClient::Post(const std::string& url, std::string body,
                                                  const std::string& contentType,
                                                  const HttpHeaders& headers, Callback done) {
    TraceEvent("http")
        .Add("event", "post")
        .Add("url", HttpPolicy::Redact(url))
        .Add("bytes", static_cast<int64_t>(body.size()))
        .Emit();
    return Start(url, true, body, contentType, headers, std::move(done), GS_HERE(""));
}

std::shared_ptr<HttpTicket> FetchHttpClient::Start(const std::string& url, bool post,
                                                   const std::string& body,
                                                   const std::string& contentType,
                                                   const HttpHeaders& headers, Callback done,
                                                   const std::string& place) {
    auto job = std::make_unique<Job>();
    job->url = url;
    job->done = std::move(done);
    job->ticket = std::make_shared<HttpTicket>();
    auto ticket = job->ticket;
    std::string why;
    // An empty reason means accepted from here on. Header lines are checked only for a post whose
    // address has passed, so an address refusal keeps its own reason.
    if (Allows(url, why) && post) HttpPolicy::CheckHeaderLines(contentType, headers, why);
    std::string extra;  // "name\nvalue\n" for each extra line (none holds a line break)
    for (const auto& [name, value] : headers)
        extra += name + "\n" + value + "\n";
    if (!why.empty()) {
        Log(place + "refused '" + HttpPolicy::Redact(url) + "': " + why);
        job->response.error = why;
        // Refusals are delivered like answers: in the next Poll, never inside this call.
        finished_.push_back(std::move(job));
        return ticket;
    }
    const int id = nextId_++;
    // Must come before gs_fetch_start, which can answer inside the call; Finished would find no
    // such id and drop the answer.
    active_[id] = std::move(job);
    // The body goes with its length, since it may hold zero bytes; the other texts end at their
    // first zero.
    gs_fetch_start(self_, id, url.c_str(), post ? 1 : 0, body.data(), static_cast<int>(body.size()),
                   contentType.c_str(), extra.c_str(), static_cast<int>(config_.totalTimeoutMs),
                   static_cast<int>(config_.maxBodyBytes));
    return ticket;
}

void FetchHttpClient::Finished(int client, int id, long status, bool tooLarge, std::string error,
                               std::string body) {
    auto c = Clients().find(client);
    if (c == Clients().end()) return;
    FetchHttpClient& self = *c->second;
    auto it = self.active_.find(id);
    if (it == self.active_.end()) return;
    // Taken out of the map before the erase, which would otherwise destroy the job. The callback
    // is not run here; the job waits for Poll.
    std::unique_ptr<Job> job = std::move(it->second);
    self.active_.erase(it);
    HttpPolicy::Finish(job->response, status, tooLarge, error, std::move(body),
                       self.config_.maxBodyBytes);
    self.finished_.push_back(std::move(job));
}

void FetchHttpClient::Poll() {
    std::vector<std::unique_ptr<Job>> done;
    // Callbacks may start requests, and a refused one is pushed onto finished_ at once. Swapping
    // the list out keeps this loop valid and leaves such additions for the next Poll.
    done.swap(finished_);
    for (auto& job : done) {
        // Read at delivery, so a cancel also silences an answer already queued, even when an
        // earlier callback in this loop made it.
        if (job->ticket->Cancelled()) continue;
        HttpPolicy::TraceDone(job->url, job->response);
        job->done(job->response);
    }
}

}  // namespace eng

// The C name is what the bridge calls as _gs_fetch_done, and the keep-alive mark stops the linker
// from removing a function that no C++ code calls.
extern "C" EMSCRIPTEN_KEEPALIVE void gs_fetch_done(int client, int id, int status, int tooLarge,
                                                   const char* error, const char* body,
                                                   int bodyLength) {
    eng::FetchHttpClient::Finished(client, id, status, tooLarge != 0, error ? error : "",
                                   std::string(body, static_cast<size_t>(bodyLength)));
}
