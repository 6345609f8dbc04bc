#pragma once
// The rules every outgoing request follows: https only (plain http only to a loopback
// address, for tests), certificate and host checks on, time-outs, no redirects, capped bodies.
// Shared by the HTTP client and the analytics collector.

#include <cstddef>
#include <string>
#include <string_view>

typedef void CURL;

namespace eng {

struct HttpConfig {
    std::string caBundle;  // PEM file of trusted roots; empty: the system's
    long connectTimeoutMs = 5000;
    long totalTimeoutMs = 10000;
    size_t maxBodyBytes = size_t{64} * 1024;  // a larger answer fails
};

namespace HttpPolicy {
// Checks a URL against the rules; on refusal returns false with the reason.
bool Check(std::string_view url, std::string& why);
// Sets the safe options on an easy handle for `url` (already checked).
void Apply(CURL* curl, const HttpConfig& config, std::string_view url);
// The URL without user info, query or fragment, fit for the trace and the log.
std::string Redact(std::string_view url);
// curl_global_init, once per process.
void InitCurl();
inline constexpr size_t kMaxUrlBytes = size_t{8} * 1024;
}  // namespace HttpPolicy

}  // namespace eng
