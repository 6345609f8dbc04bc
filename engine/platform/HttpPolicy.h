#pragma once
// The rules every outgoing request follows: https only (plain http only to a loopback
// address, for tests), certificate and host checks on, time-outs, no redirects, capped bodies.
// The limits and the rules live here; reading the address with the transport's own parser
// (so that the check and the request cannot read it differently) and setting the transport's
// options are the libcurl backend's (engine/backend/curl/CurlPolicy.h).

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace eng {

struct HttpConfig {
    std::string caBundle;  // PEM file of trusted roots; empty: the system's
    long connectTimeoutMs = 5000;
    long totalTimeoutMs = 10000;
    size_t maxBodyBytes = size_t{64} * 1024;  // a larger answer fails
};

struct HttpResponse;
// Extra header lines of a request: name and value, neither with a line break. Values may be
// secrets (an Authorization): clients never trace or log them.
using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

namespace HttpPolicy {
// The URL without user info, query or fragment, fit for the trace and the log.
std::string Redact(std::string_view url);
inline constexpr size_t kMaxUrlBytes = size_t{8} * 1024;

// The checks on an address's text before any parser reads it: its length, and no white space
// or control character. On refusal returns false with the reason.
bool CheckText(std::string_view url, std::string& why);
// The checks on what the transport's parser read from the address: its scheme (lower-cased
// by the parser) must be how the text starts; https goes anywhere, plain http only to a
// loopback host. On refusal returns false with the reason.
bool CheckParts(std::string_view url, const std::string& scheme, const std::string& host,
                std::string& why);
// localhost, an address in 127.0.0.0/8, or ::1 (bracketed or not).
bool IsLoopbackHost(std::string host);

// What a finished request comes to: an answer over `maxBodyBytes` (`tooLarge`) or an error of
// the transport (non-empty `transportError`) fails, so does a status other than 2xx; else it
// is ok with its body.
void Finish(HttpResponse& out, long status, bool tooLarge, const std::string& transportError,
            std::string body, size_t maxBodyBytes);

// Whether a POST's content type and extra header lines can go out as header lines: no control
// character may end one early, and a name holds no colon. `why` names a bad header, never its
// value (it may be a secret).
bool CheckHeaderLines(std::string_view contentType, const HttpHeaders& headers, std::string& why);

// The trace line of an answer as it is delivered, the same from every transport.
void TraceDone(std::string_view url, const HttpResponse& response);
}  // namespace HttpPolicy

}  // namespace eng
